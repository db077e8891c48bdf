/*
 * Makes the assignment run with writing switched off and gathers what it tells into one Forecast.
 * The observer takes failures, pairs and rewritten paths while the run goes on, the sink takes the
 * report's text and rows, and the end and the counts are filled in once the run has returned.
 * Observer and sink write to the same Forecast through references, so neither may outlive the
 * MakeForecast call that owns it.
 */
#include "forecast.h"

#include <utility>

#include "patch.h"
#include "place_words.h"

namespace quillmere {
namespace {

// Shows only the progress, and no box; keeps the templates that stopped the run.
class ForecastTally : public RunObserver {
 public:
  ForecastTally(const std::function<void(int, int)>& progress,
                const std::function<bool()>& should_stop, Forecast& forecast)
      : progress_(progress), should_stop_(should_stop), forecast_(forecast) {}

  void Progress(int done, int total) override {
    if (progress_) progress_(done, total);
  }
  // The templates are all loaded before the run starts on the targets.
  void StatusText(const std::string& text) override {
    // ReadError relies on this switch: until this very text arrives, a file that cannot be read is
    // listed among the templates, afterwards among the targets.
    if (text == kAssigningText) at_targets_ = true;
  }
  void ReadError(const std::string& path, const std::string& reason) override {
    (at_targets_ ? forecast_.invalid_targets : forecast_.invalid_templates)
        .push_back({path, reason});
  }
  void WriteError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void PairedByType(const std::string& path, const Patch& target,
                    const std::vector<TypePair>& pairs) override {
    for (const TypePair& pair : pairs) {
      ForecastPair shown{
          path,
          pair,
          ModuleWords(pair.template_name, pair.template_section, pair.template_index),
          {}};
      // Every module of the pair's type is listed, the one already paired included: a target with
      // three modules of that type gives three entries, section by section.
      for (int i = 0; i < kSections; ++i) {
        for (int j = 0; j < kModules; ++j) {
          if (target.ModuleType[i][j] != pair.type) continue;
          shown.modules.push_back({i, j, ModuleWords(target.ModuleName[i][j], i, j)});
        }
      }
      forecast_.pairs.push_back(std::move(shown));
    }
  }
  // Each bank's count of what would be rewritten.
  void Rewritten(const std::string& path, const BackupPlan& /*backup*/) override {
    // A set, so a path reported more than once is still one file.
    forecast_.would_rewrite.insert(path);
  }
  // An empty function means the forecast is never stopped.
  bool ShouldStop() override { return should_stop_ && should_stop_(); }

 private:
  // References to the caller's functions, which is enough because the tally lives only within
  // MakeForecast.
  const std::function<void(int, int)>& progress_;
  const std::function<bool()>& should_stop_;
  Forecast& forecast_;
  bool at_targets_ = false;
};

// The report's text and rows.
class ReportText : public ReportSink {
 public:
  explicit ReportText(Forecast& forecast) : forecast_(forecast) {}
  void Add(const ReportPiece& piece) override {
    forecast_.report += piece.changes + piece.failure;
    forecast_.rows.insert(forecast_.rows.end(), piece.rows.begin(), piece.rows.end());
  }

 private:
  Forecast& forecast_;
};

}  // namespace

Forecast MakeForecast(const RunPlan& plan, const std::function<void(int, int)>& progress,
                      const std::function<bool()>& should_stop) {
  // Changed in a copy, since the rewrite that follows takes the same plan with its own options.
  RunOptions options = plan.options;
  options.write_targets = false;
  options.history_folder.clear();  // a run that writes nothing keeps no history
  Forecast forecast;
  // Taken from the plan, so it is the number chosen even when the run ends early.
  forecast.targets = static_cast<int>(plan.targets.size());
  ForecastTally tally(progress, should_stop, forecast);
  ReportText text(forecast);
  RunReport report(true, options, text, &tally);
  forecast.end = RunAssignment(plan.templates, plan.targets, options, report);
  forecast.counts = report.counts();
  return forecast;
}

}  // namespace quillmere
