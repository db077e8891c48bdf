#include "forecast.h"

#include <memory>
#include <utility>

#include "change_report.h"
#include "file_system.h"
#include "forecast_counts.h"
#include "patch.h"

namespace quillmere {
namespace {

// Read as the run reads a template; one that is not valid gives no module.
TemplateModules ReadTemplateModules(const std::vector<std::string>& templates) {
  TemplateModules modules;
  for (const std::string& path : templates) {
    std::string bytes;
    if (SystemFileSystem().ReadFile(path, &bytes, nullptr, nullptr) != ReadResult::kRead ||
        !IsValidPatchText(bytes)) {
      continue;
    }
    auto record = std::make_unique<Patch>();
    record->ReadModulesText(bytes);
    modules.Add(*record);
  }
  return modules;
}

// Counts what RunReport leaves to others, shows only the progress, and no box.
class ForecastTally : public RunObserver {
 public:
  ForecastTally(TemplateModules modules, const std::function<void(int, int)>& progress,
                const std::function<bool()>& should_stop, Forecast& forecast)
      : modules_(std::move(modules)),
        progress_(progress),
        should_stop_(should_stop),
        forecast_(forecast) {}

  void Progress(int done, int total) override {
    if (progress_) progress_(done, total);
  }
  // The templates are all loaded before the run starts on the targets.
  void StatusText(const std::string& text) override {
    if (text == kAssigningText) at_targets_ = true;
  }
  void ReadError(const std::string& path, const std::string& reason) override {
    (at_targets_ ? forecast_.invalid_targets : forecast_.invalid_templates)
        .push_back({path, reason});
  }
  void WriteError(const std::string& /*path*/, const std::string& /*reason*/) override {
    dropped_ = 0;
  }
  // A target that a pair by type gives a template's assignments shares that module.
  void PairedByType(const std::string& /*path*/, const Patch& /*target*/,
                    const std::vector<TypePair>& /*pairs*/) override {
    paired_ = true;
  }
  void Merged(const std::string& /*path*/, const Patch& target,
              std::string_view file_bytes) override {
    if (!paired_ && !modules_.SharedWith(target)) ++forecast_.sharing_no_module;
    paired_ = false;
    ChangeReport report;
    dropped_ = BuildChangeReport(file_bytes, target, &report) ? OwnAssignmentsDropped(report) : 0;
  }
  void Rewritten(const std::string& path, const BackupPlan& /*backup*/) override {
    forecast_.would_rewrite.insert(path);
    forecast_.own_assignments_dropped += dropped_;
    dropped_ = 0;
  }
  void Unchanged(const std::string& /*path*/) override { dropped_ = 0; }
  bool ShouldStop() override { return should_stop_ && should_stop_(); }

 private:
  const TemplateModules modules_;
  const std::function<void(int, int)>& progress_;
  const std::function<bool()>& should_stop_;
  Forecast& forecast_;
  bool at_targets_ = false;
  bool paired_ = false;  // the target about to be merged
  int dropped_ = 0;  // the merged target's, until its outcome is known
};

// The report's text alone: a forecast shows no table, so it keeps no rows.
class ReportText : public ReportSink {
 public:
  explicit ReportText(std::string& text) : text_(text) {}
  void Add(const ReportPiece& piece) override { text_ += piece.changes + piece.failure; }

 private:
  std::string& text_;
};

}  // namespace

Forecast MakeForecast(const RunPlan& plan, const std::function<void(int, int)>& progress,
                      const std::function<bool()>& should_stop) {
  RunOptions options = plan.options;
  options.write_targets = false;
  options.history_folder.clear();  // a run that writes nothing keeps no history
  Forecast forecast;
  forecast.targets = static_cast<int>(plan.targets.size());
  ForecastTally tally(ReadTemplateModules(plan.templates), progress, should_stop, forecast);
  ReportText text(forecast.report);
  RunReport report(true, options, text, &tally);
  forecast.end = RunAssignment(plan.templates, plan.targets, options, report);
  forecast.counts = report.counts();
  return forecast;
}

}  // namespace quillmere
