/*
 * Flattens a library's controller map into table lines. SetMap does all the work at once: it takes
 * the map's rows, adds those for numbers that only the templates give, prepares the templates'
 * texts and then makes one line per use. data() and PatchesBehind() only look up a line and follow
 * it into rows_. Lines hold positions in rows_, and coverage_texts_ runs parallel to it, so the
 * three must be rebuilt together.
 */
#include "library_map_model.h"

#include <QDir>
#include <algorithm>

#include "controller_map_text.h"

namespace quillmere {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Knobs keep their value and all other kinds are moved up by 0x10000, which puts them after the
// knobs: knob 5 sorts as 5, another kind's 5 as 65541.
qlonglong NumberOrder(const MapNumber& number) {
  return (number.kind == AssignmentKind::kKnob ? 0 : 0x10000) + number.value;
}

// The numbers the templates give that no patch uses get a row as well, in the panel's order,
// so that the templates' column shows each of them.
void AddUnusedNumbers(const TemplateCoverage& coverage, std::vector<ControllerMap::Row>& rows) {
  // The binary search needs `rows` sorted by number, and inserting at the place found keeps it so.
  // The place is looked up afresh each time because an insertion invalidates iterators. A number
  // given twice finds its row the second time and adds no other.
  for (const TemplateCoverage::Given& given : coverage.given()) {
    const auto at = std::lower_bound(
        rows.begin(), rows.end(), given.number,
        [](const ControllerMap::Row& row, const MapNumber& number) { return row.number < number; });
    if (at != rows.end() && at->number == given.number) continue;
    ControllerMap::Row unused;
    unused.number = given.number;
    rows.insert(at, unused);
  }
}

}  // namespace

LibraryMapModel::LibraryMapModel(QObject* parent) : QAbstractTableModel(parent) {}

void LibraryMapModel::SetMap(std::unique_ptr<LibraryMap> library,
                             std::unique_ptr<TemplateCoverage> coverage) {
  beginResetModel();
  library_ = std::move(library);
  coverage_ = std::move(coverage);
  // `library` must not be null; only `coverage` may be.
  rows_ = library_->map.Rows();
  // Has to come before the texts and lines are made, as each row inserted shifts the positions of
  // those after it.
  if (coverage_) AddUnusedNumbers(*coverage_, rows_);
  coverage_texts_.assign(rows_.size(), QString());
  lines_.clear();
  const std::size_t patches = library_->map.patch_count();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (coverage_) {
      for (const TemplateCoverage::Given& given : coverage_->given()) {
        if (given.number == rows_[r].number) {
          coverage_texts_[r] = FromUtf8(CoverageText(given, coverage_->patch_count()));
        }
      }
    }
    for (std::size_t u = 0; u < rows_[r].uses.size(); ++u)
      lines_.push_back({r, static_cast<int>(u)});
    // With 10 patches and a number that has two uses in 7 of them, this adds a third line, for the
    // 3 patches left.
    if (rows_[r].patches_using < patches) lines_.push_back({r, -1});
  }
  endResetModel();
}

// As the system writes paths, whichever separator the folder was named with.
QStringList LibraryMapModel::PatchesBehind(int row) const {
  QStringList paths;
  // Before the first SetMap there are no lines, so this also keeps library_ from being used while
  // null.
  if (row < 0 || static_cast<std::size_t>(row) >= lines_.size()) return paths;
  const Line& line = lines_[static_cast<std::size_t>(row)];
  const ControllerMap& map = library_->map;
  if (line.use >= 0) {
    for (const std::uint32_t patch :
         rows_[line.row].uses[static_cast<std::size_t>(line.use)].patches) {
      paths << QDir::toNativeSeparators(FromUtf8(map.path(patch)));
    }
    return paths;
  }
  // The patches where the number drives nothing: those of no use of it.
  std::vector<bool> using_it(map.patch_count(), false);
  // Patches are marked, not counted, because one patch may appear under several uses.
  for (const ControllerMap::Use& use : rows_[line.row].uses) {
    for (const std::uint32_t patch : use.patches) using_it[patch] = true;
  }
  for (std::uint32_t patch = 0; patch < map.patch_count(); ++patch) {
    if (!using_it[patch]) paths << QDir::toNativeSeparators(FromUtf8(map.path(patch)));
  }
  return paths;
}

int LibraryMapModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int LibraryMapModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // The templates' column must stay last in Column, since leaving it out is done by shortening the
  // table. The model reset in SetMap makes views ask for the count again.
  return coverage_ ? kTemplates + 1 : kTemplates;
}

QVariant LibraryMapModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != kSortRole)) return {};
  const Line& line = lines_[static_cast<std::size_t>(index.row())];
  const ControllerMap::Row& row = rows_[line.row];
  const bool none = line.use < 0;
  // The count shown for a "none" line is what PatchesBehind lists for it: 10 patches with 7 using
  // the number give 3.
  const std::size_t patches = none ? library_->map.patch_count() - row.patches_using
                                   : row.uses[static_cast<std::size_t>(line.use)].patches.size();
  switch (index.column()) {
    case kNumber:
      if (role == kSortRole) return NumberOrder(row.number);
      return FromUtf8(NumberWords(row.number));
    case kDrives:
      return none ? tr("none") : FromUtf8(row.uses[static_cast<std::size_t>(line.use)].driven);
    case kPatches:
      // A number for both roles, so that 9 sorts before 10, which as text it would not.
      return static_cast<qulonglong>(patches);
    case kTemplates:
      // Looked up by the line's row in rows_, not by the table's, so all lines of one number show
      // the same text.
      return coverage_texts_[line.row];
    default:
      return {};
  }
}

QVariant LibraryMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNumber:
      return tr("Number");
    case kDrives:
      return tr("Drives");
    case kPatches:
      return tr("Patches");
    case kTemplates:
      return tr("Templates");
    default:
      return {};
  }
}

}  // namespace quillmere
