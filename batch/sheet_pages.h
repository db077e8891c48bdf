// What the controller map's sheet to print says, page by page, made the same way for the
// command line's --pdf and the window's "Save Sheet…": the library's table, then each
// patch's numbers in the panel's order and the player's words. Text only: a page is kept
// once its patch's record is gone.
#pragma once

#include <string>
#include <vector>

#include "controller_map.h"

namespace quillmere {

class Patch;

struct SheetPage {
  std::string title;  // the page's heading: "Library" or the patch's path
  std::string text;   // lines, each ended by a line feed
};

// "Library" over the table of quillmere-cli map.
SheetPage LibraryPage(const ControllerMap& map);

// The patch's path, printable, over a line per number: "Knob 1: VCF (FilterF) frequency".
SheetPage PatchPage(const std::string& path, const Patch& patch,
                    const std::vector<NumberPlaces>& numbers);

}  // namespace quillmere
