// The table of a run's changes in the report window: one row per change and per number
// left out as a duplicate, in the columns of batch/change_rows.h, sortable by a click on a
// heading. Its model is a ChangeTableModel (change_table_model.h).
#pragma once

#include <QTableView>

#include "change_table_model.h"

namespace quillmere {

class ChangeTableView : public QTableView {
  Q_OBJECT

 public:
  // Empty, read-only, rows selected whole, in no order until a heading is clicked.
  explicit ChangeTableView(QWidget* parent);

  // Replaces the table's rows with `rows` (none when null), in their order; the order a
  // click chose is forgotten. The columns are as wide as the first rows need.
  void SetRows(SharedChangeRows rows);
  // See ChangeTableModel::SetBaseFolder.
  void SetBaseFolder(const QString& folder) { rows_model_->SetBaseFolder(folder); }

 private:
  ChangeTableModel* rows_model_;
};

}  // namespace quillmere
