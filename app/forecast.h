// A run made first without writing, so the window can say what rewriting would do before
// anything is rewritten.
#pragma once

#include <QString>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "run.h"
#include "run_report.h"

namespace quillmere {

// The files and options of one run: the forecast and the rewrite after it take the same.
struct RunPlan {
  std::vector<std::string> templates;
  std::vector<std::string> targets;
  RunOptions options;
  // Targets the forecast found not valid: the rewrite shows no box for them, only a count.
  std::set<std::string> known_invalid;
  // The folder a folder run took its targets from, which the forecast names; else empty.
  QString folder;
};

// A pair the forecast made by role or type, and the target's modules of the pair's type,
// at any of which the player may point it instead (PairChoice).
struct ForecastPair {
  std::string target;  // the path as the run took it
  TypePair pair;
  // As the report names them: "ENV1", or "poly module 3" for a module without a name.
  std::string template_module;
  struct Module {
    int section;
    int index;
    std::string words;
  };
  std::vector<Module> modules;  // in the target's record order
};

// A file the run could not take, and why (empty when its content is not a patch).
struct FailedFile {
  std::string path;
  std::string reason;
};

struct Forecast {
  int targets = 0;
  // kTemplateNotValid: the templates named in invalid_templates stopped the run, and
  // nothing else was counted.
  RunEnd end = RunEnd::kFinished;
  std::vector<FailedFile> invalid_templates;
  // The targets that are not valid patches or cannot be read, in the run's order.
  std::vector<FailedFile> invalid_targets;
  // The targets it would rewrite.
  std::set<std::string> would_rewrite;
  RunCounts counts;
  // Every pair made by role or type, in the run's order.
  std::vector<ForecastPair> pairs;
  // The dry run's report, in the words of quillmere-cli assign --dry-run --verbose, and
  // its rows, which show a target before and after without a second run.
  std::string report;
  std::vector<ChangeRow> rows;
};

// Runs `plan` without writing anything; `progress` is told each step, nothing else is shown.
// `should_stop` is asked between two targets; true ends the forecast there (end kStopped).
Forecast MakeForecast(const RunPlan& plan, const std::function<void(int, int)>& progress,
                      const std::function<bool()>& should_stop = {});

}  // namespace quillmere
