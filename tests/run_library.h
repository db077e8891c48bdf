// A template and targets that a run rewrites, all in one scratch folder, for the tests that
// try what a rewrite keeps and refuses on the real file system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "error_log.h"
#include "file_system.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {

struct Library {
  Library() { WriteBytes(folder.File("template.pch"), ReadBytes(kCliData + "template_a.pch")); }

  // A new target of the original's bytes.
  std::string Target(const std::string& name) {
    const std::string path = folder.File(name);
    WriteBytes(path, original);
    return path;
  }

  std::vector<std::string> ThreeTargets() {
    return {Target("one.pch"), Target("two.pch"), Target("three.pch")};
  }

  // The run of the template over `targets`, its outcomes as RunLog words them.
  std::vector<std::string> Run(const std::vector<std::string>& targets,
                               FileSystem* file_system = nullptr,
                               std::size_t batch_targets = RunOptions().batch_targets,
                               bool write_targets = true) {
    RunOptions options;
    options.file_system = file_system;
    options.batch_targets = batch_targets;
    options.write_targets = write_targets;
    RunLog log;
    RunAssignment({folder.File("template.pch")}, targets, options, log);
    return log.Outcomes();
  }

  inline static const std::string kCliData = QUILLMERE_TEST_DATA "/cli/";
  ScratchFolder folder;
  const std::string original = ReadBytes(kCliData + "target.pch");
};

}  // namespace quillmere
