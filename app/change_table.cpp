#include "change_table.h"

#include <QHeaderView>
#include <utility>

namespace quillmere {
namespace {

// Enough to size the columns by what a table shows, few enough that sizing a large run's
// table takes no time worth noticing.
constexpr int kRowsThatSizeColumns = 300;

}  // namespace

ChangeTableView::ChangeTableView(QWidget* parent)
    : QTableView(parent), rows_model_(new ChangeTableModel(this)) {
  setModel(rows_model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setResizeContentsPrecision(kRowsThatSizeColumns);
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
}

void ChangeTableView::SetRows(SharedChangeRows rows) {
  // No heading chosen: the rows keep the order they come in.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  rows_model_->SetRows(std::move(rows));
  resizeColumnsToContents();
}

}  // namespace quillmere
