// A double-click on a row of the report's table, or of a forecast's: that row's target
// before and after the run, from the table's rows of that target and the file as it is,
// the run's result or, in a forecast, the file the dry run read.
#include <QAbstractItemModel>
#include <vector>

#include "change_rows.h"
#include "change_table.h"
#include "library_text.h"
#include "main_window.h"
#include "patch_before_after.h"
#include "place_words.h"
#include "report_window.h"

namespace quillmere {
namespace {

enum Column { kTarget = 0, kModule = 1, kParameter = 3, kBefore = 5, kAfter = 6 };

QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

}  // namespace

void TForm1::ShowBeforeAfter(const QModelIndex& index) {
  const QAbstractItemModel& model = *ReportWindow->ChangeTable->model();
  const QString target = model.data(model.index(index.row(), kTarget), Qt::ToolTipRole).toString();
  const QString knob = TranslateLibraryText(KindWords(AssignmentKind::kKnob));
  std::vector<ShownChange> changes;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.data(model.index(row, kTarget), Qt::ToolTipRole).toString() != target) continue;
    const QString before = Cell(model, row, kBefore);
    if (before.isEmpty()) continue;  // a number left out as a duplicate changes nothing
    changes.push_back({Cell(model, row, kModule), Cell(model, row, kParameter),
                       Cell(model, row, static_cast<int>(kKindColumn)) == knob, before,
                       Cell(model, row, kAfter)});
  }
  PatchView->ShowPatch(target, changes);
  PatchView->show();
  PatchView->raise();
  PatchView->activateWindow();
}

}  // namespace quillmere
