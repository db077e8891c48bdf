#include "cable_graph.h"

#include <algorithm>
#include <string>
#include <utility>

#include "format.h"
#include "module_ports.h"
#include "patch_stream.h"

namespace quillmere {
namespace {

// A cable's end, packed so that ends sort by module, inputs before outputs, then by number.
using End = std::uint32_t;
constexpr End kOutputBit = 1u << 8;

End MakeEnd(std::int32_t module, bool output, std::int32_t connector) {
  return static_cast<End>(module) << 9 | (output ? kOutputBit : 0) | static_cast<End>(connector);
}
std::uint8_t ModuleOf(End end) { return static_cast<std::uint8_t>(end >> 9); }
std::uint8_t ConnectorOf(End end) { return static_cast<std::uint8_t>(end & 0xFF); }
bool IsOutput(End end) { return (end & kOutputBit) != 0; }
// On either side of a module, more connectors than any type has.
constexpr std::int32_t kConnectors = 16;

// Whether the end names a connector that the module in that slot has.
bool IsEnd(const Patch& modules, std::int32_t section, std::int32_t module, std::int32_t kind,
           std::int32_t connector) {
  if (section < 0 || section >= kSections || module < 0 || module >= kModules) return false;
  if ((kind != 0 && kind != 1) || connector < 0 || connector >= kConnectors) return false;
  const std::uint16_t type = modules.ModuleType[section][module];
  return type != NotSet && FindConnector(type, kind == 1, connector) != nullptr;
}

using Cables = std::vector<std::pair<End, End>>;

bool IsOneOf(std::initializer_list<std::uint16_t> types, std::uint16_t type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The seven numbers of a cable line written as the instrument writes them: plain decimal
// numbers, one space or more apart. False for any other line, which the stream's rules read.
bool ReadPlainLine(std::string_view line, std::int32_t (&n)[7]) {
  std::size_t at = 0;
  for (std::int32_t& value : n) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 4; ++at) {
      value = value * 10 + (line[at] - '0');
    }
    // A leading 0 is octal to the stream; a long number, or anything else, is its to read.
    const bool plain = at > start && (line[start] != '0' || at - start == 1);
    if (!plain || (at < line.size() && line[at] != ' ')) return false;
  }
  return true;
}

// The same line by the stream's rules, as a map entry is read: the first field as an index,
// then numbers; false when one of them cannot be read.
bool ReadLineByStream(std::string_view line, std::int32_t (&n)[7]) {
  PatchStream fields(line);  // a view of the text, which holds no CR byte any more
  std::string_view token;
  if (!fields.ReadToken(&token)) return false;
  n[0] = ConvertIndex(token);
  return std::all_of(std::begin(n) + 1, std::end(n),
                     [&](std::int32_t& value) { return fields.ExtractNumber(&value); });
}

// One section's cables after its section number, a line each: colour, destination module,
// input, its kind, source module, connector, its kind.
void ReadCableSection(const Patch& modules, std::int32_t section, PatchStream& stream,
                      Cables* cables) {
  std::string_view line;
  while (stream.ReadLine(&line) && line != kCableDumpEnd) {
    std::int32_t n[7] = {};
    if (!ReadPlainLine(line, n) && !ReadLineByStream(line, n)) break;
    if (IsEnd(modules, section, n[1], n[3], n[2]) && IsEnd(modules, section, n[4], n[6], n[5])) {
      cables->push_back({MakeEnd(n[1], n[3] == 1, n[2]), MakeEnd(n[4], n[6] == 1, n[5])});
    }
  }
}

// Each module's first value of one "[ParameterDump]" section, a line for each module:
// module, type, count, values. Only the first value is read; the rest of the line is not.
void ReadParameterSection(std::int32_t section, PatchStream& stream,
                          std::initializer_list<std::uint16_t> types, const Patch& modules,
                          std::uint16_t (&settings)[kSections][kModules]) {
  std::string_view token;
  std::string_view rest;
  while (stream.ReadToken(&token) && token != kParameterDumpEnd && stream.ReadLine(&rest)) {
    const std::int32_t module = ConvertIndex(token);
    PatchStream fields(rest);  // a view of the text, which holds no CR byte any more
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::int32_t value = 0;
    if (!fields.ExtractNumber(&type) || !fields.ExtractNumber(&count) || count < 0) break;
    if (count == 0) continue;
    if (!fields.ExtractNumber(&value)) break;
    if (section >= 0 && section < kSections && module >= 0 && module < kModules &&
        IsOneOf(types, modules.ModuleType[section][module])) {
      settings[section][module] = static_cast<std::uint16_t>(value);
    }
  }
}

// Runs `read` over the first section with `tag` and, when the next section has the same tag
// (the other module section's), over that one too.
template <typename Read>
void ReadSections(std::string_view tag, PatchStream& stream, Read read) {
  if (!Patch::FindSection(std::string(tag), stream)) return;
  std::string_view token;
  for (bool more = true; more; more = stream.ReadToken(&token) && token == tag) {
    std::int32_t section = 0;
    if (!stream.ExtractNumber(&section)) return;
    read(section);
  }
}

// Joins the ends of each section's cables into chains and gives each input its chain's
// output. Each end has a place of its own, so that chains join without a search.
std::vector<CableGraph::Link> Chained(const Cables& cables) {
  const auto place = [](End end) {
    return static_cast<std::uint16_t>(ModuleOf(end) * 2 * kConnectors +
                                      (IsOutput(end) ? kConnectors : 0) + ConnectorOf(end));
  };
  std::uint16_t parent[kModules * 2 * kConnectors];  // set for the places of the cables only
  std::int32_t driver[kModules * 2 * kConnectors];   // at a chain's root: its output, or -1
  const auto root = [&](std::uint16_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  std::vector<End> inputs;
  for (const auto& [a, b] : cables) {
    for (const End end : {a, b}) {
      parent[place(end)] = place(end);
      driver[place(end)] = -1;
      if (!IsOutput(end)) inputs.push_back(end);
    }
  }
  for (const auto& [a, b] : cables) parent[root(place(a))] = root(place(b));
  for (const auto& [a, b] : cables) {
    for (const End end : {a, b}) {
      std::int32_t& chain = driver[root(place(end))];
      if (IsOutput(end) && chain < 0) chain = static_cast<std::int32_t>(end);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  std::vector<CableGraph::Link> links;
  for (const End input : inputs) {
    const std::int32_t chain = driver[root(place(input))];
    if (chain < 0) continue;
    const auto output = static_cast<End>(chain);
    links.push_back({ModuleOf(output), ConnectorOf(output), ModuleOf(input), ConnectorOf(input)});
  }
  return links;
}

}  // namespace

CableGraph::CableGraph(const Patch& modules, std::string_view file_bytes,
                       std::initializer_list<std::uint16_t> setting_types) {
  std::fill(&settings_[0][0], &settings_[0][0] + kSections * kModules, NotSet);
  PatchStream stream(file_bytes);
  Cables cables[kSections];
  ReadSections(kCableDump, stream, [&](std::int32_t section) {
    Cables read;
    ReadCableSection(modules, section, stream, &read);
    // Only a section of the record keeps a cable.
    if (!read.empty()) cables[section].insert(cables[section].end(), read.begin(), read.end());
  });
  bool any_asked = false;
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m)
      any_asked |= IsOneOf(setting_types, modules.ModuleType[s][m]);
  }
  if (any_asked) {
    stream.Rewind();
    ReadSections(kParameterDump, stream, [&](std::int32_t section) {
      ReadParameterSection(section, stream, setting_types, modules, settings_);
    });
  }
  for (int s = 0; s < kSections; ++s) {
    for (const auto& [a, b] : cables[s]) {
      cabled_[s][ModuleOf(a)] = true;
      cabled_[s][ModuleOf(b)] = true;
    }
    links_[s] = Chained(cables[s]);
  }
}

}  // namespace quillmere
