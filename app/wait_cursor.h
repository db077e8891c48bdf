// Shows the hour-glass for as long as a long operation runs.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quillmere {

// Sets an application-wide cursor; the destructor restores the one before, on every way out
// of the scope, exceptions included. The wait cursor is for what takes no input while it
// goes; a run, whose window still takes the Stop button's click, shows Qt::BusyCursor (the
// arrow with the hour-glass), so that the window still looks as if it can be clicked.
class WaitCursor {
 public:
  explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quillmere
