// What each knob and controller drives across a library of patches: a patch's numbers and
// the places they drive, what is wrong with them, and, over the library, in how many
// patches each number drives each parameter. Only the counts and the paths behind them are
// kept, never a patch record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "change_report.h"

namespace quillmere {

class Patch;

// A knob or controller value as a map entry holds it.
struct MapNumber {
  AssignmentKind kind = AssignmentKind::kKnob;
  std::uint16_t value = 0;
};
// The panel's order: the knobs by value (knobs 1 to 18, pedal, after touch, on/off switch),
// then the controllers by value.
bool operator<(const MapNumber& a, const MapNumber& b);
bool operator==(const MapNumber& a, const MapNumber& b);

// "Knob 7", "Pedal", "CC 74".
std::string NumberWords(const MapNumber& number);

// A number a patch uses and each place it drives, module parameters in section and index
// order, then the morphs.
struct NumberPlaces {
  MapNumber number;
  std::vector<AssignmentPlace> places;
};

// Every number of `patch`, in MapNumber order.
std::vector<NumberPlaces> PatchNumbers(const Patch& patch);

// What a place drives whatever its module is named, the words the library's counts use: the
// type and the parameter ("FilterF frequency"), the parameter alone for an empty slot, or
// the morph ("Morph 1").
std::string DrivenWords(const AssignmentPlace& place, const Patch& patch);

// What the instrument would not take, or a patch does twice.
enum class NumberProblem {
  kClash,       // one number drives two or more places
  kBankSelect,  // controller 32, not offered for assignment
  kNotOffered,  // a controller above 120
  kNotOnPanel,  // a knob value the panel does not have
};

struct PatchProblem {
  NumberProblem problem = NumberProblem::kClash;
  const NumberPlaces* use = nullptr;  // one of the numbers it was found in, which outlive it
};

// Which rule of the instrument `number` breaks, when it breaks one: kBankSelect, kNotOffered
// or kNotOnPanel.
bool BreaksInstrumentRule(const MapNumber& number, NumberProblem* problem);

// The problems of a patch's numbers, in their order; a number may have a clash and a
// reserved value both. Each points into `numbers`.
std::vector<PatchProblem> ProblemsOf(const std::vector<NumberPlaces>& numbers);

// "CC 74 drives VCF (FilterF) frequency and Mix (Mixer3) level 2", "CC 32 is the bank
// select, not offered for assignment: VCF (FilterF) frequency".
std::string ProblemText(const PatchProblem& problem, const Patch& patch);

// A problem of a patch in words, kept once the patch's record is gone.
struct ProblemEntry {
  std::string path;
  NumberProblem problem = NumberProblem::kClash;
  MapNumber number;
  std::vector<std::string> places;  // PlaceText of each place
  std::string message;              // ProblemText
};
ProblemEntry DescribeProblem(const std::string& path, const PatchProblem& problem,
                             const Patch& patch);

// "kind of problem" words for a table: "clash", "bank select", "not offered", "not on the
// panel".
const char* ProblemWords(NumberProblem problem);

// "1,438": a count as the reports write it.
std::string CountText(std::size_t count);

class ControllerMap {
 public:
  // A parameter (or morph) that a number drives, and the patches where it does, by their
  // place in Add's order.
  struct Use {
    std::string driven;
    std::vector<std::uint32_t> patches;
  };
  struct Row {
    MapNumber number;
    std::vector<Use> uses;          // most patches first; equal counts by their words
    std::size_t patches_using = 0;  // patches where the number drives anything
    std::size_t clash_patches = 0;  // patches where it drives two places or more
  };

  // Counts one patch that was read, from its numbers (PatchNumbers) and their problems
  // (ProblemsOf).
  void Add(const std::string& path, const Patch& patch, const std::vector<NumberPlaces>& numbers,
           const std::vector<PatchProblem>& problems);

  // One row per number in use, in MapNumber order.
  std::vector<Row> Rows() const;
  std::size_t patch_count() const { return paths_.size(); }
  const std::string& path(std::uint32_t patch) const { return paths_[patch]; }
  // Patches with any problem, by kind of problem.
  std::size_t problem_patches(NumberProblem problem) const;

 private:
  struct Counts {
    std::vector<Use> uses;  // in the order first met
    // Each use's type and parameter (or morph), found before its words are made.
    std::vector<std::uint32_t> keys;
    std::size_t patches_using = 0;
    std::size_t clash_patches = 0;
  };
  std::vector<std::string> paths_;
  std::map<MapNumber, Counts> counts_;
  static constexpr std::size_t kProblemKinds = 4;
  std::size_t problem_patches_[kProblemKinds] = {};
};

}  // namespace quillmere
