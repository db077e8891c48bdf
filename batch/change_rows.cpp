#include "change_rows.h"

#include <utility>

#include "patch.h"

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

std::string RowNote(const ChangeRow& row) {
  if (row.taking()) return row.taken + " taken for " + PlaceText(row.taken_for);
  if (!row.duplicate()) return {};
  return row.left_out + " left out: already used at " + PlaceText(row.first_use);
}

ChangeFields RowFields(const ChangeRow& row) {
  return {row.target,          row.place.module, row.place.type, row.place.parameter,
          KindWords(row.kind), row.before,       row.after,      RowNote(row)};
}

}  // namespace quillmere
