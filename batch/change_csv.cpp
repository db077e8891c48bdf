#include "change_csv.h"

#include "change_rows.h"

namespace quillmere {
namespace {

void AppendField(const std::string& field, std::string* out) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    *out += field;
    return;
  }
  *out += '"';
  for (const char c : field) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

template <typename Fields>
void AppendLine(const Fields& fields, std::string* out) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) *out += ',';
    first = false;
    AppendField(field, out);
  }
  *out += "\r\n";
}

}  // namespace

std::string ChangeRowsCsv(const std::vector<ChangeRow>& rows) {
  std::string csv;
  AppendLine(std::vector<std::string>(std::begin(kChangeColumns), std::end(kChangeColumns)), &csv);
  for (const ChangeRow& row : rows) AppendLine(RowFields(row), &csv);
  return csv;
}

}  // namespace quillmere
