// What a module does in its patch, read from the cables (doc/roles.md): an envelope shapes
// the loudness (amp), sweeps the main filter (filter), bends an oscillator's pitch (pitch) or
// anything else (mod); a filter is the main one of the audio path or a side one. Other
// types have no role.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "patch.h"

namespace quillmere {

class CableGraph;

enum class ModuleRole : std::uint8_t { kNone, kAmp, kFilter, kPitch, kMod, kMain, kSide };

struct ModuleRoles {
  ModuleRole at[kSections][kModules] = {};
};

// The role of every module of `patch`, from `graph`, read over the same patch with the
// settings of its switches. A module
// that no cable reaches takes its role from its name, as a hand-made template's modules do.
ModuleRoles FindRoles(const Patch& patch, const CableGraph& graph);
// The same from the file's bytes, over the module types `patch` has read from them.
ModuleRoles ReadRoles(const Patch& patch, std::string_view file_bytes);

// A target's roles, read from its cables the first time a pairing asks for one: a target
// whose modules all pair by name never needs them.
class TargetRoles {
 public:
  // Read from `file_bytes` over the modules of `patch`, which must both outlive this.
  TargetRoles(const Patch& patch, std::string_view file_bytes)
      : patch_(&patch), file_bytes_(file_bytes) {}
  // Known already.
  explicit TargetRoles(const ModuleRoles& roles) : roles_(roles), read_(true) {}

  ModuleRole Of(int section, int index) const {
    if (!read_) {
      roles_ = ReadRoles(*patch_, file_bytes_);
      read_ = true;
    }
    return roles_.at[section][index];
  }

 private:
  const Patch* patch_ = nullptr;
  std::string_view file_bytes_;
  mutable ModuleRoles roles_;
  mutable bool read_ = false;
};

// The role of an envelope or filter that no cable reaches, from its name (any case): amp,
// vca, volume or loud an amp envelope; filter, vcf or cutoff a filter envelope; pitch or vco
// a pitch envelope; otherwise none. Such a filter is the main one.
ModuleRole RoleByName(std::uint16_t type, std::string_view name);

// The role in a player's words: "amp envelope", "main filter"; empty for kNone. The window
// translates them as the parts of a reason (translatable.h).
std::string RoleWords(ModuleRole role);

}  // namespace quillmere
