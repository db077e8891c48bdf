// The table of a run's changes in the report window: one row per change and per number
// left out as a duplicate, in the columns of batch/change_rows.h, sortable by a click on a
// heading.
#pragma once

#include <QtGlobal>
#include <vector>

QT_BEGIN_NAMESPACE
class QTableWidget;
class QWidget;
QT_END_NAMESPACE

namespace quillmere {

struct ChangeRow;

// Empty, read-only, rows selected whole, in no order until a heading is clicked.
QTableWidget* NewChangeTable(QWidget* parent);

// Replaces the table's rows with `rows`, in their order; the order a click chose is
// forgotten. The target shows as its file name, its path in the tooltip; the headings and
// the kinds are in the window's language, the rest in the report's words.
void FillChangeTable(QTableWidget& table, const std::vector<ChangeRow>& rows);

}  // namespace quillmere
