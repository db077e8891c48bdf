// What a forecast counts beyond RunReport's outcomes: whether a target shares a module with
// any template, and how many of its own assignments a rewrite drops. Standard C++ only, so
// it can join the batch run.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace quillmere {

class Patch;
struct ChangeReport;

// The modules of every template, by the type and name through which assignments match.
class TemplateModules {
 public:
  void Add(const Patch& source);
  // False when no module of `target` has the type and name of a module added.
  [[nodiscard]] bool SharedWith(const Patch& target) const;

 private:
  std::set<std::pair<std::uint16_t, std::string>> modules_;
};

// The places where the file held a number of its own that the rewrite removes or replaces.
int OwnAssignmentsDropped(const ChangeReport& report);

}  // namespace quillmere
