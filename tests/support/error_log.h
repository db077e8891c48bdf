// Run observers for tests. ErrorLog keeps the run's error reports in order, as "read PATH"
// and "write PATH"; RunLog keeps every call the run makes, reasons included.
#pragma once

#include <string>
#include <vector>

#include "backup.h"
#include "run.h"

namespace quillmere {

// Progress and status fall on empty overrides, and the reason parameters go unused, so a test that
// compares errors does not depend on how a reason is worded.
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

class RunLog : public RunObserver {
 public:
  void Progress(int done, int total) override {
    calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
  }
  void StatusText(const std::string& text) override { calls.push_back("status " + text); }
  void ReadError(const std::string& path, const std::string& reason) override {
    calls.push_back("read error " + path + ": " + reason);
  }
  void WriteError(const std::string& path, const std::string& reason) override {
    calls.push_back("write error " + path + ": " + reason);
  }
  // Keeps the size of file_bytes and not the view, so the log holds nothing that points into the
  // file's content once the call returns.
  void Merged(const std::string& path, const Patch&, std::string_view file_bytes,
              const ChangeReport*) override {
    calls.push_back("merged " + path + " from " + std::to_string(file_bytes.size()) + " bytes");
  }
  // Both additions can stand in one entry, in this order: "rewritten a.pch, earlier backup kept:
  // PATH PROBLEM", where PATH is the backup's own path.
  void Rewritten(const std::string& path, const BackupPlan& backup) override {
    std::string call = "rewritten " + path;
    if (backup.kind == BackupPlan::Kind::kEarlierKept) call += ", earlier backup kept";
    if (!backup.problem.empty()) call += ": " + backup.path + " " + backup.problem;
    calls.push_back(call);
  }
  void Unchanged(const std::string& path) override { calls.push_back("unchanged " + path); }
  void RenamesNotDurable() override { calls.push_back("renames not durable"); }

  // The calls that tell a target's outcome, without progress, status and merges.
  std::vector<std::string> Outcomes() const {
    std::vector<std::string> outcomes;
    for (const std::string& call : calls) {
      // rfind with position 0 matches at the start only, so "read error /tmp/merged.pch: ..." is
      // kept though its path holds "merged". A kind of entry not named here passes through as an
      // outcome.
      if (call.rfind("progress", 0) != 0 && call.rfind("status", 0) != 0 &&
          call.rfind("merged", 0) != 0) {
        outcomes.push_back(call);
      }
    }
    return outcomes;
  }

  // One entry for each call, in call order. Outcomes sorts them by their leading words, so a
  // changed prefix above needs the same change there.
  std::vector<std::string> calls;
};

}  // namespace quillmere
