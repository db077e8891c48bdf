#include "patch_table.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "module_set.h"
#include "patch.h"
#include "printable.h"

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

// Columns two blanks apart after `indent`, the last one unpadded; an empty field shows "-".
class AlignedLines {
 public:
  explicit AlignedLines(std::size_t indent) : indent_(indent) {}

  // Returns the row's place, for Print.
  std::size_t Add(Row row) {
    for (std::string& field : row) {
      if (field.empty()) field = "-";
    }
    widths_.resize(std::max(widths_.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths_[c] = std::max(widths_[c], row[c].size());
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
  }

  // Row `at`, aligned with every row added, and its line end.
  void Print(std::size_t at, std::ostream& out) const {
    const Row& row = rows_[at];
    out << std::string(indent_, ' ');
    for (std::size_t c = 0; c + 1 < row.size(); ++c) {
      out << row[c] << std::string(widths_[c] - row[c].size() + 2, ' ');
    }
    out << row.back() << '\n';
  }

 private:
  std::size_t indent_;
  std::vector<std::size_t> widths_;
  std::vector<Row> rows_;
};

// A file's lines in their order, each aligned with the others of its kind: the module lines
// (and the morphs' heading) with one another, the assignment lines under them likewise.
class PatchLines {
 public:
  void AddModule(Row row) { order_.emplace_back(&modules_, modules_.Add(std::move(row))); }
  void AddAssignment(Row row) {
    order_.emplace_back(&assignments_, assignments_.Add(std::move(row)));
  }
  void Print(std::ostream& out) const {
    for (const auto& [lines, at] : order_) lines->Print(at, out);
  }

 private:
  AlignedLines modules_{2};
  AlignedLines assignments_{6};
  std::vector<std::pair<const AlignedLines*, std::size_t>> order_;
};

std::string WordsOrEmpty(std::uint16_t value, std::string (*words)(int)) {
  return value == NotSet ? "" : words(value);
}

// A parameter's or a morph's line: its label, knob and controller.
Row AssignmentRow(std::string label, std::uint16_t knob, std::uint16_t controller) {
  return {std::move(label), WordsOrEmpty(knob, KnobWords),
          WordsOrEmpty(controller, ControllerWords)};
}

// Slot and type numbers take up to three digits; put right, they keep the names in line.
std::string ThreeWide(int number) {
  std::string text = std::to_string(number);
  return std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
}

std::string TypeText(std::uint16_t type) {
  return type == NotSet ? "" : ThreeWide(type) + ' ' + ModuleTypeName(type);
}

}  // namespace

std::vector<ModuleSlot> ShownModules(const Patch& patch) {
  std::vector<ModuleSlot> slots;
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      const auto assigned = [](const std::uint16_t(&map)[kParameters]) {
        return std::any_of(std::begin(map), std::end(map), [](auto n) { return n != NotSet; });
      };
      if (patch.ModuleType[i][j] != NotSet || !patch.ModuleName[i][j].empty() ||
          assigned(patch.KnobMap[i][j]) || assigned(patch.CtrlMap[i][j])) {
        slots.push_back({i, j});
      }
    }
  }
  return slots;
}

void PrintPatchTable(const std::string& path, const Patch& patch, std::ostream& out) {
  PatchLines lines;
  for (const ModuleSlot& slot : ShownModules(patch)) {
    const std::uint16_t type = patch.ModuleType[slot.section][slot.index];
    lines.AddModule({SectionWords(slot.section), ThreeWide(slot.index), TypeText(type),
                     Printable(patch.ModuleName[slot.section][slot.index])});
    for (int p = 0; p < kParameters; ++p) {
      const std::uint16_t knob = patch.KnobMap[slot.section][slot.index][p];
      const std::uint16_t controller = patch.CtrlMap[slot.section][slot.index][p];
      if (knob != NotSet || controller != NotSet) {
        lines.AddAssignment(AssignmentRow(ParameterLabel(type, p), knob, controller));
      }
    }
  }
  bool morphs = false;
  for (int s = 0; s < kSection2Slots; ++s) {
    if (patch.KnobSection2[s] == NotSet && patch.CtrlSection2[s] == NotSet) continue;
    if (!morphs) lines.AddModule({"morphs"});
    morphs = true;
    lines.AddAssignment(AssignmentRow(MorphWords(s), patch.KnobSection2[s], patch.CtrlSection2[s]));
  }
  out << path << '\n';
  lines.Print(out);
}

void PrintPatchTsv(const std::string& path, const Patch& patch, std::ostream& out) {
  for (const ModuleSlot& slot : ShownModules(patch)) {
    const int i = slot.section;
    const int j = slot.index;
    out << path << '\t' << i << '\t' << j << '\t' << NumberText(patch.ModuleType[i][j]) << '\t'
        << patch.ModuleName[i][j] << '\t' << AssignmentList(patch.KnobMap[i][j]) << '\t'
        << AssignmentList(patch.CtrlMap[i][j]) << '\n';
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    out << path << "\t2\t" << s << "\t\t\t" << NumberText(patch.KnobSection2[s]) << '\t'
        << NumberText(patch.CtrlSection2[s]) << '\n';
  }
}

}  // namespace quillmere
