// What each template assigns, read with the library as a run reads it: one entry per place
// that holds a knob, a controller or both, in a player's words (batch/place_words.h), with
// the role its module has in the template (module_roles.h).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quillmere {

struct TemplateAssignment {
  QString template_path;
  // False for a template that is not a valid patch: it assigns nothing, the rest is empty.
  bool valid = true;
  // "Osc A", or "poly module 24" for a module without a name; empty for a morph.
  QString module;
  QString type;        // "OscA"; empty for a morph
  QString role;        // "amp envelope" (module_roles.h); empty for a module without one
  QString parameter;   // "frequency", or "Morph 1"
  QString knob;        // "Knob 4", or empty when none
  QString controller;  // "CC 20", or empty when none
};

// In the templates' order; within one, the order of the file's blocks: sections 0 and 1 by
// module and parameter, then the morphs.
std::vector<TemplateAssignment> ReadTemplateAssignments(const QStringList& templates);

}  // namespace quillmere
