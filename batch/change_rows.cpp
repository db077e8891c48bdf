/*
 * Turns a change report and a list of module pairs into rows of display words, and spreads a row
 * over the table's columns. A row carries no tag for its case: its maker fills that case's fields,
 * and taking(), pair() and duplicate() tell it from which strings are non-empty. RowNote,
 * RowKindWords and RowNameColumns branch on those tests, and RowFields sets the results beside the
 * row's own fields.
 */
#include "change_rows.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "module_set.h"

#include "patch.h"
#include "prepared_template.h"
#include "type_pair_text.h"

namespace quillmere {
namespace {

ChangeRow RowAt(const std::string& printable_path, AssignmentKind kind,
                const AssignmentPlace& place, const Patch& target) {
  ChangeRow row;
  row.target = printable_path;
  row.kind = kind;
  row.place = DescribePlace(place, target);
  return row;
}

}  // namespace

std::vector<ChangeRow> MakeChangeRows(const std::string& printable_path, const ChangeReport& report,
                                      const Patch& target) {
  std::vector<ChangeRow> rows;
  rows.reserve(report.changes.size() + report.dropped.size() + report.taken.size());
  for (const AssignmentChange& change : report.changes) {
    ChangeRow row = RowAt(printable_path, change.kind, change.place, target);
    row.before = ValueWords(change.kind, change.old_value);
    row.after = ValueWords(change.kind, change.new_value);
    rows.push_back(std::move(row));
  }
  for (const DroppedDuplicate& dropped : report.dropped) {
    ChangeRow row = RowAt(printable_path, dropped.kind, dropped.place, target);
    row.left_out = ValueWords(dropped.kind, dropped.value);
    row.first_use = DescribePlace(dropped.first_use, target);
    rows.push_back(std::move(row));
  }
  for (const TakenAssignment& taken : report.taken) {
    ChangeRow row = RowAt(printable_path, taken.kind, taken.from, target);
    row.taken = ValueWords(taken.kind, taken.value);
    row.taken_for = DescribePlace(taken.by, target);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ChangeRow> MakePairRows(const std::string& printable_path,
                                    const std::vector<TypePair>& pairs, const Patch& target) {
  std::vector<ChangeRow> rows;
  for (const TypePair& pair : pairs) {
    ChangeRow row;
    row.target = printable_path;
    const std::string& name = target.ModuleName[pair.target_section][pair.target_index];
    // `parameter` stays empty, as a pair joins whole modules.
    row.place.module = ModuleWords(name, pair.target_section, pair.target_index);
    row.place.type = ModuleTypeName(pair.type);
    row.after = ModuleWords(pair.template_name, pair.template_section,
                            pair.template_index);
    // pair() tests this string, so it must not be empty, or the row would be taken for a change.
    row.how = PairHowWords(pair);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string RowNote(const ChangeRow& row) {
  if (row.taking()) return row.taken + " taken for " + PlaceText(row.taken_for);
  if (row.pair()) return row.how;
  if (!row.duplicate()) return {};
  return row.left_out + " left out: already used at " + PlaceText(row.first_use);
}

const char* RowKindWords(const ChangeRow& row) {
  return row.pair() ? kPairKindText : KindWords(row.kind);
}

std::array<bool, kChangeColumnCount> RowNameColumns(const ChangeRow& row) {
  std::array<bool, kChangeColumnCount> names;
  std::copy(std::begin(kNameColumns), std::end(kNameColumns), names.begin());
  // In other rows After holds a number's words, but here a name out of a patch, which
  // ChangeRowsCsv guards only when it is flagged.
  names[kAfterColumn] = row.pair();
  return names;
}

ChangeFields RowFields(const ChangeRow& row) {
  // The order must be that of kChangeColumns: kKindColumn and kAfterColumn index these fields too,
  // and the static_asserts check only the headings.
  return {row.target,        row.place.module, row.place.type, row.place.parameter,
          RowKindWords(row), row.before,       row.after,      RowNote(row)};
}

}  // namespace quillmere
