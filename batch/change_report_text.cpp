/*
 * Words a target's rows as text, one line each under its path, choosing the wording by which of
 * the row's fields are filled.
 */
#include "change_report_text.h"

#include "change_rows.h"

namespace quillmere {

std::string FormatChangeReport(const std::string& printable_path,
                               const std::vector<ChangeRow>& rows) {
  std::string text = printable_path + "\n";
  for (const ChangeRow& row : rows) {
    // A row with neither `taken` nor `left_out` filled falls through to the change wording.
    if (row.taking()) {
      text += "  " + row.taken + " taken from " + PlaceText(row.place) + " for " +
              PlaceText(row.taken_for) + "\n";
    } else if (row.duplicate()) {
      text += "  duplicate " + row.left_out + " left out at " + PlaceText(row.place) +
              ": already used at " + PlaceText(row.first_use) + "\n";
    } else {
      text += "  " + PlaceText(row.place) + ": " + row.before + " -> " + row.after + "\n";
    }
  }
  if (rows.empty()) text += "  no changes\n";
  return text;
}

}  // namespace quillmere
