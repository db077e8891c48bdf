// The modules of a run's templates, to tell the targets that share none with any of them:
// those only lose their own assignments.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace quillmere {

class Patch;

// Every template's modules, by the type and name through which assignments match.
class TemplateModules {
 public:
  void Add(const Patch& source);
  // False when no module of `target` has the type and name of a module added.
  [[nodiscard]] bool SharedWith(const Patch& target) const;

 private:
  std::set<std::pair<std::uint16_t, std::string>> modules_;
};

}  // namespace quillmere
