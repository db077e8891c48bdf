// A patch's cables as a graph of its modules: for each input a cable reaches, the output
// that drives it, with input-to-input chains followed to their one output; and the saved
// first parameter of the modules asked for, which is a switch's setting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "patch.h"

namespace quillmere {

class CableGraph {
 public:
  // An output of `from` drives an input of `to`, both in the same section.
  struct Link {
    std::uint8_t from;
    std::uint8_t output;
    std::uint8_t to;
    std::uint8_t input;
  };

  // Reads the "[CableDump]" sections of `file_bytes` (one per section, the first number
  // naming it, then a cable a line) over the module types of `modules`, and, when a module
  // has one of `setting_types`, the "[ParameterDump]" sections for those modules. As in the
  // maps, a line that cannot be read ends its section; a cable naming a module outside the
  // record or a connector its module's type does not have is skipped. A chain with no
  // output (a loose wire) drives nothing.
  CableGraph(const Patch& modules, std::string_view file_bytes,
             std::initializer_list<std::uint16_t> setting_types = {});

  // The links of a section, by the input they reach.
  const std::vector<Link>& links(int section) const { return links_[section]; }
  // Whether any cable that was kept, driven or not, has an end at the module.
  bool HasCables(int section, int module) const { return cabled_[section][module]; }
  // The module's first saved parameter; NotSet when the file gives none or its type was not
  // asked for.
  std::uint16_t Setting(int section, int module) const { return settings_[section][module]; }

 private:
  std::vector<Link> links_[kSections];
  bool cabled_[kSections][kModules] = {};
  std::uint16_t settings_[kSections][kModules];
};

}  // namespace quillmere
