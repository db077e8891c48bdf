// What a patch holds, laid out for `quillmere-cli show`: for people, each module with its
// assignments below it in the player's words (module_set.h); for scripts, one tab-separated
// row per module with "parameter:number" lists, then the four section-2 slots.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quillmere {

class Patch;

// A module slot of a patch, by its section and index.
struct ModuleSlot {
  int section;
  int index;
};

// The slots that hold a type, a name or an assignment, in section and index order: the
// modules every form of `show` lists.
std::vector<ModuleSlot> ShownModules(const Patch& patch);

// The path, then per module a line of section ("common", "poly"), index, type ("92
// FilterF") and name, and under it a line per assigned parameter with its label, knob and
// controller; then, when any morph is assigned, "morphs" and a line per assigned morph.
// Columns are aligned within the file; what a line lacks shows "-". Module names are
// Printable.
void PrintPatchTable(const std::string& path, const Patch& patch, std::ostream& out);

// One tab-separated line per module and per section-2 slot, each starting with `path`, in
// the columns of kTsvHeader. A slot's line has section 2, the slot as index, and an empty
// type and name; a field that holds nothing is empty.
void PrintPatchTsv(const std::string& path, const Patch& patch, std::ostream& out);
inline constexpr const char* kTsvHeader = "file\tsection\tindex\ttype\tname\tknobs\tcontrollers";

}  // namespace quillmere
