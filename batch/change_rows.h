// A target's change report as rows in a player's words: one per change and one per number
// left out as a duplicate, and one per pair of modules made by role or type. The report's
// text, the window's table and its CSV are all made from these rows, so all three say the
// same.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "change_report.h"
#include "place_words.h"
#include "translatable.h"

namespace quillmere {

class Patch;
struct TypePair;

struct ChangeRow {
  std::string target;  // the target's path, Printable
  AssignmentKind kind = AssignmentKind::kKnob;
  PlaceWords place;
  // A change's numbers ("Knob 7", "CC 74", "none"); empty for a duplicate.
  std::string before;
  std::string after;
  // A duplicate's number, which `place` does not get, and the place that keeps it; empty
  // for a change.
  std::string left_out;
  PlaceWords first_use;
  // A number `place` lost to the place a template gave it to; empty for the others.
  std::string taken;
  PlaceWords taken_for;
  // A pair's template module ("Amp env", "poly module 3") in `after`, and how it was made
  // ("by role: amp envelope"); empty for the others. `place` is the target's module,
  // without a parameter.
  std::string how;

  bool duplicate() const { return !left_out.empty(); }
  bool taking() const { return !taken.empty(); }
  bool pair() const { return !how.empty(); }
};

// The changes first, then the duplicates, then the takings, each in the report's order.
// Names come from `target`, the merged record the report was built from.
std::vector<ChangeRow> MakeChangeRows(const std::string& printable_path, const ChangeReport& report,
                                      const Patch& target);

// A row for each pair, in their order. Names come from `target`, the merged record.
std::vector<ChangeRow> MakePairRows(const std::string& printable_path,
                                    const std::vector<TypePair>& pairs, const Patch& target);

// A duplicate's "Knob 7 left out: already used at VCF (FilterF) frequency", a taking's "Knob 7
// taken for VCF (FilterF) frequency", a pair's how; empty for a change.
std::string RowNote(const ChangeRow& row);

// The Kind column: "knob", "controller" or "pair".
const char* RowKindWords(const ChangeRow& row);
inline constexpr const char* kPairKindText = QUILLMERE_TRANSLATE_NOOP("Library", "pair");

// The columns of a row as a table shows it, and their headings.
inline constexpr const char* kChangeColumns[] = {
    QUILLMERE_TRANSLATE_NOOP("Library", "Target"), QUILLMERE_TRANSLATE_NOOP("Library", "Module"),
    QUILLMERE_TRANSLATE_NOOP("Library", "Type"),   QUILLMERE_TRANSLATE_NOOP("Library", "Parameter"),
    QUILLMERE_TRANSLATE_NOOP("Library", "Kind"),   QUILLMERE_TRANSLATE_NOOP("Library", "Before"),
    QUILLMERE_TRANSLATE_NOOP("Library", "After"),  QUILLMERE_TRANSLATE_NOOP("Library", "Note")};
inline constexpr std::size_t kChangeColumnCount = std::size(kChangeColumns);
// The column that holds KindWords(row.kind).
inline constexpr std::size_t kKindColumn = 4;
static_assert(std::string_view(kChangeColumns[kKindColumn]) == "Kind");
// Whether a column holds names that come from the file system or a patch's content (the
// target's path, a module's name) rather than the program's own words and numbers.
inline constexpr bool kNameColumns[] = {true, true, false, false, false, false, false, false};
static_assert(std::size(kNameColumns) == kChangeColumnCount);
// The column that holds a pair's template module, a name from a patch.
inline constexpr std::size_t kAfterColumn = 6;
static_assert(std::string_view(kChangeColumns[kAfterColumn]) == "After");
// Which of a row's fields are names: kNameColumns, and After in a pair's row.
std::array<bool, kChangeColumnCount> RowNameColumns(const ChangeRow& row);
using ChangeFields = std::array<std::string, kChangeColumnCount>;
ChangeFields RowFields(const ChangeRow& row);

}  // namespace quillmere
