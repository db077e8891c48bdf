#include "module_roles.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "cable_graph.h"
#include "module_ports.h"

namespace quillmere {
namespace {

// Module types by what they are, as module-types.tsv names them.
constexpr std::uint16_t kEnvelopes[] = {20, 23, 46, 52, 84};            // ADSR, Mod, AHD, Multi, AD
constexpr std::uint16_t kFilters[] = {32, 45, 49, 50, 51, 86, 87, 92};  // FilterBank to FilterF
constexpr std::uint16_t kOutputs[] = {3, 4, 5};                         // 4Output, 2Output, 1Output
constexpr std::uint16_t kFourToOneSwitch = 79;  // passes the input its setting selects
constexpr std::uint16_t kOneToFourSwitch = 88;  // passes its input to the output selected

template <std::size_t N>
bool IsOneOf(const std::uint16_t (&types)[N], std::uint16_t type) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool HasAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
    return text.find(word) != std::string_view::npos;
  });
}

// An input that takes the sound through its module, as opposed to one that modulates it.
bool CarriesSound(const Connector& input) {
  if (input.signal != Signal::kAudio) return false;
  const std::string name = Lower(input.name);
  return StartsWith(name, "in") || StartsWith(name, "out") || StartsWith(name, "left") ||
         StartsWith(name, "right") || StartsWith(name, "mixin");
}

// A type that makes sound of its own: an audio output, and no input that takes sound in.
bool MakesSound(std::uint16_t type) {
  bool audio_out = false;
  for (int n = 0; const Connector* output = FindConnector(type, true, n); ++n) {
    audio_out |= output->signal == Signal::kAudio;
  }
  for (int n = 0; const Connector* input = FindConnector(type, false, n); ++n) {
    if (CarriesSound(*input)) return false;
  }
  return audio_out;
}

// One section's modules and the links that carry sound, which the roles are read from.
class Section {
 public:
  Section(const Patch& patch, const CableGraph& graph, int section)
      : patch_(patch), graph_(graph), section_(section) {
    for (const CableGraph::Link& link : graph.links(section)) {
      if (TakesSound(link)) sound_.push_back(link);
    }
    std::vector<std::uint8_t> sources;
    std::vector<std::uint8_t> outputs;
    for (int m = 0; m < kModules; ++m) {
      if (Type(m) == NotSet || !graph.HasCables(section, m)) continue;
      if (MakesSound(Type(m))) sources.push_back(static_cast<std::uint8_t>(m));
      if (IsOneOf(kOutputs, Type(m))) outputs.push_back(static_cast<std::uint8_t>(m));
    }
    bool heard[kModules] = {};
    bool reaches_output[kModules] = {};
    Reach(sources, true, heard);
    Reach(outputs, false, reaches_output);
    for (int m = 0; m < kModules; ++m) on_path_[m] = heard[m] && reaches_output[m];
  }

  std::uint16_t Type(int module) const { return patch_.ModuleType[section_][module]; }

  ModuleRole FilterRole(int filter) const {
    if (!on_path_[filter]) return ModuleRole::kSide;
    bool after[kModules] = {};
    Reach({static_cast<std::uint8_t>(filter)}, true, after);
    for (int m = 0; m < kModules; ++m) {
      if (m != filter && after[m] && on_path_[m] && IsOneOf(kFilters, Type(m))) {
        return ModuleRole::kSide;
      }
    }
    return ModuleRole::kMain;
  }

  // `roles` holds the filters' roles already.
  ModuleRole EnvelopeRole(int envelope, const ModuleRole (&roles)[kModules]) const {
    bool amp = on_path_[envelope];
    bool filter = false;
    bool pitch = false;
    for (const CableGraph::Link& link : graph_.links(section_)) {
      if (link.from != envelope) continue;
      const Connector* input = FindConnector(Type(link.to), false, link.input);
      const std::string name = Lower(input->name);
      amp |= on_path_[link.to] && (name == "amp" || name == "control");
      filter |= roles[link.to] == ModuleRole::kMain && name.find("freq") != std::string::npos;
      pitch |= name.find("pitch") != std::string::npos || StartsWith(name, "fm");
    }
    return amp      ? ModuleRole::kAmp
           : filter ? ModuleRole::kFilter
           : pitch  ? ModuleRole::kPitch
                    : ModuleRole::kMod;
  }

 private:
  // A link that takes sound on: from an audio output into an input that carries it, and
  // through a switch only along the way its setting selects.
  bool TakesSound(const CableGraph::Link& link) const {
    const Connector* output = FindConnector(Type(link.from), true, link.output);
    const Connector* input = FindConnector(Type(link.to), false, link.input);
    if (output->signal != Signal::kAudio || !CarriesSound(*input)) return false;
    if (Type(link.to) == kFourToOneSwitch && link.input != Selected(link.to)) return false;
    return Type(link.from) != kOneToFourSwitch || link.output == Selected(link.from);
  }

  int Selected(int module) const {
    const std::uint16_t setting = graph_.Setting(section_, module);
    return setting == NotSet ? 0 : setting;
  }

  // Marks every module that sound goes to from `starts` (`forward`) or comes from into them.
  void Reach(std::vector<std::uint8_t> starts, bool forward, bool (&reached)[kModules]) const {
    for (const std::uint8_t m : starts) reached[m] = true;
    while (!starts.empty()) {
      const std::uint8_t at = starts.back();
      starts.pop_back();
      for (const CableGraph::Link& link : sound_) {
        const std::uint8_t from = forward ? link.from : link.to;
        const std::uint8_t to = forward ? link.to : link.from;
        if (from != at || reached[to]) continue;
        reached[to] = true;
        starts.push_back(to);
      }
    }
  }

  const Patch& patch_;
  const CableGraph& graph_;
  const int section_;
  std::vector<CableGraph::Link> sound_;
  bool on_path_[kModules] = {};
};

}  // namespace

ModuleRole RoleByName(std::uint16_t type, std::string_view name) {
  if (IsOneOf(kFilters, type)) return ModuleRole::kMain;
  if (!IsOneOf(kEnvelopes, type)) return ModuleRole::kNone;
  const std::string lower = Lower(name);
  if (HasAny(lower, {"amp", "vca", "volume", "loud"})) return ModuleRole::kAmp;
  if (HasAny(lower, {"filter", "vcf", "cutoff"})) return ModuleRole::kFilter;
  if (HasAny(lower, {"pitch", "vco"})) return ModuleRole::kPitch;
  return ModuleRole::kNone;
}

ModuleRoles FindRoles(const Patch& patch, const CableGraph& graph) {
  ModuleRoles roles;
  for (int s = 0; s < kSections; ++s) {
    const Section section(patch, graph, s);
    ModuleRole(&at)[kModules] = roles.at[s];
    for (int m = 0; m < kModules; ++m) {
      const std::uint16_t type = patch.ModuleType[s][m];
      if (type == NotSet) continue;
      if (!graph.HasCables(s, m)) {
        at[m] = RoleByName(type, patch.ModuleName[s][m]);
      } else if (IsOneOf(kFilters, type)) {
        at[m] = section.FilterRole(m);
      }
    }
    for (int m = 0; m < kModules; ++m) {
      const std::uint16_t type = patch.ModuleType[s][m];
      if (type != NotSet && graph.HasCables(s, m) && IsOneOf(kEnvelopes, type)) {
        at[m] = section.EnvelopeRole(m, at);
      }
    }
  }
  return roles;
}

ModuleRoles ReadRoles(const Patch& patch, std::string_view file_bytes) {
  return FindRoles(patch, CableGraph(patch, file_bytes));
}

std::string RoleWords(ModuleRole role) {
  switch (role) {
    case ModuleRole::kNone:
      return {};
    case ModuleRole::kAmp:
      return "amp envelope";
    case ModuleRole::kFilter:
      return "filter envelope";
    case ModuleRole::kPitch:
      return "pitch envelope";
    case ModuleRole::kMod:
      return "mod envelope";
    case ModuleRole::kMain:
      return "main filter";
    case ModuleRole::kSide:
      return "side filter";
  }
  return {};
}

}  // namespace quillmere
