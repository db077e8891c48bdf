/*
 * Words an undo's failures and totals; paths and reasons pass through Printable, and the failed
 * count is the length of the failure list.
 */
#include "undo_text.h"

#include "printable.h"

namespace quillmere {

std::string UndoFailureLines(const UndoFailure& failure) {
  return std::string(kUndoErrorText) + ' ' + Printable(failure.path) + "\n  " +
         Printable(failure.reason) + '\n';
}

std::string UndoSummaryLine(const UndoReport& report) {
  return std::string(kPatchesPutBackText) + ' ' + std::to_string(report.put_back) + ", " +
         kFailedText + ' ' + std::to_string(report.failures.size());
}

}  // namespace quillmere
