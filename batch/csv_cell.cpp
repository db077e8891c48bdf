/*
 * Builds CSV lines from plain strings: AppendCsvLine passes each field through CsvCell, which adds
 * the formula guard and then lets CsvQuoted do the quoting.
 */
#include "csv_cell.h"

#include <string_view>

namespace quillmere {

std::string CsvQuoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CsvCell(const std::string& field) {
  const bool could_be_formula =
      !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string::npos;
  // Guarded before quoting, so the apostrophe lands inside the quotes: =A,1 becomes "'=A,1".
  return CsvQuoted(could_be_formula ? '\'' + field : field);
}

void AppendCsvLine(const std::vector<std::string>& fields, std::string* out) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) *out += ',';
    *out += CsvCell(fields[k]);
  }
  *out += "\r\n";
}

}  // namespace quillmere
