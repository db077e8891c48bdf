#include "cable_graph.h"

#include <algorithm>
#include <numeric>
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

// Whether the end names a connector that the module in that slot has.
bool IsEnd(const Patch& modules, std::int32_t section, std::int32_t module, std::int32_t kind,
           std::int32_t connector) {
  if (section < 0 || section >= kSections || module < 0 || module >= kModules) return false;
  if ((kind != 0 && kind != 1) || connector < 0 || connector > 0xFF) return false;
  const std::uint16_t type = modules.ModuleType[section][module];
  return type != NotSet && FindConnector(type, kind == 1, connector) != nullptr;
}

using Cables = std::vector<std::pair<End, End>>;

// One section's cables, after its section number: colour, destination module, input, its
// kind, source module, connector, its kind.
void ReadCableSection(const Patch& modules, std::int32_t section, PatchStream& stream,
                      Cables* cables) {
  std::string_view token;
  while (stream.ReadToken(&token) && token != kCableDumpEnd) {
    std::int32_t n[6] = {};
    if (!std::all_of(std::begin(n), std::end(n),
                     [&](std::int32_t& value) { return stream.ExtractNumber(&value); })) {
      break;
    }
    if (IsEnd(modules, section, n[0], n[2], n[1]) && IsEnd(modules, section, n[3], n[5], n[4])) {
      cables->push_back({MakeEnd(n[0], n[2] == 1, n[1]), MakeEnd(n[3], n[5] == 1, n[4])});
    }
  }
}

// Each module's first value of one "[ParameterDump]" section: module, type, count, values.
void ReadParameterSection(std::int32_t section, PatchStream& stream,
                          std::uint16_t (&settings)[kSections][kModules]) {
  std::string_view token;
  while (stream.ReadToken(&token) && token != kParameterDumpEnd) {
    const std::int32_t module = ConvertIndex(token);
    std::int32_t type = 0;
    std::int32_t count = 0;
    if (!stream.ExtractNumber(&type) || !stream.ExtractNumber(&count) || count < 0) break;
    std::int32_t value = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!stream.ExtractNumber(&value)) return;
      const bool stored = section >= 0 && section < kSections && module >= 0 && module < kModules;
      if (i == 0 && stored) settings[section][module] = static_cast<std::uint16_t>(value);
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
// output.
std::vector<CableGraph::Link> Chained(const Cables& cables) {
  std::vector<End> ends;
  for (const auto& [a, b] : cables) {
    ends.push_back(a);
    ends.push_back(b);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  const auto place = [&](End end) {
    return static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), end) - ends.begin());
  };
  std::vector<std::size_t> parent(ends.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  const auto root = [&](std::size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (const auto& [a, b] : cables) parent[root(place(a))] = root(place(b));
  std::vector<End> driver(ends.size(), 0);
  std::vector<bool> driven(ends.size(), false);
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const std::size_t chain = root(k);
    if (IsOutput(ends[k]) && !driven[chain]) {
      driver[chain] = ends[k];
      driven[chain] = true;
    }
  }
  std::vector<CableGraph::Link> links;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const std::size_t chain = root(k);
    if (IsOutput(ends[k]) || !driven[chain]) continue;
    links.push_back({ModuleOf(driver[chain]), ConnectorOf(driver[chain]), ModuleOf(ends[k]),
                     ConnectorOf(ends[k])});
  }
  return links;
}

}  // namespace

CableGraph::CableGraph(const Patch& modules, std::string_view file_bytes) {
  std::fill(&settings_[0][0], &settings_[0][0] + kSections * kModules, NotSet);
  PatchStream stream(file_bytes);
  Cables cables[kSections];
  ReadSections(kCableDump, stream, [&](std::int32_t section) {
    Cables read;
    ReadCableSection(modules, section, stream, &read);
    // Only a section of the record keeps a cable.
    if (!read.empty()) cables[section].insert(cables[section].end(), read.begin(), read.end());
  });
  stream.Rewind();
  ReadSections(kParameterDump, stream,
               [&](std::int32_t section) { ReadParameterSection(section, stream, settings_); });
  for (int s = 0; s < kSections; ++s) {
    for (const auto& [a, b] : cables[s]) {
      cabled_[s][ModuleOf(a)] = true;
      cabled_[s][ModuleOf(b)] = true;
    }
    links_[s] = Chained(cables[s]);
  }
}

}  // namespace quillmere
