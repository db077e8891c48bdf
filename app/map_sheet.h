// The controller map as a sheet to print: a PDF, by Qt's own writer, whose first pages hold
// the library's table and then a page (or more) per patch, its text real text. The pages
// are 210 x 279.4 mm, what A4 and Letter both hold. Needs only QtGui: the command line
// calls it too, and it makes an offscreen application of its own when there is none.
#pragma once

#include <string>
#include <vector>

#include "sheet_pages.h"

namespace quillmere {

// Writes `library` and then `patches` to `path`, whole or not at all (a file that was there
// stays when it fails); false, with why in `error`, when the file cannot be written.
bool WriteMapSheet(const std::string& path, const SheetPage& library,
                   const std::vector<SheetPage>& patches, std::string* error);

}  // namespace quillmere
