// What a run that writes nothing counts is what the run that writes then does: every count
// of the forecast and of quillmere-cli assign --dry-run, against the files as rewritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "change_report.h"
#include "patch.h"
#include "patch_files.h"
#include "run.h"
#include "run_report.h"
#include "scratch_folder.h"
#include "transfer_trace.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = QUILLMERE_TEST_DATA "/forecast/";

// A map's numbers by the trace's place numbers.
using Numbers = std::vector<std::uint16_t>;

Numbers NumbersOf(const Patch& patch, bool knob) {
  Numbers numbers(kMapPlaces, NotSet);
  for (int section = 0; section < kSections; ++section) {
    for (int module = 0; module < kModules; ++module) {
      for (int parameter = 0; parameter < kParameters; ++parameter) {
        numbers[static_cast<std::size_t>(PlaceOf(section, module, parameter))] =
            (knob ? patch.KnobMap : patch.CtrlMap)[section][module][parameter];
      }
    }
  }
  for (int slot = 0; slot < kSection2Slots; ++slot) {
    numbers[static_cast<std::size_t>(Section2PlaceOf(slot))] =
        (knob ? patch.KnobSection2 : patch.CtrlSection2)[slot];
  }
  return numbers;
}

struct Maps {
  Numbers knobs;
  Numbers ctrl;
};

Maps MapsOfBytes(const std::string& bytes) {
  auto patch = std::make_unique<Patch>();
  ReadWholePatch(bytes, patch.get());
  return {NumbersOf(*patch, true), NumbersOf(*patch, false)};
}

// A change as (knob, trace place, old number, new number), in the report's order.
using Change = std::tuple<bool, int, std::uint16_t, std::uint16_t>;

std::vector<Change> ChangesOf(const ChangeReport& report) {
  std::vector<Change> changes;
  for (const AssignmentChange& change : report.changes) {
    const AssignmentPlace& at = change.place;
    changes.emplace_back(change.kind == AssignmentKind::kKnob,
                         at.section == kSection2 ? Section2PlaceOf(at.parameter)
                                                 : PlaceOf(at.section, at.module, at.parameter),
                         change.old_value, change.new_value);
  }
  return changes;
}

// What the run that writes gave each target it merged and did not fail to write.
class GivenLog : public RunObserver {
 public:
  struct Given {
    TransferTrace trace;
    Maps merged;
    std::vector<Change> changes;  // as the run handed them on
  };

  void Progress(int /*done*/, int /*total*/) override {}
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void WriteError(const std::string& path, const std::string& /*reason*/) override {
    targets.erase(path);
  }
  void NumbersGiven(const std::string& path, const Patch& /*target*/,
                    const TransferTrace& trace) override {
    targets[path].trace = trace;
  }
  void Merged(const std::string& path, const Patch& target, std::string_view /*file_bytes*/,
              const ChangeReport* changes) override {
    targets[path].merged = {NumbersOf(target, true), NumbersOf(target, false)};
    if (changes != nullptr) targets[path].changes = ChangesOf(*changes);
  }

  std::map<std::string, Given> targets;
};

// The counts read off the files themselves, before and after the run.
RunCounts WhatTheFilesShow(const std::map<std::string, std::string>& before, const GivenLog& log) {
  RunCounts shown;
  for (const auto& [path, old_bytes] : before) {
    const auto found = log.targets.find(path);
    if (found == log.targets.end()) continue;  // not valid, or not written
    const GivenLog::Given& given = found->second;
    const std::string new_bytes = ReadBytes(path);
    (new_bytes == old_bytes ? shown.unchanged : shown.rewritten) += 1;
    const Maps old_maps = MapsOfBytes(old_bytes);
    const Maps new_maps = MapsOfBytes(new_bytes);
    // The changes the report was given are those of the file as written.
    std::vector<Change> written;
    for (const bool knob : {true, false}) {
      for (std::size_t place = 0; place < kMapPlaces; ++place) {
        const std::uint16_t old_number = (knob ? old_maps.knobs : old_maps.ctrl)[place];
        const std::uint16_t new_number = (knob ? new_maps.knobs : new_maps.ctrl)[place];
        if (old_number != new_number) {
          written.emplace_back(knob, static_cast<int>(place), old_number, new_number);
        }
      }
    }
    EXPECT_EQ(written, given.changes) << path;
    bool changed = false;
    bool only_morphs = true;
    for (std::size_t place = 0; place < kMapPlaces; ++place) {
      bool has_number = false;
      for (const bool knob : {true, false}) {
        const std::uint16_t old_number = (knob ? old_maps.knobs : old_maps.ctrl)[place];
        const std::uint16_t new_number = (knob ? new_maps.knobs : new_maps.ctrl)[place];
        has_number = has_number || new_number != NotSet;
        if (old_number != new_number) {
          changed = true;
          only_morphs = only_morphs && place >= static_cast<std::size_t>(kModulePlaces);
          if (old_number != NotSet) ++shown.own_dropped;
        }
        const bool gave = (knob ? given.trace.given_knobs : given.trace.given_ctrl)[place];
        if (gave && new_number != (knob ? given.merged.knobs : given.merged.ctrl)[place]) {
          ++shown.not_landing;
        }
      }
      const bool addressed = given.trace.given_knobs[place] || given.trace.given_ctrl[place];
      if (addressed && !has_number) ++shown.without_number;
    }
    shown.morph_only += changed && only_morphs ? 1 : 0;
  }
  return shown;
}

std::map<std::string, std::string> Contents(const std::vector<std::string>& files) {
  std::map<std::string, std::string> contents;
  for (const std::string& file : files) contents[file] = ReadBytes(file);
  return contents;
}

struct Agreement {
  RunCounts foreseen;  // by the run that writes nothing
  RunCounts done;      // by the run that writes, as its report counts
  RunCounts shown;     // by the files
};

// The dry run over the files below `library`, then the run that writes.
Agreement RunTwice(const std::string& template_path, const std::string& library,
                   RunOptions options) {
  const std::vector<std::string> targets = FindTargetsBelow(library, {template_path}).files;
  const std::map<std::string, std::string> before = Contents(targets);
  Agreement agreement;
  options.write_targets = false;
  GivenLog unused;
  RunReport dry(unused, options);
  EXPECT_EQ(RunEnd::kFinished, RunAssignment({template_path}, targets, options, dry));
  agreement.foreseen = dry.counts();
  EXPECT_EQ(before, Contents(targets));
  options.write_targets = true;
  GivenLog given;
  RunReport real(given, options);
  EXPECT_EQ(RunEnd::kFinished, RunAssignment({template_path}, targets, options, real));
  agreement.done = real.counts();
  agreement.shown = WhatTheFilesShow(before, given);
  return agreement;
}

// Every count the forecast gives, the same in the three.
void ExpectAgreement(const Agreement& a) {
  const RunCounts& f = a.foreseen;
  for (const RunCounts* other : {&a.done, &a.shown}) {
    SCOPED_TRACE(other == &a.done ? "as the run counts" : "as the files show");
    EXPECT_EQ(f.rewritten, other->rewritten);
    EXPECT_EQ(f.unchanged, other->unchanged);
    EXPECT_EQ(f.own_dropped, other->own_dropped);
    EXPECT_EQ(f.not_landing, other->not_landing);
    EXPECT_EQ(f.without_number, other->without_number);
    EXPECT_EQ(f.morph_only, other->morph_only);
  }
  // What the files alone cannot show.
  EXPECT_EQ(f.not_valid, a.done.not_valid);
  EXPECT_EQ(f.not_written, a.done.not_written);
  EXPECT_EQ(f.sharing_no_module, a.done.sharing_no_module);
  EXPECT_EQ(f.own_taken, a.done.own_taken);
}

struct OptionsCase {
  const char* name;
  bool remove_old;
  MatchRule rule;
};

const OptionsCase kOptions[] = {
    {"own kept, by names", false, MatchRule::kNames},
    {"own kept, then by types", false, MatchRule::kNamesThenTypes},
    {"own removed, by names", true, MatchRule::kNames},
};

RunOptions OptionsOf(const OptionsCase& c) {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = c.remove_old;
  options.match_rule = c.rule;
  return options;
}

// A copy of the fixture library, written into by the run.
class FixtureLibrary {
 public:
  FixtureLibrary() {
    fs::copy(kFixtures + "library", library(), fs::copy_options::recursive);
    fs::copy_file(kFixtures + "template.pch", template_path());
  }
  std::string library() const { return folder_.File("library"); }
  std::string template_path() const { return folder_.File("template.pch"); }

 private:
  ScratchFolder folder_;
};

// A number that gives way, template numbers that do not land, a parameter left with none, a
// target whose only change is its morph, one that shares no module, one unchanged.
TEST(ForecastAgreementTest, TheFixtureLibrarysCountsAreWhatTheRunDoes) {
  for (const OptionsCase& c : kOptions) {
    SCOPED_TRACE(c.name);
    const FixtureLibrary fixture;
    const Agreement agreement = RunTwice(fixture.template_path(), fixture.library(), OptionsOf(c));
    ExpectAgreement(agreement);
    const RunCounts& counts = agreement.foreseen;
    EXPECT_EQ(3, counts.rewritten);
    EXPECT_EQ(1, counts.unchanged);
    EXPECT_EQ(1, counts.not_valid);
    // The second filter of one name and its resonance's own controller.
    EXPECT_EQ(2, counts.not_landing);
    EXPECT_EQ(c.remove_old ? 2 : 1, counts.without_number);
    // With the old removed, the target whose morph changes loses its own knob too.
    EXPECT_EQ(c.remove_old ? 0 : 1, counts.morph_only);
    if (!c.remove_old) {
      // The mixer's knob 7; with the old removed first, nothing is left to give way.
      EXPECT_EQ(1, counts.own_taken);
      EXPECT_EQ(1, counts.own_dropped);
    }
  }
}

TEST(ForecastAgreementTest, TheRealPatchesCountsAreWhatTheRunDoes) {
  if (!fs::is_directory(QUILLMERE_REAL_CORPUS)) GTEST_SKIP() << "no real patch corpus";
  std::vector<fs::path> real;
  for (const auto& entry : fs::directory_iterator(QUILLMERE_REAL_CORPUS)) {
    if (entry.path().extension() == ".pch") real.push_back(entry.path());
  }
  if (real.size() < 2) GTEST_SKIP() << "too few real patches";
  RunCounts total;
  // Each real patch the template of a library of them all, in two bank folders.
  for (const fs::path& source : real) {
    if (!IsValidPatch(source.string())) continue;
    for (const OptionsCase& c : kOptions) {
      SCOPED_TRACE(source.filename().string() + ", " + c.name);
      const ScratchFolder folder;
      const std::string template_path = folder.File("template.pch");
      fs::copy_file(source, template_path);
      fs::permissions(template_path, fs::perms::owner_read | fs::perms::owner_write);
      for (std::size_t i = 0; i < real.size(); ++i) {
        const fs::path bank = fs::path(folder.File("library")) / (i % 2 == 0 ? "one" : "two");
        fs::create_directories(bank);
        fs::copy_file(real[i], bank / real[i].filename());
        // The shared copies are read-only, which the copy keeps.
        fs::permissions(bank / real[i].filename(), fs::perms::owner_read | fs::perms::owner_write);
      }
      const Agreement agreement = RunTwice(template_path, folder.File("library"), OptionsOf(c));
      ExpectAgreement(agreement);
      total.rewritten += agreement.foreseen.rewritten;
      total.own_dropped += agreement.foreseen.own_dropped;
      total.sharing_no_module += agreement.foreseen.sharing_no_module;
    }
  }
  // Not an agreement on nothing.
  EXPECT_GT(total.rewritten, 0);
  EXPECT_GT(total.own_dropped, 0);
  EXPECT_GT(total.sharing_no_module, 0);
}

}  // namespace
}  // namespace quillmere
