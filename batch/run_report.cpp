#include "run_report.h"

#include "backup.h"
#include "change_report.h"
#include "change_report_text.h"
#include "messages.h"
#include "printable.h"

namespace quillmere {
namespace {

std::string FailureLines(const char* text, const std::string& path, const std::string& reason) {
  std::string lines = std::string(text) + ' ' + Printable(path) + '\n';
  if (!reason.empty()) lines += "  " + Printable(reason) + '\n';
  return lines;
}

}  // namespace

std::string ReadErrorLines(const std::string& path, const std::string& reason) {
  return FailureLines(kReadErrorText, path, reason);
}

ReportPieces::ReportPieces(bool report_changes, const RunOptions& options)
    : report_changes_(report_changes),
      dry_run_(!options.write_targets),
      keep_backups_(options.keep_backups) {}

ReportPiece ReportPieces::ReadError(const std::string& path, const std::string& reason) {
  return {{}, ReadErrorLines(path, reason)};
}

ReportPiece ReportPieces::WriteError(const std::string& path, const std::string& reason) {
  ReportPiece piece{dry_run_ ? std::string() : pending_,
                    FailureLines(kWriteErrorText, path, reason)};
  pending_.clear();
  return piece;
}

void ReportPieces::Merged(const std::string& path, const Patch& target,
                          std::string_view file_bytes) {
  pending_.clear();
  ChangeReport report;
  if (report_changes_ && BuildChangeReport(file_bytes, target, &report)) {
    pending_ = FormatChangeReport(Printable(path), report, target);
  }
}

ReportPiece ReportPieces::Rewritten(const std::string& path, const BackupPlan& backup) {
  ReportPiece piece{std::move(pending_), {}};
  pending_.clear();
  if (report_changes_ && backup.kind == BackupPlan::Kind::kMake) {
    piece.changes += std::string(dry_run_ ? "  backup would be kept as " : "  backup kept as ") +
                     Printable(backup.path) + '\n';
  } else if (report_changes_ && backup.kind == BackupPlan::Kind::kEarlierKept) {
    piece.changes += std::string(dry_run_ ? "  the backup of an earlier run would be kept: "
                                          : "  the backup of an earlier run was kept: ") +
                     Printable(backup.path) + '\n';
  }
  if (!backup.problem.empty()) {
    piece.failure = FailureLines(kBackupErrorText, path, backup.path + " " + backup.problem);
  }
  return piece;
}

ReportPiece ReportPieces::Unchanged(const std::string& /*path*/) {
  ReportPiece piece{std::move(pending_), {}};
  pending_.clear();
  return piece;
}

RunReport::RunReport(RunObserver& shown, const RunOptions& options)
    : shown_(shown), pieces_(true, options) {}

void RunReport::Progress(int done, int total) { shown_.Progress(done, total); }

void RunReport::StatusText(const std::string& text) { shown_.StatusText(text); }

void RunReport::ReadError(const std::string& path, const std::string& reason) {
  Add(ReportPieces::ReadError(path, reason));
  shown_.ReadError(path, reason);
}

void RunReport::WriteError(const std::string& path, const std::string& reason) {
  Add(pieces_.WriteError(path, reason));
  shown_.WriteError(path, reason);
}

void RunReport::Merged(const std::string& path, const Patch& target, std::string_view file_bytes) {
  pieces_.Merged(path, target, file_bytes);
  shown_.Merged(path, target, file_bytes);
}

void RunReport::Rewritten(const std::string& path, const BackupPlan& backup) {
  Add(pieces_.Rewritten(path, backup));
  shown_.Rewritten(path, backup);
}

void RunReport::Unchanged(const std::string& path) {
  Add(pieces_.Unchanged(path));
  shown_.Unchanged(path);
}

bool RunReport::ShouldStop() { return shown_.ShouldStop(); }

void RunReport::Add(const ReportPiece& piece) { text_ += piece.changes + piece.failure; }

}  // namespace quillmere
