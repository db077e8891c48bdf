// What the templates' numbers would reach in a library before a run: for each number they
// give, the patches where the run's own transfer, by the chosen match rule, would hand it to
// a module, and those where it would not. Only counts and paths' places are kept. By role,
// a patch's cables are read only when a template module has a role to pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controller_map.h"
#include "module_roles.h"
#include "patch.h"

namespace quillmere {

class TemplateSet;

// A template as the coverage takes it: its record and its modules' roles, read from its
// cables as a run reads them.
struct CoverageTemplate {
  std::unique_ptr<Patch> record;
  ModuleRoles roles;
};

class TemplateCoverage {
 public:
  // A number the templates give, and the place that gives it: the last template's with
  // that number wins, as in a run.
  struct Given {
    MapNumber number;
    std::string place;                  // "FilterF1 frequency", "Morph 1"
    std::uint16_t type = NotSet;        // the place's module type; NotSet for a morph
    std::size_t lands = 0;              // patches where a module (or the morph) receives it
    std::size_t no_module = 0;          // patches without a module of `type`
    std::vector<std::uint32_t> missed;  // the patches it does not reach, in Add's order
  };

  // Knobs and controllers both, from `templates` in their order.
  TemplateCoverage(const std::vector<CoverageTemplate>& templates, MatchRule rule);
  ~TemplateCoverage();
  TemplateCoverage(const TemplateCoverage&) = delete;
  TemplateCoverage& operator=(const TemplateCoverage&) = delete;

  // Counts one patch of the library, read from `file_bytes`, numbered by the patches added
  // before it.
  void Add(const Patch& patch, std::string_view file_bytes);

  // In MapNumber order.
  const std::vector<Given>& given() const { return given_; }
  std::size_t patch_count() const { return patch_count_; }

 private:
  std::unique_ptr<TemplateSet> templates_;
  MatchRule rule_;
  std::unique_ptr<Patch> probe_;  // a patch's modules with no assignment, for the transfer
  std::vector<Given> given_;
  std::size_t patch_count_ = 0;
};

// "CC 74 (FilterF1 frequency): lands in 957 of 1,438; no FilterF in 481; FilterF
// unmatched in 12", the last two only when not 0.
std::string CoverageText(const TemplateCoverage::Given& given, std::size_t patch_count);

}  // namespace quillmere
