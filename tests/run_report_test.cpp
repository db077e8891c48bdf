// RunReport: the pieces each event gives its sink, the counts behind quillmere-cli's summary
// line, the report kept as text for the window, and every event passed on.
#include "run_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backup.h"
#include "change_report.h"
#include "change_report_text.h"
#include "change_rows.h"
#include "error_log.h"
#include "prepared_template.h"
#include "patch.h"
#include "run.h"
#include "run_summary.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

// Plays scripted run events into a RunReport and compares the pieces, counts, text and rows that
// come out with written-out expectations. A report is built in one of two forms: with a flag and a
// sink, which receives the pieces, or around an observer, where the report keeps text and rows
// itself. Target supplies one merged record with its change report, and Play turns a list of Event
// values into calls on the report. The script has to list a merge before the outcome that should
// show its changes, since Play adds none of its own. The later tests check duplicates found by
// BuildChangeReport, the wording of the summary line and who decides a stop.
const std::string kTarget = "t.pch";

// Joins the two halves of a piece with a bar, so one string comparison checks both: "CHANGES|" has
// no failure text, "|..." has nothing but failure text.
class PieceLog : public ReportSink {
 public:
  void Add(const ReportPiece& piece) override {
    pieces.push_back(piece.changes + "|" + piece.failure);
  }
  std::vector<std::string> pieces;
};

// One call a run makes on its observer, always about kTarget.
struct Event {
  enum class Kind { kReadError, kWriteError, kMerged, kRewritten, kUnchanged } kind;
  std::string reason;  // of an error
  BackupPlan backup;   // of a rewrite
};

// Reason and backup stay empty because Play takes all that a merge needs from Target.
const Event kMerged{Event::Kind::kMerged, {}, {}};

// The target's bytes, its record as a run merges it, and the change report that gives.
struct Target {
  // The bytes and the empty record are ready before this body runs, as member initializers come
  // first. The steps then depend on each other: read the record, change it, rewrite the text, and
  // compare old and new text. EXPECT_TRUE is used since the ASSERT forms return from the function
  // and do not compile in a constructor.
  Target() {
    patch->ReadPatchText(bytes, true, true);
    // Gives the record an assignment to report; a test below asserts that the rows are not empty.
    patch->CtrlSection2[0] = 7;
    std::string rewritten;
    EXPECT_TRUE(patch->RewriteText(bytes, &rewritten));
    report = BuildChangeReport(bytes, rewritten, *patch);
    rows = MakeChangeRows(kTarget, report, *patch);
    changes = FormatChangeReport(kTarget, rows);
  }

  const std::string bytes = ReadBytes(QUILLMERE_TEST_DATA "/cli/target.pch");
  const std::unique_ptr<Patch> patch = std::make_unique<Patch>();
  ChangeReport report;
  std::vector<ChangeRow> rows;
  std::string changes;
};

// Reads only the fields that belong to an event's kind: the reason for the two errors, the backup
// for a rewrite. Each merge passes the same bytes and change report, so repeated merges must yield
// identical changes.
void Play(const std::vector<Event>& events, const Target& target, RunReport& report) {
  for (const Event& event : events) {
    switch (event.kind) {
      case Event::Kind::kReadError:
        report.ReadError(kTarget, event.reason);
        break;
      case Event::Kind::kWriteError:
        report.WriteError(kTarget, event.reason);
        break;
      case Event::Kind::kMerged:
        report.Merged(kTarget, *target.patch, target.bytes, &target.report);
        break;
      case Event::Kind::kRewritten:
        report.Rewritten(kTarget, event.backup);
        break;
      case Event::Kind::kUnchanged:
        report.Unchanged(kTarget);
        break;
    }
  }
}

// The backup path is t.pch~ even for kNone, so the plain "rewritten" case, which expects just the
// changes, also shows that a path alone puts no backup line in the piece.
Event Rewritten(BackupPlan::Kind kind = BackupPlan::Kind::kNone, const std::string& problem = "") {
  return {Event::Kind::kRewritten, {}, {kind, kTarget + "~", problem}};
}

// "CHANGES" in an expected piece stands for the target's change report.
std::string Expanded(std::string piece, const std::string& changes) {
  // Only the first mark is replaced, and a piece without one comes back as it was, so failure-only
  // pieces pass through. "CHANGES  backup kept as t.pch~\n|" becomes the target's report followed
  // directly by the backup line.
  const std::string mark = "CHANGES";
  const std::size_t at = piece.find(mark);
  if (at != std::string::npos) piece.replace(at, mark.size(), changes);
  return piece;
}

TEST(RunReportTest, EachEventGivesItsPieceAndCount) {
  // Ends before the reason, which follows on a line of its own indented by two spaces. The first
  // case appends "  too large\n"; the case with an empty reason appends nothing, so no blank line
  // may appear.
  const std::string read_error = "File is not a valid Nord Modular 3.0 patch: t.pch\n";
  const std::string write_error =
      "Unable to write new controller and knob assignments to file: t.pch\n  disk full\n";
  struct Case {
    const char* name;
    // When false, changes and backup notes are left out, yet failures still reach the sink.
    bool report_changes;
    bool dry_run;
    std::vector<Event> events;
    // An empty list means the sink is not called at all, not that it gets an empty piece.
    std::vector<std::string> pieces;  // changes|failure
    // In the order rewritten, unchanged, not_valid, not_written, backup_problems. {1, 0, 0, 0, 1}
    // is a target that was rewritten but whose backup had a problem, which is enough for
    // any_failed.
    RunCounts counts;
    bool any_failed;
  };
  // Two cases differ by dry run alone: a write error in a real run carries the changes and the
  // failure in one piece, a foreseen one only the failure. In the last case the merge is used up
  // by the first rewrite, so the write error comes without changes and the second rewrite gives no
  // piece, though it still counts: rewritten is 2.
  const Case cases[] = {
      {"read error",
       false,
       false,
       {{Event::Kind::kReadError, "too large", {}}},
       {"|" + read_error + "  too large\n"},
       {0, 0, 1, 0, 0},
       true},
      {"read error without a reason",
       true,
       false,
       {{Event::Kind::kReadError, "", {}}},
       {"|" + read_error},
       {0, 0, 1, 0, 0},
       true},
      {"rewritten", true, false, {kMerged, Rewritten()}, {"CHANGES|"}, {1, 0, 0, 0, 0}, false},
      {"rewritten, changes not asked for",
       false,
       false,
       {kMerged, Rewritten(BackupPlan::Kind::kMake)},
       {},
       {1, 0, 0, 0, 0},
       false},
      {"backup kept",
       true,
       false,
       {kMerged, Rewritten(BackupPlan::Kind::kMake)},
       {"CHANGES  backup kept as t.pch~\n|"},
       {1, 0, 0, 0, 0},
       false},
      {"backup would be kept",
       true,
       true,
       {kMerged, Rewritten(BackupPlan::Kind::kMake)},
       {"CHANGES  backup would be kept as t.pch~\n|"},
       {1, 0, 0, 0, 0},
       false},
      {"earlier backup kept",
       true,
       false,
       {kMerged, Rewritten(BackupPlan::Kind::kEarlierKept)},
       {"CHANGES  the backup of an earlier run was kept: t.pch~\n|"},
       {1, 0, 0, 0, 0},
       false},
      {"earlier backup would be kept",
       true,
       true,
       {kMerged, Rewritten(BackupPlan::Kind::kEarlierKept)},
       {"CHANGES  the backup of an earlier run would be kept: t.pch~\n|"},
       {1, 0, 0, 0, 0},
       false},
      {"backup problem, changes not asked for",
       false,
       false,
       {kMerged, Rewritten(BackupPlan::Kind::kNone, "is a folder")},
       {"|Unable to keep a backup of file: t.pch\n  t.pch~ is a folder\n"},
       {1, 0, 0, 0, 1},
       true},
      {"write error after the changes were made",
       true,
       false,
       {kMerged, {Event::Kind::kWriteError, "disk full", {}}},
       {"CHANGES|" + write_error},
       {0, 0, 0, 1, 0},
       true},
      {"write error foreseen",
       true,
       true,
       {kMerged, {Event::Kind::kWriteError, "disk full", {}}},
       {"|" + write_error},
       {0, 0, 0, 1, 0},
       true},
      {"unchanged",
       true,
       true,
       {kMerged, {Event::Kind::kUnchanged, {}, {}}},
       {"CHANGES|"},
       {0, 1, 0, 0, 0},
       false},
      {"unchanged, changes not asked for",
       false,
       false,
       {kMerged, {Event::Kind::kUnchanged, {}, {}}},
       {},
       {0, 1, 0, 0, 0},
       false},
      {"the changes go with their own target only",
       true,
       false,
       {kMerged, Rewritten(), {Event::Kind::kWriteError, "disk full", {}}, Rewritten()},
       {"CHANGES|", "|" + write_error},
       {2, 0, 0, 1, 0},
       true},
  };
  const Target target;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    // The report learns of a dry run through this option alone; dry_run() is checked against it at
    // the end of the loop.
    options.write_targets = !c.dry_run;
    PieceLog sink;
    // A new sink and report for each case, so counts start at zero and no merge is carried over;
    // the target is only read and can be shared.
    RunReport report(c.report_changes, options, sink, nullptr);
    Play(c.events, target, report);
    std::vector<std::string> expected;
    for (const std::string& piece : c.pieces) expected.push_back(Expanded(piece, target.changes));
    EXPECT_EQ(expected, sink.pieces);
    EXPECT_EQ(c.counts.rewritten, report.counts().rewritten);
    EXPECT_EQ(c.counts.unchanged, report.counts().unchanged);
    EXPECT_EQ(c.counts.not_valid, report.counts().not_valid);
    EXPECT_EQ(c.counts.not_written, report.counts().not_written);
    EXPECT_EQ(c.counts.backup_problems, report.counts().backup_problems);
    EXPECT_EQ(c.any_failed, report.counts().any_failed());
    EXPECT_EQ(c.dry_run, report.dry_run());
  }
}

// The path holds a tab and the reason a line break. The expected text comes from ReadErrorLines
// itself, so the test holds the report to that function's wording, however it treats such
// characters.
TEST(RunReportTest, ReadErrorIsTheOneReadErrorLine) {
  PieceLog sink;
  RunReport report(false, RunOptions(), sink, nullptr);
  report.ReadError("a\tb.pch", "not\na patch");
  EXPECT_EQ(std::vector<std::string>{"|" + ReadErrorLines("a\tb.pch", "not\na patch")},
            sink.pieces);
}

// The window's report: every change, kept as the text of the pieces in order and as their
// rows, and every event passed on to the window's observer.
TEST(RunReportTest, TheWindowsReportKeepsEveryPieceAndPassesEveryEventOn) {
  const Target target;
  const std::vector<Event> events = {
      {Event::Kind::kReadError, "too large", {}},  kMerged,
      Rewritten(BackupPlan::Kind::kMake),          kMerged,
      {Event::Kind::kWriteError, "disk full", {}}, kMerged,
      {Event::Kind::kUnchanged, {}, {}},
  };
  RunOptions options;
  options.keep_backups = true;
  PieceLog sink;
  // Changes are asked for here because the window's form has no such flag and reports them
  // regardless; otherwise the two texts could not match.
  RunReport pieces(true, options, sink, nullptr);
  Play(events, target, pieces);
  RunLog log;
  RunReport window(log, options);
  // Sent to the window's report alone: both must show up in the log's calls and add nothing to the
  // text.
  window.Progress(0, 3);
  window.StatusText(kAssigningText);
  Play(events, target, window);

  std::string text;
  for (const std::string& piece : sink.pieces) {
    // The first bar is the separator, so the changes come before the failure, the order the
    // window's text must have.
    const std::size_t bar = piece.find('|');
    text += piece.substr(0, bar) + piece.substr(bar + 1);
  }
  EXPECT_EQ(text, window.text());
  // Checked against a literal too, as the comparison above would also pass if both reports lacked
  // the backup line.
  EXPECT_NE(std::string::npos, window.text().find("  backup kept as t.pch~\n"));
  // The rows of the three merged targets' changes follow them, in the order of the run.
  const std::size_t count = target.rows.size();
  // With no rows the size check would be 0 against 0 and the loop would never run, so the test
  // would prove nothing.
  ASSERT_NE(0u, count);
  ASSERT_EQ(3 * count, window.rows().size());
  // Takes one target's rows at a time and formats them again; with 2 rows a target the slices
  // would start at 0, 2 and 4.
  for (std::size_t at = 0; at < window.rows().size(); at += count) {
    const auto first = window.rows().begin() + static_cast<std::ptrdiff_t>(at);
    EXPECT_EQ(target.changes,
              FormatChangeReport(kTarget, {first, first + static_cast<std::ptrdiff_t>(count)}));
  }
  EXPECT_TRUE(pieces.rows().empty());
  EXPECT_EQ("", pieces.text());  // its pieces went to its sink
  const std::string merged = "merged t.pch from " + std::to_string(target.bytes.size()) + " bytes";
  EXPECT_EQ(
      (std::vector<std::string>{"progress 0/3", std::string("status ") + kAssigningText,
                                "read error t.pch: too large", merged, "rewritten t.pch", merged,
                                "write error t.pch: disk full", merged, "unchanged t.pch"}),
      log.calls);
}

// The pairs made in a target come first among its rows, and under its path in the text.
TEST(RunReportTest, PairsAreTheFirstRowsOfTheirTarget) {
  const Target target;
  RunLog log;
  RunReport window(log, RunOptions());
  window.Progress(0, 1);
  window.StatusText(kAssigningText);
  std::vector<TypePair> pairs;
  pairs.push_back({1, 2, 1, 7, 92, "Tone", ModuleRole::kMain});
  // Comes before the merge of the same target, and its single pair accounts for the one extra row
  // expected below.
  window.PairedByType(kTarget, *target.patch, pairs);
  window.Merged(kTarget, *target.patch, target.bytes, &target.report);
  window.Rewritten(kTarget, BackupPlan());
  ASSERT_EQ(target.rows.size() + 1, window.rows().size());
  EXPECT_TRUE(window.rows()[0].pair());
  EXPECT_EQ("Tone", window.rows()[0].after);
  EXPECT_EQ("by role: main filter", RowNote(window.rows()[0]));
  EXPECT_NE(std::string::npos, window.text().find(kTarget + "\n  "));
  EXPECT_NE(std::string::npos, window.text().find("by role: main filter\n"));
}

// A number the record holds in several places is written once, at the first of them; each
// other place is a duplicate that names that first place, morphs included.
TEST(RunReportTest, EachDuplicateNamesTheFirstPlaceOfItsNumber) {
  const std::string bytes = ReadBytes(QUILLMERE_TEST_DATA "/cli/target.pch");
  const auto merged = std::make_unique<Patch>();
  merged->ReadPatchText(bytes, false, false);
  merged->KnobChanged = 1;
  merged->CtrlChanged = 1;
  // Indexes are section, module, parameter. Knob 4 stands at 0/5/1, 1/2/0 and entry 2 of
  // KnobSection2, so the last two are dropped in favour of 0/5/1. Knob 5 stands here once and must
  // not be listed. Controller 50 stands at 1/7/4 and in CtrlSection2, so the latter is dropped.
  // Knobs are expected before controllers.
  merged->KnobMap[0][5][1] = 4;
  merged->KnobMap[1][2][0] = 4;
  merged->KnobSection2[2] = 4;
  merged->KnobMap[1][9][0] = 5;
  merged->CtrlMap[1][7][4] = 50;
  merged->CtrlSection2[0] = 50;
  std::string rewritten;
  ASSERT_TRUE(merged->RewriteText(bytes, &rewritten));
  const ChangeReport report = BuildChangeReport(bytes, rewritten, *merged);
  // Flattens a duplicate into plain fields with an equality, so the whole list, its order and its
  // length are checked in one comparison.
  struct Dropped {
    AssignmentKind kind;
    int section, module, parameter, value, first_section, first_module, first_parameter;
    bool operator==(const Dropped& other) const {
      return std::tie(kind, section, module, parameter, value, first_section, first_module,
                      first_parameter) ==
             std::tie(other.kind, other.section, other.module, other.parameter, other.value,
                      other.first_section, other.first_module, other.first_parameter);
    }
  };
  std::vector<Dropped> dropped;
  for (const DroppedDuplicate& d : report.dropped) {
    dropped.push_back({d.kind, d.place.section, d.place.module, d.place.parameter, d.value,
                       d.first_use.section, d.first_use.module, d.first_use.parameter});
  }
  const auto knob = AssignmentKind::kKnob;
  const auto ctrl = AssignmentKind::kCtrl;
  EXPECT_EQ((std::vector<Dropped>{{knob, 1, 2, 0, 4, 0, 5, 1},
                                  {knob, kSection2, kSection2Module, 2, 4, 0, 5, 1},
                                  {ctrl, kSection2, kSection2Module, 0, 50, 1, 7, 4}}),
            dropped);
}

TEST(RunReportTest, SummaryLineGivesEveryCount) {
  // All five numbers differ, so two swapped counts would show. The line has room for the first
  // four; the 5 backup problems do not appear in it.
  const RunCounts counts{3, 1, 2, 4, 5};
  EXPECT_EQ("Targets rewritten: 3, unchanged: 1, not valid patches: 2, could not be written: 4",
            RunSummaryLine(counts, false));
  EXPECT_EQ(
      "Dry run, no file changed. Targets that would be rewritten: 3, unchanged: 1, not valid "
      "patches: 2, could not be written: 4",
      RunSummaryLine(counts, true));
}

class Stopping : public ErrorLog {
 public:
  bool ShouldStop() override { return true; }
};

// Covers both forms of the report with an observer that stops, then one that does not. Without an
// observer the answer is false, so a run with only a sink goes on.
TEST(RunReportTest, TheObserverShownDecidesTheStop) {
  PieceLog sink;
  Stopping stopping;
  EXPECT_TRUE(RunReport(false, RunOptions(), sink, &stopping).ShouldStop());
  EXPECT_TRUE(RunReport(stopping, RunOptions()).ShouldStop());
  ErrorLog going_on;
  EXPECT_FALSE(RunReport(going_on, RunOptions()).ShouldStop());
  EXPECT_FALSE(RunReport(false, RunOptions(), sink, nullptr).ShouldStop());
}

}  // namespace
}  // namespace quillmere
