/*
 * Serves shared change rows to a view through order_, which holds for each shown row its index in
 * rows_. Sorting rearranges only those indices and leaves the rows as they came. Both display and
 * sorting take a cell's words from ShownText, so a column is ordered by what the player reads in
 * it, translated words included.
 */
#include "change_table_model.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>
#include <algorithm>
#include <numeric>
#include <utility>

#include "change_rows.h"
#include "library_text.h"
#include "place_words.h"
#include "value_words.h"

namespace quillmere {
namespace {

// Negative, zero or positive as `a` sorts before, with or after `b`: runs of digits by their
// value, so "Knob 9" comes before "Knob 10"; the rest without regard to case. Views, not
// copies: a sort of a large run makes hundreds of thousands of these.
int CompareWords(QStringView a, QStringView b) {
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      const qsizetype start_a = i;
      const qsizetype start_b = j;
      while (i < a.size() && a[i].isDigit()) ++i;
      while (j < b.size() && b[j].isDigit()) ++j;
      const QStringView digits_a = a.mid(start_a, i - start_a);
      const QStringView digits_b = b.mid(start_b, j - start_b);
      // The longer run counts as the larger number, and only runs of equal length are compared
      // digit by digit: "9" comes before "10" by length, "10" before "12" by text. Nothing is
      // converted, so a long run cannot overflow.
      if (digits_a.size() != digits_b.size()) return digits_a.size() < digits_b.size() ? -1 : 1;
      if (const int order = digits_a.compare(digits_b)) return order;
    } else {
      if (const int order = a.mid(i, 1).compare(b.mid(j, 1), Qt::CaseInsensitive)) return order;
      ++i;
      ++j;
    }
  }
  // One text is used up here, and the one with less left sorts first: "Knob" against "Knob 10"
  // gives 0 - 3 = -3.
  return static_cast<int>((a.size() - i) - (b.size() - j));
}

// Positions in the fields of RowFields, which have to change along with them.
constexpr int kModuleColumn = 1;
constexpr int kParameterColumn = 3;
constexpr int kBeforeColumn = 5;
constexpr int kNoteColumn = 7;

QStringList Headings() {
  QStringList headings;
  for (const char* heading : kChangeColumns) headings << TranslateLibraryText(heading);
  return headings;
}

}  // namespace

ChangeTableModel::ChangeTableModel(QObject* parent)
    : QAbstractTableModel(parent), headings_(Headings()) {}

void ChangeTableModel::SetRows(SharedChangeRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // Null rows leave order_ empty, so rowCount is 0, no index passes the check in data() and rows_
  // is not dereferenced.
  order_.resize(rows_ ? rows_->size() : 0);
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  endResetModel();
}

void ChangeTableModel::SetBaseFolder(const QString& folder) {
  beginResetModel();
  base_folder_ = folder;
  endResetModel();
}

int ChangeTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ChangeTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kChangeColumnCount);
}

// `row` is an index into rows_, not a shown row; callers map through order_ first.
QString ChangeTableModel::ShownText(std::size_t row, int column) const {
  const ChangeRow& change = (*rows_)[row];
  if (column == static_cast<int>(kKindColumn)) return TranslateLibraryText(RowKindWords(change));
  if (column == kNoteColumn) {
    const QString note = TranslateNote(change);
    // Only a null note falls through to the row's own field; an empty one that is not null is
    // shown as it is.
    if (!note.isNull()) return note;
  }
  const QString text = QString::fromStdString(RowFields(change)[static_cast<std::size_t>(column)]);
  // The numbers, a morph's and an unnamed module's words in the window's language, the labels
  // as the instrument's.
  if (column == kModuleColumn || column == kParameterColumn || column == kBeforeColumn ||
      column == static_cast<int>(kAfterColumn)) {
    return TranslateValueWords(text);
  }
  if (column != 0) return text;
  const QString below =
      base_folder_.isEmpty() ? QString() : QDir(base_folder_).relativeFilePath(text);
  // A path that starts with ".." leads out of the base folder, so only the file name is shown, as
  // when no base folder is set.
  if (below.isEmpty() || below.startsWith(QLatin1String(".."))) return QFileInfo(text).fileName();
  return QDir::toNativeSeparators(below);
}

QVariant ChangeTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const std::size_t row = order_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) return ShownText(row, index.column());
  // The full path, where the cell may show just a file name. ShowBeforeAfter reads it to find the
  // rows of one target, since files in two banks can share a name.
  if (role == Qt::ToolTipRole && index.column() == 0) {
    return QString::fromStdString((*rows_)[row].target);
  }
  return {};
}

QVariant ChangeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < headings_.size()) {
    return headings_[section];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

void ChangeTableModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Selected rows stay selected where they move to.
  const QModelIndexList before = persistentIndexList();
  // Noted before order_ changes: the rows_ index behind each persistent index, which stays the
  // same while its shown row moves.
  std::vector<std::size_t> rows_before;
  rows_before.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) {
    rows_before.push_back(order_[static_cast<std::size_t>(index.row())]);
  }
  // Column -1, the header's sign for no sorting, brings back the order the rows came in.
  if (column < 0 || column >= columnCount()) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
  } else {
    // Each row's words are made once here rather than twice in every comparison.
    std::vector<QString> words(order_.size());
    for (std::size_t row = 0; row < words.size(); ++row) words[row] = ShownText(row, column);
    const auto before_in_order = [&](std::size_t a, std::size_t b) {
      // Descending swaps the two sides instead of negating the result, which would call equal rows
      // less than each other and break the sort's strict ordering.
      return order == Qt::AscendingOrder ? CompareWords(words[a], words[b]) < 0
                                         : CompareWords(words[b], words[a]) < 0;
    };
    // Starts from the present order and is stable, so sorting by one column and then by another
    // leaves ties in the order of the first.
    std::stable_sort(order_.begin(), order_.end(), before_in_order);
  }
  // The inverse of order_: {2, 0, 1} gives {1, 2, 0}, so row 0 is now shown at 1.
  std::vector<int> shown_at(order_.size());
  for (std::size_t shown = 0; shown < order_.size(); ++shown) {
    shown_at[order_[shown]] = static_cast<int>(shown);
  }
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    after << index(shown_at[rows_before[static_cast<std::size_t>(i)]], before[i].column());
  }
  // The two lists pair up by position, and the view must have the moved indexes before
  // layoutChanged tells it to go on.
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace quillmere
