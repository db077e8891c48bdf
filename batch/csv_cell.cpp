#include "csv_cell.h"

#include <string_view>

namespace quillmere {

std::string CsvCell(const std::string& field) {
  std::string cell = field;
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string::npos) {
    cell.insert(0, 1, '\'');
  }
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void AppendCsvLine(const std::vector<std::string>& fields, std::string* out) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) *out += ',';
    *out += CsvCell(fields[k]);
  }
  *out += "\r\n";
}

}  // namespace quillmere
