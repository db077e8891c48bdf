// What each template assigns, read with the library as a run reads it: one entry per place
// that holds a knob, a controller or both.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quillmere {

struct TemplateAssignment {
  QString template_path;
  // False for a template that is not a valid patch: it assigns nothing, the rest is unset.
  bool valid = true;
  // Section 0 or 1, or kSection2 for a morph, whose number is `parameter`.
  int section = 0;
  int module = 0;
  QString module_name;
  int parameter = 0;
  std::uint16_t knob = 0;  // NotSet when none
  std::uint16_t ctrl = 0;
};

// In the templates' order; within one, the order of the file's blocks: sections 0 and 1 by
// module and parameter, then the morphs.
std::vector<TemplateAssignment> ReadTemplateAssignments(const QStringList& templates);

}  // namespace quillmere
