// Lists every field of a record that differs from a fresh record, one line per field, so
// tests compare whole records in any order and a failure names what differs.
#pragma once

#include <set>
#include <string>

#include "patch.h"

namespace quillmere {

std::set<std::string> DumpRecord(const Patch& patch);

}  // namespace quillmere
