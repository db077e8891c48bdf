// The pairing by role held to roles decided by hand from the cables of ten real patches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "module_roles.h"
#include "patch.h"
#include "prepared_template.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

struct HandRole {
  int section;
  int index;
  ModuleRole role;
};

// Read by hand from each file's cables as it is saved (switches as set); a module left out
// has no role. Where a signal reaches the filter or the pitch only through other modules (a
// mixer, a shaper), the hand says what it does there; the rule follows cables alone.
struct HandPatch {
  const char* file;
  std::vector<HandRole> roles;
};

const ModuleRole kAmp = ModuleRole::kAmp;
const ModuleRole kFilter = ModuleRole::kFilter;
const ModuleRole kPitch = ModuleRole::kPitch;
const ModuleRole kMod = ModuleRole::kMod;
const ModuleRole kMain = ModuleRole::kMain;
const ModuleRole kSide = ModuleRole::kSide;

const HandPatch kHandPatches[] = {
    // ADSR and AD both take the VCF's sound into the amp mixer; the ADSR reaches the VCF only
    // through the "VCF control" mixer.
    {"aolney_nord-modular-book_Arp2600Basic.pch", {{1, 24, kMain}, {1, 31, kAmp}, {1, 32, kAmp}}},
    // EG-VCO reaches the pitch only through switches set to other inputs.
    {"aolney_nord-modular-book_CS40M.pch",
     {{1, 6, kMain}, {1, 9, kAmp}, {1, 13, kFilter}, {1, 14, kMod}}},
    // The common area's high-pass filters are not what its switch passes.
    {"aolney_nord-modular-book_Juno-106_20A.pch",
     {{1, 2, kAmp}, {1, 13, kMain}, {0, 4, kSide}, {0, 5, kSide}}},
    // The HPF comes before the VCF.
    {"aolney_nord-modular-book_Juno6.pch", {{1, 8, kSide}, {1, 11, kAmp}, {1, 14, kMain}}},
    // Two voices side by side, each a filter and an envelope to one side of the output.
    {"wesen_nmedit_Bahia.pch", {{1, 2, kAmp}, {1, 6, kMain}, {1, 9, kMain}, {1, 12, kAmp}}},
    {"wesen_nmedit_D-Latch.pch", {}},
    // Every module once, with no cables: nothing does anything.
    {"wesen_nmedit_all.pch", {}},
    // Two envelopes in series on the sound; the accent envelope sweeps the filter through
    // the accent mixers, the AD envelope the slide of the pitch through its shaper.
    {"wesen_nmedit_future303.pch",
     {{1, 25, kAmp}, {1, 48, kMain}, {1, 57, kPitch}, {1, 84, kFilter}, {1, 88, kAmp}}},
    {"wesen_nmedit_patch.pch", {{1, 7, kAmp}}},
    {"wesen_nmedit_progger.pch", {{1, 45, kAmp}, {1, 103, kAmp}}},
};

ModuleRole HandRoleOf(const HandPatch& patch, int section, int index) {
  for (const HandRole& role : patch.roles) {
    if (role.section == section && role.index == index) return role.role;
  }
  return ModuleRole::kNone;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A hand-made template, no cables: an amp and a filter envelope of each envelope type the
// real patches use (the amp one first or last), and a main filter of three types, named as
// no real module is.
constexpr std::uint16_t kEnvelopeTypes[] = {20, 84, 23};  // ADSR-Env, AD-Env, Mod-Env
constexpr std::uint16_t kFilterTypes[] = {51, 92, 50};    // FilterE, FilterF, FilterC

std::string TemplateText(bool amp_first) {
  std::string modules;
  std::string names;
  std::string knobs;
  int index = 1;
  const auto add = [&](std::uint16_t type, const std::string& name) {
    modules += std::to_string(index) + " " + std::to_string(type) + " 0 0\r\n";
    names += std::to_string(index) + " " + name + "\r\n";
    knobs += "1 " + std::to_string(index) + " 0 " + std::to_string(index % 18) + "\r\n";
    ++index;
  };
  for (const std::uint16_t type : kEnvelopeTypes) {
    add(type, amp_first ? "Loudness shape" : "Cutoff sweep");
    add(type, amp_first ? "Cutoff sweep" : "Loudness shape");
  }
  for (const std::uint16_t type : kFilterTypes) add(type, "Tone");
  return "[Header]\r\nVersion=Nord Modular patch 3.0\r\n[/Header]\r\n[ModuleDump]\r\n1\r\n" +
         modules + "[/ModuleDump]\r\n[KnobMapDump]\r\n" + knobs +
         "[/KnobMapDump]\r\n[NameDump]\r\n1\r\n" + names + "[/NameDump]\r\n";
}

struct Share {
  int landed = 0;
  int chances = 0;
  double percent() const { return chances == 0 ? 0 : 100.0 * landed / chances; }
};

// For each template module of a type and role that the target has by hand: whether the
// pair made lands on a target module with that role.
void Count(const PreparedTemplate& source, const HandPatch& hand, const Patch& target,
           const std::vector<TypePair>& pairs, Share* share) {
  for (std::size_t n = 0; n < source.slot_count(); ++n) {
    const PreparedTemplate::Slot& slot = source.slot(n);
    bool chance = false;
    for (const HandRole& role : hand.roles) {
      chance |= role.role == slot.role && target.ModuleType[role.section][role.index] == slot.type;
    }
    if (!chance) continue;
    ++share->chances;
    for (const TypePair& pair : pairs) {
      if (pair.template_section == slot.section && pair.template_index == slot.index &&
          HandRoleOf(hand, pair.target_section, pair.target_index) == slot.role) {
        ++share->landed;
      }
    }
  }
}

TEST(ModuleRolesCorpusTest, PairsByRoleLandWhereTheHandSays) {
  if (!fs::is_directory(QUILLMERE_REAL_CORPUS)) GTEST_SKIP() << "no real patch corpus";
  Share by_type;
  Share by_role;
  int agreeing = 0;
  int decided = 0;
  for (const HandPatch& hand : kHandPatches) {
    SCOPED_TRACE(hand.file);
    const fs::path path = fs::path(QUILLMERE_REAL_CORPUS) / hand.file;
    if (!fs::exists(path)) GTEST_SKIP() << hand.file << " absent";
    const std::string bytes = FileBytes(path);
    Patch target;
    target.ReadPatchText(bytes, true, true);
    const ModuleRoles roles = ReadRoles(target, bytes);
    for (const HandRole& role : hand.roles) {
      ++decided;
      agreeing += roles.at[role.section][role.index] == role.role ? 1 : 0;
    }
    for (const bool amp_first : {true, false}) {
      const std::string template_text = TemplateText(amp_first);
      Patch template_record;
      template_record.ReadPatchText(template_text, false, true);
      const ModuleRoles template_roles = ReadRoles(template_record, template_text);
      const PreparedTemplate source(template_record, &template_roles);
      for (const MatchRule rule : {MatchRule::kNamesThenTypes, MatchRule::kNamesThenRoles}) {
        std::vector<TypePair> pairs;
        const TargetRoles target_roles(roles);
        target.AssignFrom(source, 1, 1, rule, &pairs, nullptr, &target_roles);
        Count(source, hand, target, pairs,
              rule == MatchRule::kNamesThenTypes ? &by_type : &by_role);
      }
    }
  }
  std::cout << "by type " << by_type.landed << " of " << by_type.chances << " ("
            << by_type.percent() << " %), by role " << by_role.landed << " of " << by_role.chances
            << " (" << by_role.percent() << " %); the rule gives " << agreeing << " of " << decided
            << " hand-decided roles" << std::endl;
  EXPECT_GE(by_role.percent(), 95.0);
}

}  // namespace
}  // namespace quillmere
