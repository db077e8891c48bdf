// The forecast's list of the targets that are not valid patches, for its details.
#pragma once

#include <QString>
#include <vector>

#include "forecast.h"

namespace quillmere {

// "Not patches (N):", then each file and, indented below it, why; followed by an empty
// line. Empty when every target is a patch.
QString InvalidTargetsText(const std::vector<FailedFile>& invalid);

}  // namespace quillmere
