#include "module_roles.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "cable_graph.h"
#include "module_ports.h"
#include "translatable.h"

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

// What an input does, as far as the roles go.
enum InputUse : std::uint8_t {
  kTakesSound = 1,  // takes the sound through its module, as opposed to modulating it
  kLevel = 2,       // sets the level of what passes: an envelope's amp, a gain control's
  kFrequency = 4,   // a filter's frequency
  kPitch = 8,       // an oscillator's pitch or FM
};

constexpr int kMaxConnectors = 16;  // on either side, more than any type has

// Each type's connectors as the roles read them, found from the table once.
struct TypeFacts {
  std::uint8_t input_use[kMaxConnectors] = {};
  bool audio_output[kMaxConnectors] = {};
  bool makes_sound = false;  // an audio output, and no input that takes sound in
};

TypeFacts FactsOf(std::uint16_t type) {
  TypeFacts facts;
  bool takes_sound = false;
  for (int n = 0; n < kMaxConnectors; ++n) {
    if (const Connector* output = FindConnector(type, true, n)) {
      facts.audio_output[n] = output->signal == Signal::kAudio;
      facts.makes_sound |= facts.audio_output[n];
    }
    const Connector* input = FindConnector(type, false, n);
    if (input == nullptr) continue;
    const std::string name = Lower(input->name);
    std::uint8_t use = 0;
    if (input->signal == Signal::kAudio &&
        (StartsWith(name, "in") || StartsWith(name, "out") || StartsWith(name, "left") ||
         StartsWith(name, "right") || StartsWith(name, "mixin"))) {
      use |= kTakesSound;
    }
    if (name == "amp" || name == "control") use |= kLevel;
    if (name.find("freq") != std::string::npos) use |= kFrequency;
    if (name.find("pitch") != std::string::npos || StartsWith(name, "fm")) use |= kPitch;
    facts.input_use[n] = use;
    takes_sound |= (use & kTakesSound) != 0;
  }
  facts.makes_sound &= !takes_sound;
  return facts;
}

const TypeFacts& Facts(std::uint16_t type) {
  static const std::vector<TypeFacts> kFacts = [] {
    std::vector<TypeFacts> facts;
    for (int t = 0; t < 256; ++t) facts.push_back(FactsOf(static_cast<std::uint16_t>(t)));
    return facts;
  }();
  return kFacts[type & 0xFF];
}

// One section's modules and the links that carry sound, which the roles are read from.
class Section {
 public:
  Section(const Patch& patch, const CableGraph& graph, int section)
      : patch_(patch), graph_(graph), section_(section) {
    std::vector<CableGraph::Link> sound;
    for (const CableGraph::Link& link : graph.links(section)) {
      if (TakesSound(link)) sound.push_back(link);
    }
    // The sound links by the module they leave and by the one they reach, as lists.
    for (const CableGraph::Link& link : sound) {
      ++after_.starts[link.from + 1];
      ++before_.starts[link.to + 1];
    }
    for (int m = 0; m < kModules; ++m) {
      after_.starts[m + 1] += after_.starts[m];
      before_.starts[m + 1] += before_.starts[m];
    }
    after_.modules.resize(sound.size());
    before_.modules.resize(sound.size());
    std::uint16_t after_next[kModules + 1];
    std::uint16_t before_next[kModules + 1];
    std::copy(std::begin(after_.starts), std::end(after_.starts), after_next);
    std::copy(std::begin(before_.starts), std::end(before_.starts), before_next);
    for (const CableGraph::Link& link : sound) {
      after_.modules[after_next[link.from]++] = link.to;
      before_.modules[before_next[link.to]++] = link.from;
    }
    std::vector<std::uint8_t> sources;
    std::vector<std::uint8_t> outputs;
    for (int m = 0; m < kModules; ++m) {
      if (Type(m) == NotSet || !graph.HasCables(section, m)) continue;
      if (Facts(Type(m)).makes_sound) sources.push_back(static_cast<std::uint8_t>(m));
      if (IsOneOf(kOutputs, Type(m))) outputs.push_back(static_cast<std::uint8_t>(m));
    }
    bool heard[kModules] = {};
    bool reaches_output[kModules] = {};
    Reach(std::move(sources), after_, heard);
    Reach(std::move(outputs), before_, reaches_output);
    for (int m = 0; m < kModules; ++m) on_path_[m] = heard[m] && reaches_output[m];
  }

  std::uint16_t Type(int module) const { return patch_.ModuleType[section_][module]; }

  ModuleRole FilterRole(int filter) const {
    if (!on_path_[filter]) return ModuleRole::kSide;
    bool after[kModules] = {};
    Reach({static_cast<std::uint8_t>(filter)}, after_, after);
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
      const std::uint8_t use = Facts(Type(link.to)).input_use[link.input];
      amp |= on_path_[link.to] && (use & kLevel) != 0;
      filter |= roles[link.to] == ModuleRole::kMain && (use & kFrequency) != 0;
      pitch |= (use & kPitch) != 0;
    }
    return amp      ? ModuleRole::kAmp
           : filter ? ModuleRole::kFilter
           : pitch  ? ModuleRole::kPitch
                    : ModuleRole::kMod;
  }

 private:
  // Modules by module: those of `starts[m]` to `starts[m + 1]` belong to module m.
  struct Lists {
    std::uint16_t starts[kModules + 1] = {};
    std::vector<std::uint8_t> modules;
  };

  // A link that takes sound on: from an audio output into an input that carries it, and
  // through a switch only along the way its setting selects.
  bool TakesSound(const CableGraph::Link& link) const {
    if (!Facts(Type(link.from)).audio_output[link.output]) return false;
    if ((Facts(Type(link.to)).input_use[link.input] & kTakesSound) == 0) return false;
    if (Type(link.to) == kFourToOneSwitch && link.input != Selected(link.to)) return false;
    return Type(link.from) != kOneToFourSwitch || link.output == Selected(link.from);
  }

  int Selected(int module) const {
    const std::uint16_t setting = graph_.Setting(section_, module);
    return setting == NotSet ? 0 : setting;
  }

  // Marks every module that sound reaches from `starts` along `lists`.
  static void Reach(std::vector<std::uint8_t> starts, const Lists& lists,
                    bool (&reached)[kModules]) {
    for (const std::uint8_t m : starts) reached[m] = true;
    while (!starts.empty()) {
      const std::uint8_t at = starts.back();
      starts.pop_back();
      for (std::uint16_t i = lists.starts[at]; i < lists.starts[at + 1]; ++i) {
        const std::uint8_t next = lists.modules[i];
        if (reached[next]) continue;
        reached[next] = true;
        starts.push_back(next);
      }
    }
  }

  const Patch& patch_;
  const CableGraph& graph_;
  const int section_;
  Lists after_;   // the modules each module's sound goes to
  Lists before_;  // the modules each module's sound comes from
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
  return FindRoles(patch, CableGraph(patch, file_bytes, {kFourToOneSwitch, kOneToFourSwitch}));
}

std::string RoleWords(ModuleRole role) {
  switch (role) {
    case ModuleRole::kNone:
      return {};
    case ModuleRole::kAmp:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "amp envelope");
    case ModuleRole::kFilter:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "filter envelope");
    case ModuleRole::kPitch:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "pitch envelope");
    case ModuleRole::kMod:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "mod envelope");
    case ModuleRole::kMain:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "main filter");
    case ModuleRole::kSide:
      return QUILLMERE_TRANSLATE_NOOP("Reason", "side filter");
  }
  return {};
}

}  // namespace quillmere
