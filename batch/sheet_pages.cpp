/*
 * Builds the sheet's pages by pairing a heading with text from the controller map's formatters,
 * and returns them by value.
 */
#include "sheet_pages.h"

#include "controller_map_text.h"
#include "printable.h"

namespace quillmere {

SheetPage LibraryPage(const ControllerMap& map) { return {"Library", MapText(map)}; }

SheetPage PatchPage(const std::string& path, const Patch& patch,
                    const std::vector<NumberPlaces>& numbers) {
  return {Printable(path), PatchNumbersText({}, patch, numbers)};
}

}  // namespace quillmere
