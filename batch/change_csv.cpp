#include "change_csv.h"

#include <string_view>

#include "change_rows.h"

namespace quillmere {
namespace {

// Only names are guarded: they come from files and patches anyone may have made, while the
// program's own words and numbers (a "-1" among them stays a number) never start a formula.
bool CouldBeFormula(const std::string& field) {
  return !field.empty() &&
         std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

void AppendField(const std::string& field, bool is_name, std::string* out) {
  const std::string text = is_name && CouldBeFormula(field) ? '\'' + field : field;
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    *out += text;
    return;
  }
  *out += '"';
  for (const char c : text) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

// `names`: whether each field is a name, or null when none is.
template <typename Fields>
void AppendLine(const Fields& fields, const bool* names, std::string* out) {
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) *out += ',';
    AppendField(fields[i], names != nullptr && names[i], out);
  }
  *out += "\r\n";
}

}  // namespace

std::string ChangeRowsCsv(const std::vector<ChangeRow>& rows) {
  std::string csv;
  AppendLine(std::vector<std::string>(std::begin(kChangeColumns), std::end(kChangeColumns)),
             nullptr, &csv);
  for (const ChangeRow& row : rows) AppendLine(RowFields(row), kNameColumns, &csv);
  return csv;
}

}  // namespace quillmere
