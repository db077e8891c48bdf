// The controller map as a sheet to print: a PDF, by Qt's own writer, whose first pages hold
// the library's table and then a page (or more) per patch, its text real text. The pages
// are 210 x 279.4 mm, what A4 and Letter both hold. Needs only QtGui: the command line
// calls it too, and it makes an offscreen application of its own when there is none.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

struct SheetPage {
  std::string title;  // the page's heading: "Library" or the patch's path
  std::string text;   // lines, each ended by a line feed
};

// Writes `pages` to `path`; false, with why in `error`, when the file cannot be written.
bool WriteMapSheet(const std::string& path, const std::vector<SheetPage>& pages,
                   std::string* error);

}  // namespace quillmere
