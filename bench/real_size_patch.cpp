/*
 * Picks the sample patch for the benchmarks and derives renumbered templates from it; the search
 * skips patches that RewriteText refuses, because Shifted aborts on a refusal.
 */
#include "real_size_patch.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "patch.h"
#include "scratch_folder.h"
#include "whole_patch.h"

namespace quillmere {

std::string RealPatchOfFiveKilobytes(const std::string& folder) {
  std::string best;
  std::error_code error;
  // A folder that cannot be opened sets `error` and gives an end iterator, so the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".pch") continue;
    const std::string bytes = ReadBytes(entry.path().string());
    const auto distance = [](const std::string& s) {
      // The cast comes before the subtraction because an unsigned 4200 - 5000 would wrap; here it
      // gives 800.
      return std::abs(static_cast<long>(s.size()) - 5000);
    };
    std::string rewritten;
    if (!Patch().RewriteText(bytes, &rewritten)) continue;  // no place for the blocks
    if (best.empty() || distance(bytes) < distance(best)) best = bytes;
  }
  return best;
}

std::string Shifted(const std::string& bytes, int shift) {
  auto patch = std::make_unique<Patch>();
  ReadWholePatch(bytes, patch.get());
  for (auto* map : {&patch->CtrlMap, &patch->KnobMap}) {
    for (auto& section : *map) {
      for (auto& module : section) {
        for (std::uint16_t& value : module) {
          // Wraps within 0 to 119: 115 shifted by 8 becomes 3. NotSet entries stay unassigned.
          if (value != NotSet) value = static_cast<std::uint16_t>((value + shift) % 120);
        }
      }
    }
  }
  std::string out;
  if (!patch->RewriteText(bytes, &out)) std::abort();
  return out;
}

}  // namespace quillmere
