#include "patch_table.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "patch.h"

namespace quillmere {
namespace {

using Row = std::vector<std::string>;

std::string NumberText(std::uint16_t value) { return value == NotSet ? "" : std::to_string(value); }

// "0:1 3:12": every parameter of the module that holds a number.
std::string AssignmentList(const std::uint16_t (&parameters)[kParameters]) {
  std::string list;
  for (int p = 0; p < kParameters; ++p) {
    if (parameters[p] == NotSet) continue;
    if (!list.empty()) list += ' ';
    list += std::to_string(p) + ':' + std::to_string(parameters[p]);
  }
  return list;
}

// Section, index, type, name, knobs, controllers for every slot that holds anything.
std::vector<Row> ModuleRows(const Patch& patch) {
  std::vector<Row> rows;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      Row row = {std::to_string(i),
                 std::to_string(j),
                 NumberText(patch.ModuleType[i][j]),
                 patch.ModuleName[i][j],
                 AssignmentList(patch.KnobMap[i][j]),
                 AssignmentList(patch.CtrlMap[i][j])};
      if (std::any_of(row.begin() + 2, row.end(), [](const auto& s) { return !s.empty(); })) {
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

std::vector<Row> SlotRows(const Patch& patch) {
  std::vector<Row> rows;
  for (int s = 0; s < kSection2Slots; ++s) {
    rows.push_back(
        {std::to_string(s), NumberText(patch.KnobSection2[s]), NumberText(patch.CtrlSection2[s])});
  }
  return rows;
}

// Columns two blanks apart, the last one unpadded; an empty field shows "-".
void PrintAligned(const Row& header, std::vector<Row> rows, std::ostream& out) {
  for (Row& row : rows) {
    for (std::string& field : row) {
      if (field.empty()) field = "-";
    }
  }
  std::vector<std::size_t> widths(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) {
    widths[c] = header[c].size();
    for (const Row& row : rows) widths[c] = std::max(widths[c], row[c].size());
  }
  rows.insert(rows.begin(), header);
  for (const Row& row : rows) {
    for (std::size_t c = 0; c + 1 < row.size(); ++c) {
      out << row[c] << std::string(widths[c] - row[c].size() + 2, ' ');
    }
    out << row.back() << '\n';
  }
}

}  // namespace

void PrintPatchTable(const std::string& path, const Patch& patch, std::ostream& out) {
  out << path << '\n';
  PrintAligned({"Section", "Index", "Type", "Name", "Knobs (parameter:knob)",
                "Controllers (parameter:controller)"},
               ModuleRows(patch), out);
  PrintAligned({"Section-2 slot", "Knob", "Controller"}, SlotRows(patch), out);
}

void PrintPatchTsv(const std::string& path, const Patch& patch, std::ostream& out) {
  for (const Row& row : ModuleRows(patch)) {
    out << path;
    for (const std::string& field : row) out << '\t' << field;
    out << '\n';
  }
  for (const Row& row : SlotRows(patch)) {
    out << path << "\t2\t" << row[0] << "\t\t\t" << row[1] << '\t' << row[2] << '\n';
  }
}

}  // namespace quillmere
