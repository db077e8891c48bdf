// A library of targets with a history folder of its own, for the tests of the undo history:
// runs of one template over it, undos and the runs the history lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_log.h"
#include "file_system.h"
#include "history.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {

class HistoryFixture : public testing::Test {
 protected:
  static inline const std::string kData = QUILLMERE_TEST_DATA "/cli/";

  // A new target of that name, a copy of the fixtures' target.
  std::string Target(const std::string& name) {
    const std::string path = folder_.File(name);
    WriteBytes(path, ReadBytes(kData + "target.pch"));
    return path;
  }

  // Runs `fixture` over `targets` with `file_system`; returns the run's outcomes.
  std::vector<std::string> Run(const std::vector<std::string>& targets,
                               const char* fixture = "template_a.pch",
                               FileSystem* file_system = nullptr, HistoryLimits limits = {},
                               std::size_t batch_targets = 256) {
    RunOptions options;
    options.assign_mode = AssignMode::kBoth;
    options.history_folder = history_;
    options.history_limits = limits;
    options.file_system = file_system;
    options.batch_targets = batch_targets;
    RunLog log;
    RunAssignment({kData + fixture}, targets, options, log);
    return log.Outcomes();
  }

  UndoReport Undo(const std::string& run = "", bool force = false,
                  FileSystem* file_system = nullptr) {
    return UndoRun(file_system != nullptr ? *file_system : SystemFileSystem(), history_, run,
                   force);
  }

  std::vector<std::string> RunNames() const {
    std::vector<std::string> names;
    for (const HistoryRun& run : ListHistory(history_)) names.push_back(run.name);
    return names;
  }

  ScratchFolder folder_;
  const std::string history_ = folder_.File("history");
};

}  // namespace quillmere
