// What a patch holds, laid out for `quillmere-cli show`: one row per module, with its knob
// and controller assignments as "parameter:number" lists, then the four section-2 slots.
#pragma once

#include <iosfwd>
#include <string>

namespace quillmere {

class Patch;

// The path, then aligned columns for people; a slot or type that holds nothing shows "-".
void PrintPatchTable(const std::string& path, const Patch& patch, std::ostream& out);

// One tab-separated line per module and per section-2 slot, each starting with `path`, in
// the columns of kTsvHeader. A slot's line has section 2, the slot as index, and an empty
// type and name; a field that holds nothing is empty.
void PrintPatchTsv(const std::string& path, const Patch& patch, std::ostream& out);
inline constexpr const char* kTsvHeader = "file\tsection\tindex\ttype\tname\tknobs\tcontrollers";

}  // namespace quillmere
