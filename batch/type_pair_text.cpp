/*
 * Words a module pair as one report line, target on the left and template on the right, ending
 * with the reason from PairHowWords.
 */
#include "type_pair_text.h"

#include "module_set.h"
#include "patch.h"
#include "place_words.h"
#include "prepared_template.h"
#include "printable.h"
#include "translatable.h"

namespace quillmere {

std::string TypePairLine(const TypePair& pair, const Patch& target) {
  // A pair carries a single type, so one text serves both sides.
  const std::string type = " (" + ModuleTypeName(pair.type) + ")";
  const std::string& name = target.ModuleName[pair.target_section][pair.target_index];
  const std::string template_module =
      pair.template_name.empty()
          ? ModuleWords({}, pair.template_section, pair.template_index)
          : '"' + Printable(pair.template_name) + '"';
  return "  " + ModuleWords(name, pair.target_section, pair.target_index) + type + " <- template " +
         template_module + type + ", " + PairHowWords(pair) + "\n";
}

std::string PairHowWords(const TypePair& pair) {
  // Tested before the role, so a chosen pair reads "by choice" even when it also has a role.
  if (pair.chosen) return QUILLMERE_TRANSLATE_NOOP("Reason", "by choice");
  if (pair.role == ModuleRole::kNone) return QUILLMERE_TRANSLATE_NOOP("Reason", "by type");
  return std::string(QUILLMERE_TRANSLATE_NOOP("Reason", "by role")) + ": " + RoleWords(pair.role);
}

}  // namespace quillmere
