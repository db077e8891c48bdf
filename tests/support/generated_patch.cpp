/*
 * Builds the text of a patch in memory, section by section, from a module count and a shift.
 * GeneratedPatch writes the fixed sections itself and hands those that grow with the module count
 * to helpers. All of them append to one string through Line, so the order of the calls is the
 * order of the sections. Every value is a constant or arithmetic on the module and parameter
 * numbers, so equal arguments give equal bytes.
 */
#include "generated_patch.h"

#include <cassert>

#include "patch.h"

namespace quillmere {
namespace {

// Parameters writes this as the count in each line and then as many values, and Map writes one
// entry for each, so the sections agree on it.
constexpr int kParametersPerModule = 22;
// The ranges of a real synthesizer: MIDI controllers 0..119 and its 18 knobs.
constexpr int kControllers = 120;
constexpr int kKnobs = 18;

void Line(const std::string& text, std::string* out) {
  out->append(text);
  out->append("\r\n");
}

// Puts a space after the last number too: {1, 2} gives "1 2 ".
std::string Numbers(std::initializer_list<int> numbers) {
  std::string text;
  for (const int number : numbers) text += std::to_string(number) + ' ';
  return text;
}

// Lists the modules under section 1 and leaves section 0 present but empty. Module 17 gives "17 18
// 1 2 ".
void Modules(int modules, std::string* out) {
  Line("[ModuleDump]", out);
  Line("1 ", out);
  for (int m = 1; m <= modules; ++m) Line(Numbers({m, 1 + m % 40, m % 8, m / 8}), out);
  Line("[/ModuleDump]", out);
  Line("[ModuleDump]", out);
  Line("0 ", out);
  Line("[/ModuleDump]", out);
}

// Chains each module to the next, which makes modules - 1 lines and none for a single module.
void Cables(int modules, std::string* out) {
  Line("[CableDump]", out);
  Line("1 ", out);
  for (int m = 1; m < modules; ++m) Line(Numbers({m % 5, m, 0, 0, m + 1, 0, 1}), out);
  Line("[/CableDump]", out);
}

void Parameters(int modules, std::string* out) {
  Line("[ParameterDump]", out);
  Line("1 ", out);
  for (int m = 1; m <= modules; ++m) {
    std::string line = Numbers({m, 1 + m % 40, kParametersPerModule});
    // The remainder keeps values in 0..127: module 20, parameter 0 gives 140 % 128 = 12.
    for (int p = 0; p < kParametersPerModule; ++p) line += std::to_string((m * 7 + p) % 128) + ' ';
    Line(line, out);
  }
  Line("[/ParameterDump]", out);
}

// Deals the numbers 0..range-1 out in turn, so parameters share them once there are more
// parameters than numbers. For knobs, module 1, parameter 0 gets 22 % 18 = 4, and 5 with a shift
// of 1. The shift must not be negative, since the remainder in the last entry would then be
// negative too.
void Map(const char* open, const char* close, int modules, int range, int shift, std::string* out) {
  Line(open, out);
  for (int m = 1; m <= modules; ++m) {
    for (int p = 0; p < kParametersPerModule; ++p) {
      Line(Numbers({1, m, p, (m * kParametersPerModule + p + shift) % range}), out);
    }
  }
  Line(Numbers({kSection2, kSection2Module, 0, shift % range}), out);
  Line(close, out);
}

// HostilePatches replaces the line "1 Module1" by its exact text, so a new name format here needs
// the same change there.
void Names(int modules, std::string* out) {
  Line("[NameDump]", out);
  Line("1 ", out);
  for (int m = 1; m <= modules; ++m) Line(std::to_string(m) + " Module" + std::to_string(m), out);
  Line("[/NameDump]", out);
  Line("[NameDump]", out);
  Line("0 ", out);
  Line("[/NameDump]", out);
}

}  // namespace

std::string GeneratedPatch(int modules, int variant) {
  assert(modules >= 1 && modules <= 127);
  std::string out;
  Line("[Header]", &out);
  // kHead and WithoutVersionLine in hostile_patches.cpp repeat this text and must stay the same as
  // it.
  Line("Version=Nord Modular patch 3.0", &out);
  Line("0 127 0 127 3 0 0 12 625 2 1 0 1 1 1 1 1 1 1 1 1 1 1 ", &out);
  Line("[/Header]", &out);
  Modules(modules, &out);
  Line("[CurrentNoteDump]", &out);
  Line("64 0 0 64 0 0 ", &out);
  Line("[/CurrentNoteDump]", &out);
  Cables(modules, &out);
  Parameters(modules, &out);
  Line("[MorphMapDump]", &out);
  Line("0 0 0 0 ", &out);
  Line("1 4 0 1 27 1 6 3 0 6 ", &out);
  Line("[/MorphMapDump]", &out);
  Line("[KeyboardAssignment]", &out);
  Line("0 1 0 0 ", &out);
  Line("[/KeyboardAssignment]", &out);
  Map("[KnobMapDump]", "[/KnobMapDump]", modules, kKnobs, variant, &out);
  Map("[CtrlMapDump]", "[/CtrlMapDump]", modules, kControllers, variant, &out);
  Line("[CustomDump]", &out);
  Line("1 ", &out);
  for (int m = 1; m <= modules; ++m) Line(Numbers({m, 1, 64}), &out);
  Line("[/CustomDump]", &out);
  Names(modules, &out);
  Line("[Notes]", &out);
  Line("Generated for benchmarks and tests.", &out);
  Line("[/Notes]", &out);
  return out;
}

}  // namespace quillmere
