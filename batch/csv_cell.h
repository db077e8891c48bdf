// Fields of a CSV file (RFC 4180) for a spreadsheet, which must never take a cell for a
// formula: a field starting with =, +, -, @, a tab or CR gets a leading ', and a field
// holding a comma, a quote, CR or LF is quoted, its quotes doubled.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

// The cell as the file holds it.
std::string CsvCell(const std::string& field);

// The same without the guard, for the program's own words and numbers, which never start a
// formula (a "-1" stays a number).
std::string CsvQuoted(const std::string& field);

// The fields as cells, comma-separated, and CR LF.
void AppendCsvLine(const std::vector<std::string>& fields, std::string* out);

}  // namespace quillmere
