// One patch before and after a run, side by side: every place of the patch that holds a
// knob or a controller on either side, in a player's words, the places the run changed in
// bold. Opened by a double-click on a target in the report's table or the forecast's.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace quillmere {

// One number the run changed, as the report's table words it.
struct ShownChange {
  QString module;
  QString parameter;
  bool knob = false;  // else a controller
  QString before;     // "Knob 7", "CC 74", or "none"
  QString after;
};

class TPatchBeforeAfter : public QDialog {
  Q_OBJECT

 public:
  explicit TPatchBeforeAfter(QWidget* parent);

  // Shows `path` as it is now, with `changes` on the side they are not yet on: before them
  // after a run, after them in a forecast.
  void ShowPatch(const QString& path, const std::vector<ShownChange>& changes);

  enum Column { kModule, kParameter, kKnobBefore, kControllerBefore, kKnobAfter, kControllerAfter };
  QTableWidget* Table;
};

}  // namespace quillmere
