// Any bytes as the files of a run in the undo history: listing it, and asking it what a run
// wrote, must neither crash nor take more than the files hold. The input is split at each
// "\n--\n" into the run's description, its first batch's entries, their record and an undo's
// record, so that every file can be damaged at once.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "history.h"
#include "scratch_folder.h"

namespace quillmere {
namespace {

void CheckOneInput(std::string_view bytes) {
  static const ScratchFolder folder;
  static const std::string history = folder.File("history");
  const std::string run = history + "/20261218-000000-000000";
  std::filesystem::remove_all(history);
  std::filesystem::create_directories(run);
  std::filesystem::permissions(history, std::filesystem::perms::owner_all);
  const char* const kFiles[] = {"run", "000001.entries", "000001.done", "undone-000001"};
  for (const char* name : kFiles) {
    const std::size_t end = bytes.find("\n--\n");
    WriteBytes(run + "/" + name, bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 4);
  }
  const std::vector<HistoryRun> runs = ListHistory(history);
  if (runs.size() != 1) std::abort();
  if (runs[0].left > runs[0].targets) std::abort();
  static_cast<void>(HistoryDigests(history)("/no/such/file.pch"));
}

}  // namespace
}  // namespace quillmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillmere::CheckOneInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
