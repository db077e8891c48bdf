/*
 * Turns the counted rows of a ControllerMap, or the numbers of a single patch, into strings, as
 * lines for people or as CSV. The text side builds phrases whose first count carries the word
 * "patches" while later counts stand bare; the CSV side hands field lists to AppendCsvLine, which
 * escapes them. No state is kept between calls, and lines come out in the order the rows, uses and
 * places are given.
 */
#include "controller_map_text.h"

#include <iterator>

#include "csv_cell.h"
#include "patch.h"
#include "place_words.h"

namespace quillmere {
namespace {

std::string PatchesText(std::size_t count) {
  return CountText(count) + (count == 1 ? " patch" : " patches");
}

// "CC 74 in 2 patches, Knob 3 in 1": each row `count` gives a number of patches for.
template <typename Count>
std::string CountedNumbers(const std::vector<ControllerMap::Row>& rows, Count count) {
  std::string text;
  for (const ControllerMap::Row& row : rows) {
    const std::size_t patches = count(row);
    // Skipped before anything is appended, so an empty text still means that the next number is
    // the first and takes the noun. When every row is skipped the result is empty, and
    // AppendCountLine then leaves out the whole line.
    if (patches == 0) continue;
    text += text.empty() ? NumberWords(row.number) + " in " + PatchesText(patches)
                         : ", " + NumberWords(row.number) + " in " + CountText(patches);
  }
  return text;
}

void AppendCountLine(const char* heading, const std::string& counted, std::string* out) {
  if (!counted.empty()) *out += std::string(heading) + ": " + counted + '\n';
}

bool Breaks(const ControllerMap::Row& row, NumberProblem problem) {
  NumberProblem broken = NumberProblem::kClash;
  // The starting kClash is compared only after BreaksInstrumentRule has returned true, so a number
  // that breaks no rule never matches.
  return BreaksInstrumentRule(row.number, &broken) && broken == problem;
}

std::vector<std::string> CsvFields(const ControllerMap::Row& row, const std::string& drives,
                                   std::size_t patches) {
  // The order must stay that of kMapCsvColumns. Counts are plain digits, 1438 and not "1,438", so
  // a spreadsheet reads a number.
  return {NumberWords(row.number), KindWords(row.number.kind), std::to_string(row.number.value),
          drives, std::to_string(patches)};
}

}  // namespace

std::string MapRowText(const ControllerMap::Row& row, std::size_t patch_count) {
  std::string text = NumberWords(row.number) + ':';
  for (std::size_t k = 0; k < row.uses.size(); ++k) {
    const std::size_t patches = row.uses[k].patches.size();
    text += (k == 0 ? " " : ", ") + row.uses[k].driven + " in " +
            (k == 0 ? PatchesText(patches) : CountText(patches));
  }
  // Taken from patches_using, not from the sum of the uses, since a patch where the number drives
  // two parameters is in both. With 10 patches, 6 for one use, 3 for another and 2 of them shared,
  // patches_using is 7 and "none in 3" follows.
  if (row.patches_using < patch_count) {
    text += "; none in " + CountText(patch_count - row.patches_using);
  }
  return text;
}

std::string MapProblemLines(const std::vector<ControllerMap::Row>& rows) {
  std::string lines;
  AppendCountLine(
      "Clashes",
      CountedNumbers(rows, [](const ControllerMap::Row& row) { return row.clash_patches; }),
      &lines);
  AppendCountLine("Not offered for assignment",
                  CountedNumbers(rows,
                                 [](const ControllerMap::Row& row) {
                                   return Breaks(row, NumberProblem::kBankSelect) ||
                                                  Breaks(row, NumberProblem::kNotOffered)
                                              ? row.patches_using
                                              : 0;
                                 }),
                  &lines);
  AppendCountLine(
      "Not on the panel",
      CountedNumbers(rows,
                     [](const ControllerMap::Row& row) {
                       return Breaks(row, NumberProblem::kNotOnPanel) ? row.patches_using : 0;
                     }),
      &lines);
  return lines;
}

std::string MapText(const ControllerMap& map) {
  // Fetched once, as both the table and the problem lines need the rows.
  const std::vector<ControllerMap::Row> rows = map.Rows();
  std::string text;
  for (const ControllerMap::Row& row : rows) text += MapRowText(row, map.patch_count()) + '\n';
  text += MapProblemLines(rows);
  return text + PatchesText(map.patch_count()) + " read.\n";
}

std::string PatchNumbersText(const std::string& path, const Patch& patch,
                             const std::vector<NumberPlaces>& numbers) {
  std::string text = path + '\n';
  for (const NumberPlaces& use : numbers) {
    text += "  " + NumberWords(use.number) + ':';
    for (std::size_t k = 0; k < use.places.size(); ++k) {
      text += (k == 0 ? " " : ", ") + PlaceText(DescribePlace(use.places[k], patch));
    }
    text += '\n';
  }
  return text;
}

std::string MapCsv(const ControllerMap& map) {
  std::string csv;
  AppendCsvLine({std::begin(kMapCsvColumns), std::end(kMapCsvColumns)}, &csv);
  for (const ControllerMap::Row& row : map.Rows()) {
    for (const ControllerMap::Use& use : row.uses) {
      AppendCsvLine(CsvFields(row, use.driven, use.patches.size()), &csv);
    }
    if (row.patches_using < map.patch_count()) {
      AppendCsvLine(CsvFields(row, "none", map.patch_count() - row.patches_using), &csv);
    }
  }
  return csv;
}

std::string PatchNumbersCsv(const std::string& path, const Patch& patch,
                            const std::vector<NumberPlaces>& numbers) {
  std::string csv;
  for (const NumberPlaces& use : numbers) {
    // A number with two places gives two lines that repeat the path and number. The heading is
    // left to PatchCsvHeading, so the lines of many patches can follow one heading.
    for (const AssignmentPlace& place : use.places) {
      const PlaceWords words = DescribePlace(place, patch);
      AppendCsvLine({path, NumberWords(use.number), KindWords(use.number.kind),
                     std::to_string(use.number.value), words.module, words.type, words.parameter},
                    &csv);
    }
  }
  return csv;
}

std::string PatchCsvHeading() {
  std::string csv;
  AppendCsvLine({std::begin(kPatchCsvColumns), std::end(kPatchCsvColumns)}, &csv);
  return csv;
}

}  // namespace quillmere
