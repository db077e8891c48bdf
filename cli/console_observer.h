// What quillmere-cli shows of a run: failing files on standard error, the change report,
// the progress bar, and the counts behind the summary line.
#pragma once

#include <iosfwd>
#include <string>

#include "run.h"

namespace quillmere {

class ProgressBar;

class ConsoleObserver : public RunObserver {
 public:
  // `report`: print each merged target's changes on `out`. `dry_run`: the run writes
  // nothing, so a target that the rewrite would refuse is reported here as unwritable.
  ConsoleObserver(bool report, bool dry_run, std::ostream& out, std::ostream& err,
                  ProgressBar& bar);
  ConsoleObserver(const ConsoleObserver&) = delete;
  ConsoleObserver& operator=(const ConsoleObserver&) = delete;

  void Progress(int done, int total) override;
  // The bar and the summary say as much as the window's status line.
  void StatusText(const std::string& /*text*/) override {}
  void ReadError(const std::string& path, const std::string& reason) override;
  void WriteError(const std::string& path, const std::string& reason) override;
  void Merged(const std::string& path, const Patch& target, std::string_view file_bytes) override;

  // How many targets were (or in a dry run would be) rewritten, how many files were not
  // valid patches, how many targets could not be written.
  std::string SummaryLine() const;
  bool any_failed() const { return not_valid_ > 0 || not_written_ > 0; }

 private:
  void PrintError(const char* text, const std::string& path);

  const bool report_;
  const bool dry_run_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressBar& bar_;
  int merged_ = 0;
  int not_valid_ = 0;
  int not_written_ = 0;
};

}  // namespace quillmere
