// A run observer for tests: keeps the run's error reports in order, as "read PATH" and
// "write PATH", and lets progress and status pass.
#pragma once

#include <string>
#include <vector>

#include "run.h"

namespace quillmere {

class ErrorLog : public RunObserver {
 public:
  void Progress(int, int) override {}
  void StatusText(const std::string&) override {}
  void ReadError(const std::string& path, const std::string&) override {
    errors.push_back("read " + path);
  }
  void WriteError(const std::string& path, const std::string&) override {
    errors.push_back("write " + path);
  }

  std::vector<std::string> errors;
};

}  // namespace quillmere
