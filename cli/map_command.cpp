/*
 * Reads patches and prints what their numbers drive, for the whole library or patch by patch, as
 * text, JSON or CSV. Run expands the names, reads any templates, then gives MapLibrary a
 * MapOutput, which is called back for each patch read or failed. What needs only one patch is
 * printed at once; what needs the totals waits for End, which Run calls after the reading. Pages
 * for a printed sheet pile up in a vector that Run owns and are written last, together with the
 * finished library map.
 */
#include "map_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "controller_map.h"
#include "controller_map_text.h"
#include "file_arguments.h"
#include "file_system.h"
#include "library_map.h"
#ifdef QUILLMERE_MAP_SHEET
#include "map_sheet.h"
#endif
#include "map_json.h"
#include "match_option.h"
#include "patch.h"
#include "printable.h"
#include "run_report.h"
#include "sheet_pages.h"
#include "stop_signals.h"
#include "template_coverage.h"

namespace quillmere {
namespace {

enum class Form { kText, kJson, kCsv };

// The sheet's pages: the library's table first, then the patches'.
bool WriteSheet(const std::string& path, const std::vector<SheetPage>& pages,
                const LibraryMap& library) {
#ifdef QUILLMERE_MAP_SHEET
  std::string error;
  // Success leaves here; every other path, in either build, has named the sheet on standard error
  // and returns false, which Run turns into a failed status.
  if (WriteMapSheet(path, LibraryPage(library.map), pages, &error)) return true;
  std::cerr << "quillmere-cli: cannot write the sheet " << Printable(path) << ": " << error << '\n';
#else
  (void)pages;
  (void)library;
  std::cerr << "quillmere-cli: this build writes no PDF; " << Printable(path)
            << " is not written\n";
#endif
  return false;
}

// What the command prints as it reads, one patch at a time, and at the end.
class MapOutput : public LibraryMapObserver {
 public:
  // Prints the opening of a by-patch document at once, so it must be constructed only after the
  // checks that can still end the run, such as unreadable templates.
  MapOutput(Form form, bool by_patch, bool check, std::vector<SheetPage>* sheet)
      : form_(form), by_patch_(by_patch), check_(check), sheet_(sheet) {
    if (!by_patch_) return;
    if (form_ == Form::kCsv) std::cout << PatchCsvHeading();
    if (form_ == Form::kJson) std::cout << "{\"patches\":[";
  }

  // Failed output stops the reading too: once a pipe is closed, further patches would be read for
  // nobody.
  bool Stopped() override { return StopSignal() != 0 || std::cout.fail() || std::cerr.fail(); }

  void Failed(const std::string& path, const std::string& reason) override {
    // Flushed first, so that on a shared terminal the error lines come after the patches already
    // printed.
    std::cout << std::flush;
    std::cerr << ReadErrorLines(path, reason) << std::flush;
  }

  // Called for each patch that was read. The sheet's page is taken before the early returns below,
  // so --pdf gets its pages whatever form is printed.
  void Counted(const std::string& path, const Patch& patch,
               const std::vector<NumberPlaces>& numbers,
               const std::vector<PatchProblem>& problems) override {
    if (sheet_ != nullptr) sheet_->push_back(PatchPage(path, patch, numbers));
    // The library's JSON is a single document written in End, so its problems are turned into
    // entries now, while the patch is at hand.
    if (form_ == Form::kJson && !by_patch_) {
      for (const PatchProblem& problem : problems) {
        problems_.push_back(DescribeProblem(path, problem, patch));
      }
    }
    // In text form --check replaces the listing. With --csv or --json the usual output stays, and
    // the check shows in the exit status.
    if (check_ && form_ == Form::kText) {
      for (const PatchProblem& problem : problems) {
        std::cout << Printable(path) << ": " << ProblemText(problem, patch) << '\n';
      }
      return;
    }
    if (!by_patch_) return;
    switch (form_) {
      case Form::kText:
        std::cout << (first_ ? "" : "\n") << PatchNumbersText(Printable(path), patch, numbers);
        break;
      case Form::kCsv:
        std::cout << PatchNumbersCsv(path, patch, numbers);
        break;
      case Form::kJson:
        // The separator goes before each patch, as the last one is not known in advance: two
        // patches give a newline, the first, a comma and newline, the second; End then adds a
        // newline and the closing bracket.
        std::cout << (first_ ? "\n" : ",\n") << PatchNumbersJson(path, patch, numbers);
        break;
    }
    first_ = false;
  }

  // For a run that was not stopped, once all patches are counted. `coverage` is null when no
  // template was given.
  void End(const LibraryMap& library, const TemplateCoverage* coverage) {
    const ControllerMap& map = library.map;
    const std::size_t problem_patches = library.problem_patches;
    if (check_ && form_ == Form::kText) {
      std::cout << (problem_patches == 0
                        ? "No patch has a clash or a number the instrument does not take."
                        : CountText(problem_patches) + " of " + CountText(map.patch_count()) +
                              " patches have a clash or a number the instrument does not "
                              "take.")
                << '\n';
      return;
    }
    // Only JSON has something left to close. With no patch printed the list closes directly, as
    // "patches":[], followed by the failed paths.
    if (by_patch_) {
      if (form_ == Form::kJson) {
        std::cout << (first_ ? "" : "\n") << "],\"failed\":" << PathsJson(library.failed) << "}\n";
      }
      return;
    }
    switch (form_) {
      case Form::kText:
        // With templates, the text tells what each of them would reach instead of printing the
        // library's table.
        if (coverage == nullptr) {
          std::cout << MapText(map);
          break;
        }
        for (const TemplateCoverage::Given& given : coverage->given()) {
          std::cout << Printable(CoverageText(given, map.patch_count())) << '\n';
        }
        std::cout << CountText(map.patch_count()) << " patches read.\n";
        break;
      case Form::kCsv:
        std::cout << MapCsv(map);
        break;
      case Form::kJson:
        std::cout << LibraryJson(map, problems_, library.failed, coverage) << '\n';
        break;
    }
  }

 private:
  Form form_;
  bool by_patch_;
  bool check_;
  std::vector<SheetPage>* sheet_;  // a page per patch after the first, when a sheet is asked for
  std::vector<ProblemEntry> problems_;  // for the library's JSON document
  // True until a by-patch entry is printed; it decides the separators in Counted and End.
  bool first_ = true;
};

class MapCommand : public Command {
 public:
  // The order counts: --csv and --match use the option pointers of --json and -t, and the
  // exclusion of --by-patch is looked up by name. --match without -t is a usage error, though its
  // default value alone does not count as given.
  void AddOptions(CLI::App& app) override {
    app.add_flag("--by-patch", by_patch_, "List each patch's numbers instead of the library's");
    auto* json = app.add_flag("--json", json_, "One JSON document (its schema in the manual)");
    app.add_flag("--csv", csv_, "CSV for a spreadsheet")->excludes(json);
    app.add_flag("--check", check_,
                 "Name every clash and every number the instrument does not take; exit 1 when "
                 "a patch has any");
    auto* templates = app.add_option("-t,--template", templates_,
                                     "A template: say what its numbers would reach; repeat "
                                     "for several")
                          ->allow_extra_args(false);
    app.add_option("--match", match_,
                   "How template modules would find the library's modules, as for assign")
        ->check(CLI::IsMember(MatchRuleWords()))
        ->capture_default_str()
        ->needs(templates);
    templates->excludes("--by-patch");
    app.add_option("--pdf", pdf_,
                   "Also write a sheet to print: the library's table, then a page per patch");
    AddRecursiveFlag(app, recursive_);
    AddFileOption(app, "PATH", "Patch files to read, or folders with -r: at least one");
    app.footer(
        "Reads, never writes. Each file that is not a valid patch is named on standard error "
        "and left out. Exit status: 0 when every file was read (and, with --check, no patch "
        "has a problem), 1 otherwise, 2 for a wrong command line.");
  }

  ExitStatus Run() override {
    const ExpandedFiles expanded = ExpandFolders(Files(), recursive_, templates_);
    ReportProblems(expanded.problems);
    FileSystem& file_system = SystemFileSystem();
    std::unique_ptr<TemplateCoverage> coverage;
    if (!templates_.empty()) {
      std::vector<std::string> failed;
      const std::vector<CoverageTemplate> templates =
          ReadTemplates(file_system, templates_, &failed);
      // Every failing template is named, not just the first, and the run ends before any patch is
      // read.
      for (const std::string& path : failed) std::cerr << ReadErrorLines(path, {}) << std::flush;
      if (!failed.empty()) return Ending(true);
      coverage = std::make_unique<TemplateCoverage>(templates, MatchRuleNamed(match_));
    }

    // Declared before `output`, which keeps a pointer to it. Without --pdf that pointer is null
    // and no pages are gathered.
    std::vector<SheetPage> sheet;
    MapOutput output(csv_    ? Form::kCsv
                     : json_ ? Form::kJson
                             : Form::kText,
                     by_patch_, check_, pdf_.empty() ? nullptr : &sheet);
    LibraryMap library;
    MapLibrary(expanded.files, file_system, coverage.get(), output, &library);
    if (!library.stopped) output.End(library, coverage.get());
    // Before the sheet's possible error message, and before Ending, which can only see a write
    // failure once the buffer has gone out.
    std::cout << std::flush;
    // The order of the tests keeps WriteSheet from being called without --pdf or after a stopped
    // run. Files that failed to read do not prevent the sheet.
    const bool sheet_failed =
        !pdf_.empty() && !library.stopped && !WriteSheet(pdf_, sheet, library);
    // Problem patches count only with --check: two patches with clashes give status 1 with it, and
    // 0 without it if everything else went through.
    return Ending(sheet_failed || !library.failed.empty() ||
                  (check_ && library.problem_patches > 0));
  }

 private:
  std::vector<std::string> templates_;
  std::string match_ = MatchRuleWords().front();
  std::string pdf_;
  bool by_patch_ = false;
  bool json_ = false;
  bool csv_ = false;
  bool check_ = false;
  bool recursive_ = false;
};

}  // namespace

std::unique_ptr<Command> CreateMapCommand() { return std::make_unique<MapCommand>(); }

}  // namespace quillmere
