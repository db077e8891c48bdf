// The run reads each file once and parses the bytes in memory. It must write exactly what
// the path-based steps write when each opens the file itself, and report the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "error_log.h"
#include "generated_patch.h"
#include "hostile_patches.h"
#include "patch.h"
#include "run.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

// The run as the steps that open the file by name, one after another.
std::vector<std::string> RunByPath(const std::vector<std::string>& templates,
                                   const std::vector<std::string>& targets,
                                   const RunOptions& options) {
  const bool ctrl = TransfersCtrl(options.assign_mode);
  const bool knobs = TransfersKnobs(options.assign_mode);
  std::vector<std::string> lines;
  std::vector<Patch> records(templates.size());
  for (std::size_t t = 0; t < templates.size(); ++t) {
    if (!IsValidPatch(templates[t])) {
      lines.push_back("read " + templates[t]);
      continue;
    }
    records[t].ReadModules(templates[t]);
    if (ctrl) records[t].ReadCtrlMap(templates[t]);
    if (knobs) records[t].ReadKnobMap(templates[t]);
  }
  for (const std::string& path : targets) {
    if (!IsValidPatch(path)) {
      lines.push_back("read " + path);
      continue;
    }
    auto target = std::make_unique<Patch>();
    target->ReadModules(path);
    if (!options.remove_old || !ctrl) target->ReadCtrlMap(path);
    if (!options.remove_old || !knobs) target->ReadKnobMap(path);
    for (const Patch& source : records) target->AssignFrom(source, ctrl, knobs);
    if (!target->WriteToFile(path)) lines.push_back("write " + path);
  }
  return lines;
}

// Every sort of file at hand: the fixtures, the real patches when present, generated ones
// and hostile ones, with CR bytes where no line ends.
std::vector<std::string> SampleFiles() {
  std::vector<std::string> files;
  for (const char* folder : {QUILLMERE_TEST_DATA, QUILLMERE_REAL_CORPUS}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (entry.path().extension() == ".pch") files.push_back(ReadBytes(entry.path().string()));
    }
  }
  files.push_back(GeneratedPatch(100, 0));
  files.push_back(GeneratedPatch(20, 3));
  std::string stray_cr = GeneratedPatch(30, 2);
  for (std::size_t at = stray_cr.find(' '); at != std::string::npos;
       at = stray_cr.find(' ', at + 50)) {
    stray_cr.insert(at, "\r");
  }
  files.push_back(stray_cr);
  for (const HostilePatch& hostile : HostilePatches()) files.push_back(hostile.bytes);
  return files;
}

TEST(RunSingleReadTest, WritesAndReportsWhatThePathBasedStepsDo) {
  const std::vector<std::string> samples = SampleFiles();
  ASSERT_GT(samples.size(), 10u);
  ScratchFolder folder;
  const auto lay_out = [&](const std::string& side) {
    std::filesystem::create_directory(folder.File(side));
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      paths.push_back(folder.File(side + "/" + std::to_string(i) + ".pch"));
      WriteBytes(paths.back(), samples[i]);
    }
    return paths;
  };
  for (const int mode : {-1, 0, 1, 2}) {
    for (const bool remove_old : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (remove_old ? ", old removed" : ", old kept"));
      RunOptions options;
      options.assign_mode = static_cast<AssignMode>(mode);
      options.remove_old = remove_old;
      // Templates are a few of the targets' own files, so templates that fail count too.
      const std::vector<std::string> by_path = lay_out("by_path");
      const std::vector<std::string> by_run = lay_out("by_run");
      const std::vector<std::string> path_templates = {by_path[0], by_path[3], by_path.back()};
      const std::vector<std::string> run_templates = {by_run[0], by_run[3], by_run.back()};
      std::vector<std::string> expected = RunByPath(path_templates, by_path, options);
      ErrorLog log;
      RunAssignment(run_templates, by_run, options, log);
      for (std::string& line : expected) line.replace(line.find("by_path"), 7, "by_run");
      EXPECT_EQ(expected, log.errors);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(ReadBytes(by_path[i]), ReadBytes(by_run[i])) << "file " << i;
      }
      std::filesystem::remove_all(folder.File("by_path"));
      std::filesystem::remove_all(folder.File("by_run"));
    }
  }
}

}  // namespace
}  // namespace quillmere
