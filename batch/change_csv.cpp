#include "change_csv.h"

#include "change_rows.h"
#include "csv_cell.h"

namespace quillmere {
namespace {

// `names`: whether each field is a name, or null when none is.
template <typename Fields>
void AppendLine(const Fields& fields, const bool* names, std::string* out) {
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) *out += ',';
    // Only names are guarded: they come from files and patches anyone may have made.
    *out += names != nullptr && names[i] ? CsvCell(fields[i]) : CsvQuoted(fields[i]);
  }
  *out += "\r\n";
}

}  // namespace

std::string ChangeRowsCsv(const std::vector<ChangeRow>& rows) {
  std::string csv;
  AppendLine(std::vector<std::string>(std::begin(kChangeColumns), std::end(kChangeColumns)),
             nullptr, &csv);
  for (const ChangeRow& row : rows) AppendLine(RowFields(row), RowNameColumns(row).data(), &csv);
  return csv;
}

}  // namespace quillmere
