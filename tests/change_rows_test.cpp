// A target's change report in a player's words: the rows, their text as quillmere-cli
// prints it, and their CSV read back field by field.
#include "change_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "change_csv.h"
#include "change_report.h"
#include "change_report_text.h"
#include "patch.h"
#include "prepared_template.h"

namespace quillmere {
namespace {

constexpr std::uint16_t kFilterF = 92;
constexpr std::uint16_t kOscA = 7;

// A merged record with a named FilterF in poly 3, an unnamed FilterF in poly 24 and in
// common 24, an OscA named as `name` in poly 9, and nothing in poly 5.
std::unique_ptr<Patch> Target(const std::string& name = "Osc") {
  // Both arrays are indexed by section, 0 for common and 1 for poly, then by module number. Poly
  // 24 and common 24 share type and number and have no name, so only the section's word can tell
  // their rows apart.
  auto patch = std::make_unique<Patch>();
  patch->ModuleType[1][3] = kFilterF;
  patch->ModuleName[1][3] = "VCF";
  patch->ModuleType[1][24] = kFilterF;
  patch->ModuleType[0][24] = kFilterF;
  patch->ModuleType[1][9] = kOscA;
  patch->ModuleName[1][9] = name;
  return patch;
}

AssignmentPlace Poly(int module, int parameter) { return {1, module, parameter}; }
// Morphs have a section and module number of their own, and the slot counts from 0: Morph(0)
// prints as "Morph 1".
AssignmentPlace Morph(int slot) { return {kSection2, kSection2Module, slot}; }

// The report's line for `report`, which holds one change or one duplicate.
std::string LineOf(const ChangeReport& report, const Patch& target) {
  // sizeof counts the literal's ending NUL, so it is 6, the length of "t.pch" and its line end.
  // For "t.pch\n  x\n", 10 bytes long, that leaves substr(6, 3), the row "  x" without its line
  // end. With a second row, the line end between the two would stay in the result.
  const std::string text = FormatChangeReport("t.pch", MakeChangeRows("t.pch", report, target));
  EXPECT_EQ(0u, text.find("t.pch\n"));
  return text.substr(sizeof("t.pch"), text.size() - sizeof("t.pch") - 1);
}

TEST(ChangeRowsTest, TextSaysEachPlaceAndNumberInAPlayersWords) {
  const auto knob = AssignmentKind::kKnob;
  const auto ctrl = AssignmentKind::kCtrl;
  const struct {
    const char* name;
    // The three lists are changes, dropped and taken. A change holds its place and the number
    // before and after; the other two hold the place that goes without, the number, and the place
    // that has it. Knobs are stored from 0, so 6 prints as Knob 7 and 19 is the pedal, while 30 is
    // printed as stored, with a small k. Controller numbers print unchanged.
    ChangeReport report;
    std::string line;
  } kCases[] = {
      {"a knob taken away",
       {{{knob, Poly(3, 0), 6, NotSet}}, {}, {}},
       "  VCF (FilterF) frequency: Knob 7 -> none"},
      {"a controller given",
       {{{ctrl, Poly(3, 0), NotSet, 74}}, {}, {}},
       "  VCF (FilterF) frequency: none -> CC 74"},
      {"a knob that is the pedal",
       {{{knob, Poly(3, 2), 0, 19}}, {}, {}},
       "  VCF (FilterF) resonance: Knob 1 -> Pedal"},
      {"a morph", {{{ctrl, Morph(0), NotSet, 7}}, {}, {}}, "  Morph 1: none -> CC 7"},
      {"an unnamed module in poly",
       {{{ctrl, Poly(24, 1), 1, 2}}, {}, {}},
       "  poly module 24 (FilterF) kbt: CC 1 -> CC 2"},
      {"an unnamed module in common",
       {{{ctrl, {0, 24, 1}, 1, 2}}, {}, {}},
       "  common module 24 (FilterF) kbt: CC 1 -> CC 2"},
      {"a slot without a module",
       {{{knob, Poly(5, 2), NotSet, 3}}, {}, {}},
       "  poly module 5 parameter 2: none -> Knob 4"},
      {"a parameter past the type's last",
       {{{knob, Poly(3, 21), NotSet, 30}}, {}, {}},
       "  VCF (FilterF) parameter 21: none -> knob 30"},
      {"a knob left out",
       {{}, {{knob, Poly(3, 2), 6, Poly(3, 0)}}, {}},
       "  duplicate Knob 7 left out at VCF (FilterF) resonance: already used at VCF (FilterF) "
       "frequency"},
      {"a controller left out, kept by a morph",
       {{}, {{ctrl, Poly(24, 0), 7, Morph(3)}}, {}},
       "  duplicate CC 7 left out at poly module 24 (FilterF) frequency: already used at "
       "Morph 4"},
      {"a knob taken for a template's",
       {{}, {}, {{knob, Poly(24, 0), 6, Poly(3, 0)}}},
       "  Knob 7 taken from poly module 24 (FilterF) frequency for VCF (FilterF) frequency"},
      {"a controller taken for a morph",
       {{}, {}, {{ctrl, Poly(3, 2), 7, Morph(1)}}},
       "  CC 7 taken from VCF (FilterF) resonance for Morph 2"},
  };
  const auto target = Target();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.line, LineOf(c.report, *target));
  }
}

TEST(ChangeRowsTest, ChangesComeBeforeDuplicatesAndNoneSaysSo) {
  const auto target = Target();
  ChangeReport report;
  report.dropped.push_back({AssignmentKind::kKnob, Poly(3, 2), 6, Poly(3, 0)});
  report.changes.push_back({AssignmentKind::kKnob, Poly(3, 0), NotSet, 6});
  EXPECT_EQ(
      "t.pch\n"
      "  VCF (FilterF) frequency: none -> Knob 7\n"
      "  duplicate Knob 7 left out at VCF (FilterF) resonance: already used at VCF (FilterF) "
      "frequency\n",
      FormatChangeReport("t.pch", MakeChangeRows("t.pch", report, *target)));
  // No rows still give the target's line, with words in place of the rows.
  EXPECT_EQ("t.pch\n  no changes\n", FormatChangeReport("t.pch", {}));
}

// A name is the patch's bytes: it can hold neither a line end nor a false message.
TEST(ChangeRowsTest, ModuleNamesArePrintable) {
  // The line end is byte 0A and becomes the four characters \x0A; the A after it is the name's
  // own, which makes \x0AA. The last byte becomes \xFF in the same way.
  const auto target = Target("Osc\nA\xFF");
  ChangeReport report;
  report.changes.push_back({AssignmentKind::kCtrl, Poly(9, 0), NotSet, 1});
  const std::vector<ChangeRow> rows = MakeChangeRows("t.pch", report, *target);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("Osc\\x0AA\\xFF", rows[0].place.module);
}

TEST(ChangeRowsTest, FieldsFillTheTablesColumns) {
  const auto target = Target();
  ChangeReport report;
  report.changes.push_back({AssignmentKind::kCtrl, Morph(1), 7, NotSet});
  report.dropped.push_back({AssignmentKind::kKnob, Poly(3, 2), 6, Poly(24, 0)});
  report.taken.push_back({AssignmentKind::kCtrl, Poly(24, 0), 20, Poly(3, 2)});
  const std::vector<ChangeRow> rows = MakeChangeRows("dir/t.pch", report, *target);
  ASSERT_EQ(3u, rows.size());
  // The fields run target, module, type, parameter, kind, before, after, note. A morph has no
  // module or type, so those stay empty and its name stands as the parameter. The extra
  // parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ((ChangeFields{"dir/t.pch", "", "", "Morph 2", "controller", "CC 7", "none", ""}),
            RowFields(rows[0]));
  // A duplicate has no number before or after, so both are empty and the note carries the number
  // and the place that keeps it.
  EXPECT_EQ((ChangeFields{"dir/t.pch", "VCF", "FilterF", "resonance", "knob", "", "",
                          "Knob 7 left out: already used at poly module 24 (FilterF) frequency"}),
            RowFields(rows[1]));
  EXPECT_EQ((ChangeFields{"dir/t.pch", "poly module 24", "FilterF", "frequency", "controller", "",
                          "", "CC 20 taken for VCF (FilterF) resonance"}),
            RowFields(rows[2]));
}

// A pair's row names the target module, the template module and how they were paired.
TEST(ChangeRowsTest, PairsAreRowsOfTheirOwnKind) {
  const auto target = Target();
  std::vector<TypePair> pairs;
  // In order: target section and module, template section and module, type, the template module's
  // name, role. The template's module goes in the after column, by its name or else by its place:
  // poly 3 is paired with "Tone", poly 24 with common module 2. A role of kNone reads as "by
  // type".
  pairs.push_back({1, 3, 1, 7, kFilterF, "Tone", ModuleRole::kMain});
  pairs.push_back({1, 24, 0, 2, kFilterF, "", ModuleRole::kNone});
  const std::vector<ChangeRow> rows = MakePairRows("dir/t.pch", pairs, *target);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ((ChangeFields{"dir/t.pch", "VCF", "FilterF", "", "pair", "", "Tone",
                          "by role: main filter"}),
            RowFields(rows[0]));
  EXPECT_EQ((ChangeFields{"dir/t.pch", "poly module 24", "FilterF", "", "pair", "",
                          "common module 2", "by type"}),
            RowFields(rows[1]));
  EXPECT_TRUE(rows[0].pair());
  EXPECT_FALSE(rows[0].duplicate());
}

// RFC 4180 read back: quoted fields may hold commas, quotes (doubled) and line ends.
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      // A doubled quote has to be tried before a closing one, or its first half would end the
      // field. In `"x""y"` the second and third quotes add one quote to the field and the last
      // closes it, giving x"y.
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // EXPECT and not ASSERT, as gtest's fatal checks cannot be used in a function that returns a
      // value.
      EXPECT_TRUE(field.empty()) << "a quote within an unquoted field at " << i;
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      // A line end completes both the last field and the record. The LF is passed over here, as
      // the next turn of the loop would take it for a stray one.
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      ++i;
    } else if (c == '\r' || c == '\n') {
      ADD_FAILURE() << "a line end outside quotes at " << i;
    } else {
      field += c;
    }
  }
  // Only a CR LF moves a record into `records`: for `a,b` without one, `a` would be left in
  // `record` and `b` in `field`.
  EXPECT_TRUE(record.empty() && field.empty() && !quoted) << "no CR LF after the last line";
  return records;
}

TEST(ChangeRowsTest, CsvReadsBackAsTheFields) {
  ChangeRow plain;
  plain.target = "t.pch";
  plain.place = {"VCF", "FilterF", "frequency"};
  plain.before = "none";
  plain.after = "CC 74";
  ChangeRow awkward;
  awkward.target = "a, \"b\".pch";
  awkward.kind = AssignmentKind::kCtrl;
  // Together with the target and `first_use`, this holds commas, quotes, a CR LF, a lone LF and a
  // lone CR, which would split a record or be misread if left unquoted.
  awkward.place = {"Osc \"A\", left", "OscA", "line\r\nend\nand\rcr"};
  awkward.left_out = "CC 1";
  awkward.first_use = {"\"", "", ","};
  const std::vector<ChangeRow> rows = {plain, awkward};

  const std::string csv = ChangeRowsCsv(rows);

  const auto records = ParseCsv(csv);
  // The column names are the first record, so row i is read back as record i + 1.
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ(std::vector<std::string>(std::begin(kChangeColumns), std::end(kChangeColumns)),
            records[0]);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChangeFields fields = RowFields(rows[i]);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), records[i + 1]);
  }
  // Only the fields that need it are quoted.
  EXPECT_EQ(0u, csv.find("Target,Module,Type,Parameter,Kind,Before,After,Note\r\n"
                         "t.pch,VCF,FilterF,frequency,knob,none,CC 74,\r\n"));
}

// A name that starts a formula is written after a ', wherever it is in the name's column
// (a pair's template module too); the program's own words keep their text.
TEST(ChangeRowsTest, CsvNamesNeverStartAFormula) {
  struct Case {
    std::string name;
    std::string written;
  };
  // Only the first character counts, so `a=b` stays as it is. A tab or a CR at the start counts as
  // well.
  const std::vector<Case> cases = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"plain", "plain"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeRow row;
    row.target = c.name + ".pch";
    // The type, parameter and numbers begin with formula characters too, yet are expected
    // unchanged: they stand for the program's words, not for names from a patch.
    row.place = {c.name, "=type", "-parameter"};
    row.before = "-1";
    row.after = "+2";

    const auto records = ParseCsv(ChangeRowsCsv({row}));

    ASSERT_EQ(2u, records.size());
    EXPECT_EQ((std::vector<std::string>{c.written + ".pch", c.written, "=type", "-parameter",
                                        "knob", "-1", "+2", ""}),
              records[1]);

    // In a change, `after` holds a number and is left alone, as +2 is above; in a pair it holds a
    // module's name and gets the '.
    ChangeRow pair;
    pair.place.module = "VCF";
    pair.after = c.name;  // the template's module
    pair.how = "by type";
    EXPECT_EQ(c.written, ParseCsv(ChangeRowsCsv({pair}))[1][kAfterColumn]);
  }
}

}  // namespace
}  // namespace quillmere
