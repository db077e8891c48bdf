// What the map says a template would reach is what a run that writes nothing lands: for each
// number the templates give, the patches where the dry run of assign puts it on a place,
// by every match rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_system.h"
#include "library_map.h"
#include "module_roles.h"
#include "patch.h"
#include "prepared_template.h"
#include "run.h"
#include "template_coverage.h"
#include "transfer_trace.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

const std::string kRoles = QUILLMERE_TEST_DATA "/map/roles/";

// A number of one kind: a knob (true) or a controller, and its value.
using Number = std::pair<bool, std::uint16_t>;

std::uint16_t NumberAt(const Patch& patch, bool knob, int place) {
  if (place >= kModulePlaces) {
    return (knob ? patch.KnobSection2 : patch.CtrlSection2)[place - kModulePlaces];
  }
  const std::uint16_t* map = knob ? &patch.KnobMap[0][0][0] : &patch.CtrlMap[0][0][0];
  return map[place];
}

// The numbers each target holds, after the dry run, at the places a template gave.
class LandedLog : public RunObserver {
 public:
  void Progress(int /*done*/, int /*total*/) override {}
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void WriteError(const std::string& /*path*/, const std::string& /*reason*/) override {}
  void NumbersGiven(const std::string& path, const Patch& target,
                    const TransferTrace& trace) override {
    std::set<Number>& numbers = landed[path];
    for (int place = 0; place < kMapPlaces; ++place) {
      const auto at = static_cast<std::size_t>(place);
      if (trace.given_knobs[at]) numbers.insert({true, NumberAt(target, true, place)});
      if (trace.given_ctrl[at]) numbers.insert({false, NumberAt(target, false, place)});
    }
  }

  void PairedByType(const std::string& /*path*/, const Patch& /*target*/,
                    const std::vector<TypePair>& pairs) override {
    for (const TypePair& pair : pairs) by_role += pair.role != ModuleRole::kNone ? 1 : 0;
  }

  std::map<std::string, std::set<Number>> landed;
  int by_role = 0;  // pairs made by role
};

struct RuleCase {
  const char* name;
  MatchRule rule;
  bool remove_old;
};

const RuleCase kRules[] = {
    {"by names", MatchRule::kNames, false},
    {"then by types", MatchRule::kNamesThenTypes, false},
    {"then by roles", MatchRule::kNamesThenRoles, false},
    {"then by roles, own removed", MatchRule::kNamesThenRoles, true},
};

// The patches each number misses, by the dry run and by the map; the map's lands in total,
// and the pairs the dry run made by role.
struct Reach {
  std::map<Number, std::vector<std::string>> run_missed;
  std::map<Number, std::vector<std::string>> map_missed;
  std::size_t map_lands = 0;
  int pairs_by_role = 0;
};

Reach ReachOf(const std::vector<std::string>& templates, const std::vector<std::string>& targets,
              const RuleCase& c) {
  RunOptions options;
  options.assign_mode = AssignMode::kBoth;
  options.remove_old = c.remove_old;
  options.match_rule = c.rule;
  options.write_targets = false;
  LandedLog log;
  EXPECT_EQ(RunEnd::kFinished, RunAssignment(templates, targets, options, log));

  std::vector<std::string> failed;
  TemplateCoverage coverage(ReadTemplates(SystemFileSystem(), templates, &failed), c.rule);
  EXPECT_TRUE(failed.empty());
  LibraryMapObserver quiet;
  LibraryMap library;
  MapLibrary(targets, SystemFileSystem(), &coverage, quiet, &library);
  EXPECT_EQ(log.landed.size(), library.map.patch_count());

  Reach reach;
  reach.pairs_by_role = log.by_role;
  for (const TemplateCoverage::Given& given : coverage.given()) {
    const Number number = {given.number.kind == AssignmentKind::kKnob, given.number.value};
    reach.map_lands += given.lands;
    EXPECT_EQ(library.map.patch_count(), given.lands + given.missed.size());
    for (const std::uint32_t patch : given.missed) {
      reach.map_missed[number].push_back(library.map.path(patch));
    }
    for (std::uint32_t patch = 0; patch < library.map.patch_count(); ++patch) {
      const std::string& path = library.map.path(patch);
      if (log.landed[path].count(number) == 0) reach.run_missed[number].push_back(path);
    }
  }
  return reach;
}

std::vector<std::string> FixtureLibrary() {
  std::vector<std::string> files;
  for (const char* name : {"a.pch", "b.pch", "c.pch", "d.pch"}) {
    files.push_back(kRoles + "library/" + name);
  }
  return files;
}

// The template's amp and filter envelopes against patches with both, only a filter
// envelope, only an amp envelope, and none: by type the lone filter envelope takes the amp
// envelope's number, by role the filter envelope's.
TEST(CoverageAgreementTest, TheFixtureLibrarysCoverageIsWhatTheDryRunLands) {
  std::size_t by_types = 0;
  std::size_t by_roles = 0;
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    const Reach reach = ReachOf({kRoles + "template.pch"}, FixtureLibrary(), c);
    EXPECT_EQ(reach.run_missed, reach.map_missed);
    // a.pch's two envelopes, b.pch's and c.pch's.
    EXPECT_EQ(c.rule == MatchRule::kNamesThenRoles ? 4 : 0, reach.pairs_by_role);
    if (c.rule == MatchRule::kNamesThenTypes) by_types = reach.map_lands;
    if (c.rule == MatchRule::kNamesThenRoles) by_roles = reach.map_lands;
    if (c.rule != MatchRule::kNamesThenRoles) continue;
    // The amp envelope's CC 21 misses the patch whose one envelope sweeps the filter.
    EXPECT_EQ((std::vector<std::string>{kRoles + "library/b.pch", kRoles + "library/d.pch"}),
              reach.map_missed.at({false, 21}));
  }
  // Both rules land four numbers: a.pch's two, and one each in b.pch and c.pch.
  EXPECT_EQ(4u, by_types);
  EXPECT_EQ(4u, by_roles);
}

TEST(CoverageAgreementTest, TheRealPatchesCoverageIsWhatTheDryRunLands) {
  if (!fs::is_directory(QUILLMERE_REAL_CORPUS)) GTEST_SKIP() << "no real patch corpus";
  std::vector<std::string> real;
  for (const auto& entry : fs::directory_iterator(QUILLMERE_REAL_CORPUS)) {
    if (entry.path().extension() == ".pch" && IsValidPatch(entry.path().string())) {
      real.push_back(entry.path().string());
    }
  }
  if (real.size() < 2) GTEST_SKIP() << "too few real patches";
  std::map<MatchRule, std::size_t> lands;
  int pairs_by_role = 0;
  // Each real patch the template of a library of the others.
  for (const std::string& source : real) {
    std::vector<std::string> others;
    for (const std::string& path : real) {
      if (path != source) others.push_back(path);
    }
    for (const RuleCase& c : kRules) {
      SCOPED_TRACE(fs::path(source).filename().string() + ", " + c.name);
      const Reach reach = ReachOf({source}, others, c);
      EXPECT_EQ(reach.run_missed, reach.map_missed);
      lands[c.rule] += reach.map_lands;
      pairs_by_role += reach.pairs_by_role;
    }
  }
  // Not an agreement on nothing: numbers land, and modules pair by role.
  EXPECT_GT(lands[MatchRule::kNames], 0u);
  EXPECT_GT(lands[MatchRule::kNamesThenRoles], lands[MatchRule::kNames]);
  EXPECT_GT(pairs_by_role, 0);
}

}  // namespace
}  // namespace quillmere
