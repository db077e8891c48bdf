// Change rows as CSV (RFC 4180), for a spreadsheet: a heading line of kChangeColumns, then
// one line per row with RowFields. A field holding a comma, a quote, CR or LF is quoted,
// its quotes doubled; every line ends CR LF. A name (RowNameColumns) that a spreadsheet would
// take for a formula -- one starting with =, +, -, @, a tab or CR -- is written after a '.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

struct ChangeRow;

std::string ChangeRowsCsv(const std::vector<ChangeRow>& rows);

}  // namespace quillmere
