// The library's controller map as text for people and as CSV for a spreadsheet: the
// library's table, and each patch's numbers.
#pragma once

#include <string>
#include <vector>

#include "controller_map.h"

namespace quillmere {

class Patch;

// "CC 74: FilterF frequency in 957 patches, FilterE frequency in 12; none in 481", the
// last part only when some patch of the `patch_count` leaves the number free.
std::string MapRowText(const ControllerMap::Row& row, std::size_t patch_count);

// "Clashes: CC 74 in 2 patches, Knob 3 in 1" and the lines of the numbers the instrument
// does not take ("Not offered for assignment:", "Not on the panel:"), each only when some
// number has it; every line ended.
std::string MapProblemLines(const std::vector<ControllerMap::Row>& rows);

// Every row's line, the problem lines, then "1,438 patches read."; every line ended.
std::string MapText(const ControllerMap& map);

// A line per number, "  CC 74: VCF (FilterF) frequency, Mix (Mixer3) level 2", under the
// path; every line ended.
std::string PatchNumbersText(const std::string& path, const Patch& patch,
                             const std::vector<NumberPlaces>& numbers);

// The heading of kMapCsvColumns, then a line for each number and what it drives, and one
// with "none" for the patches where it drives nothing.
std::string MapCsv(const ControllerMap& map);
inline constexpr const char* kMapCsvColumns[] = {"number", "kind", "value", "drives", "patches"};

// A patch's lines, under the heading of kPatchCsvColumns, which PatchCsvHeading gives.
std::string PatchNumbersCsv(const std::string& path, const Patch& patch,
                            const std::vector<NumberPlaces>& numbers);
std::string PatchCsvHeading();
inline constexpr const char* kPatchCsvColumns[] = {"file",   "number", "kind",     "value",
                                                   "module", "type",   "parameter"};

}  // namespace quillmere
