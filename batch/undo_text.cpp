#include "undo_text.h"

#include "printable.h"

namespace quillmere {

std::string UndoPutBackLine(const std::string& path) {
  return "Put back: " + Printable(path) + '\n';
}

std::string UndoFailureLines(const UndoFailure& failure) {
  return std::string(kUndoErrorText) + ' ' + Printable(failure.path) + "\n  " +
         Printable(failure.reason) + '\n';
}

std::string UndoSummaryLine(const UndoReport& report) {
  return "Patches put back: " + std::to_string(report.put_back) +
         ", failed: " + std::to_string(report.failures.size());
}

}  // namespace quillmere
