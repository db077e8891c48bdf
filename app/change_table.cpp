#include "change_table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

#include "change_rows.h"
#include "library_text.h"

namespace quillmere {
namespace {

// Negative, zero or positive as `a` sorts before, with or after `b`: runs of digits by their
// value, so "Knob 9" comes before "Knob 10"; the rest without regard to case.
int CompareWords(const QString& a, const QString& b) {
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      const qsizetype start_a = i;
      const qsizetype start_b = j;
      while (i < a.size() && a[i].isDigit()) ++i;
      while (j < b.size() && b[j].isDigit()) ++j;
      const QString digits_a = a.mid(start_a, i - start_a);
      const QString digits_b = b.mid(start_b, j - start_b);
      if (digits_a.size() != digits_b.size()) return digits_a.size() < digits_b.size() ? -1 : 1;
      if (const int order = digits_a.compare(digits_b)) return order;
    } else {
      if (const int order = QString::compare(a[i], b[j], Qt::CaseInsensitive)) return order;
      ++i;
      ++j;
    }
  }
  return static_cast<int>((a.size() - i) - (b.size() - j));
}

// The column in which RowFields puts a row's kind: the one field of a row that names no
// target, place or number. The window says the kind in its own language.
std::size_t KindColumn() {
  const ChangeFields fields = RowFields(ChangeRow{});
  std::size_t column = 0;
  while (column + 1 < fields.size() && fields[column].empty()) ++column;
  return column;
}

QString KindText(AssignmentKind kind) {
  return kind == AssignmentKind::kKnob ? QCoreApplication::translate("ChangeTable", "knob")
                                       : QCoreApplication::translate("ChangeTable", "controller");
}

class WordsItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;

  bool operator<(const QTableWidgetItem& other) const override {
    return CompareWords(text(), other.text()) < 0;
  }
};

}  // namespace

QTableWidget* NewChangeTable(QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(kChangeColumnCount), parent);
  QStringList headings;
  for (const char* heading : kChangeColumns) {
    headings << TranslateLibraryText(heading);
  }
  table->setHorizontalHeaderLabels(headings);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table->setSortingEnabled(true);
  return table;
}

void FillChangeTable(QTableWidget& table, const std::vector<ChangeRow>& rows) {
  // Rows added while sorting is on would move as they are filled.
  table.setSortingEnabled(false);
  table.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table.clearContents();
  table.setRowCount(static_cast<int>(rows.size()));
  const std::size_t kind_column = KindColumn();
  for (int row = 0; row < table.rowCount(); ++row) {
    const ChangeRow& change = rows[static_cast<std::size_t>(row)];
    const ChangeFields fields = RowFields(change);
    for (int column = 0; column < table.columnCount(); ++column) {
      const auto field = static_cast<std::size_t>(column);
      const QString text =
          field == kind_column ? KindText(change.kind) : QString::fromStdString(fields[field]);
      auto* item = new WordsItem(column == 0 ? QFileInfo(text).fileName() : text);
      if (column == 0) item->setToolTip(text);
      table.setItem(row, column, item);
    }
  }
  table.resizeColumnsToContents();
  table.setSortingEnabled(true);
}

}  // namespace quillmere
