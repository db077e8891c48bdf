// The connectors of each module type: which inputs and outputs a cable line may name, and
// the kind of signal the instrument gives each (patch/module_set/module-ports.tsv).
#pragma once

#include <cstdint>

namespace quillmere {

enum class Signal : std::uint8_t { kAudio, kControl, kLogic, kSlave };

struct Connector {
  std::uint16_t type;
  bool output;  // numbered apart from the inputs, each from 0
  std::uint8_t number;
  const char* name;
  Signal signal;
};

// The connector as a cable line names it; null for one the type does not have, or for an
// unknown type.
const Connector* FindConnector(std::uint16_t type, bool output, int number);

}  // namespace quillmere
