// Shows the hour-glass for as long as a long operation runs.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quillmere {

// Sets the application-wide wait cursor; the destructor restores the one before, on every
// way out of the scope, exceptions included.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quillmere
