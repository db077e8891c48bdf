// A pair of modules made by role or type, in the report's words:
// `  Filter1 (FilterE) <- template "VCF" (FilterE), by type`.
#pragma once

#include <string>

namespace quillmere {

class Patch;
struct TypePair;

// One line, ending in a line end. A module without a name is named by its section and
// index ("poly module 3"); names are Printable.
std::string TypePairLine(const TypePair& pair, const Patch& target);

// How the pair was made: "by role: amp envelope", "by type", or "by choice" where the player
// pointed it at its target module; the window translates its parts as a reason's.
std::string PairHowWords(const TypePair& pair);

}  // namespace quillmere
