// Any bytes as a patch file and assignments drawn from the same input, rewritten by
// WritePatchFile: false only for a file without an anchor line, which is then untouched;
// otherwise every line outside the old map sections stays as it stands, with the white
// space before it, and the new blocks read back as the record's maps less the numbers
// already written earlier in the block.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "patch.h"
#include "patch_stream.h"
#include "scratch_file.h"
#include "whole_patch.h"

namespace quillmere {
namespace {

// A broken promise is a finding: say which, and stop so that libFuzzer keeps the input.
void Require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

// A line as a patch file reads it, and the white space read before it: blank lines and
// indentation, which a rewrite keeps.
struct Line {
  std::string white_space_before;
  std::string text;
};

// The lines a patch file reads as, worked out here without the library: CR dropped,
// Ctrl-Z ends the file, white space before a line kept apart; then the white space left.
struct Lines {
  std::vector<Line> lines;
  std::string white_space_after;
};

Lines ReadLines(std::string_view bytes) {
  std::string text;
  for (const char c : bytes.substr(0, bytes.find('\x1A'))) {
    if (c != '\r') text += c;
  }
  Lines read;
  std::size_t at = 0;
  for (std::size_t start;
       (start = text.find_first_not_of(" \t\n\v\f\r", at)) != std::string::npos;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    read.lines.push_back({text.substr(at, start - at), text.substr(start, end - start)});
    at = std::min(end + 1, text.size());
  }
  read.white_space_after = text.substr(at);
  return read;
}

bool IsAnchor(const std::string& line) { return line == "[CustomDump]" || line == "[NameDump]"; }

// The lines that survive the rewrite, and how many of them stand before the first anchor
// (-1 when there is none). Old map sections lie in the stretches after "[/ParameterDump]",
// "[/MorphMapDump]" or "[/KeyboardAssignment]" up to the next section that ends them; the
// white space after the last line goes when it lies in such a stretch.
struct Kept {
  Lines lines;
  int before_anchor = -1;
};

Kept KeptLines(const Lines& read) {
  Kept kept;
  bool skipping = false;
  for (const Line& line : read.lines) {
    if (IsAnchor(line.text) && kept.before_anchor < 0) {
      kept.before_anchor = static_cast<int>(kept.lines.lines.size());
    }
    if (IsAnchor(line.text) || line.text == "[ParameterDump]" || line.text == "[MorphMapDump]" ||
        line.text == "[KeyboardAssignment]") {
      skipping = false;
    }
    if (!skipping) kept.lines.lines.push_back(line);
    if (line.text == "[/ParameterDump]" || line.text == "[/MorphMapDump]" ||
        line.text == "[/KeyboardAssignment]") {
      skipping = true;
    }
  }
  if (!skipping) kept.lines.white_space_after = read.white_space_after;
  return kept;
}

// Every LF written as CR LF.
std::string WithCrLf(const std::string& text) {
  std::string written;
  for (const char c : text) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return written;
}

std::string Joined(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    text += WithCrLf(lines[i].white_space_before) + lines[i].text + "\r\n";
  }
  return text;
}

// The white space after the last line, its last piece ended like every line.
std::string JoinedTrailing(const std::string& white_space) {
  if (white_space.empty()) return "";
  return WithCrLf(white_space) + (white_space.back() == '\n' ? "" : "\r\n");
}

// One map with every number after its first place in writing order (sections, modules,
// parameters, then the section-2 slots) taken out, as the block keeps it.
struct Map {
  std::uint16_t main[kSections][kModules][kParameters];
  std::uint16_t section2[kSection2Slots];
};

Map FirstPlacesOnly(const std::uint16_t (&main)[kSections][kModules][kParameters],
                    const std::uint16_t (&section2)[kSection2Slots]) {
  Map map;
  std::vector<bool> written(65536, false);
  const auto keep = [&written](std::uint16_t value) {
    if (value == NotSet || written[value]) return NotSet;
    written[value] = true;
    return value;
  };
  for (int s = 0; s < kSections; ++s) {
    for (int m = 0; m < kModules; ++m) {
      for (int p = 0; p < kParameters; ++p) map.main[s][m][p] = keep(main[s][m][p]);
    }
  }
  for (int i = 0; i < kSection2Slots; ++i) map.section2[i] = keep(section2[i]);
  return map;
}

bool SameMap(const Map& map, const std::uint16_t (&main)[kSections][kModules][kParameters],
             const std::uint16_t (&section2)[kSection2Slots]) {
  return std::memcmp(map.main, main, sizeof map.main) == 0 &&
         std::memcmp(map.section2, section2, sizeof map.section2) == 0;
}

// Flags, then up to 64 assignments, from the end of the input; the rest is the file.
void DrawAssignments(FuzzedDataProvider& input, Patch& record) {
  record.CtrlChanged = input.ConsumeBool();
  record.KnobChanged = input.ConsumeBool();
  const int count = input.ConsumeIntegralInRange(0, 64);
  for (int n = 0; n < count && input.remaining_bytes() > 0; ++n) {
    const bool ctrl = input.ConsumeBool();
    const int section = input.ConsumeIntegralInRange(0, kSection2);
    const int module = input.ConsumeIntegralInRange(0, kModules - 1);
    const int parameter = input.ConsumeIntegralInRange(0, kParameters - 1);
    const auto value = input.ConsumeIntegral<std::uint16_t>();
    if (section == kSection2) {
      (ctrl ? record.CtrlSection2 : record.KnobSection2)[parameter % kSection2Slots] = value;
    } else {
      (ctrl ? record.CtrlMap : record.KnobMap)[section][module][parameter] = value;
    }
  }
}

void CheckOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile file;
  FuzzedDataProvider input(data, size);
  const bool read_file_maps = input.ConsumeBool();
  Patch record;
  DrawAssignments(input, record);
  const std::string old_bytes = input.ConsumeRemainingBytesAsString();
  if (read_file_maps) {
    record.ReadCtrlMapText(old_bytes);
    record.ReadKnobMapText(old_bytes);
  }
  file.Write(old_bytes);

  const Kept kept = KeptLines(ReadLines(old_bytes));
  const bool written = WritePatchFile(record, file.path());
  const std::string new_bytes = file.Read();
  Require(file.Strays() == 0, "no temporary file is left behind");
  Require(written == (kept.before_anchor >= 0), "false exactly when no anchor line");
  if (!written) {
    Require(new_bytes == old_bytes, "a refused file is untouched");
    return;
  }
  const auto anchor = static_cast<std::size_t>(kept.before_anchor);  // not -1 once written
  const std::vector<Line>& lines = kept.lines.lines;
  const std::string before = Joined(lines, 0, anchor);
  // The bytes from a Ctrl-Z on are not read, and follow the rewritten text as they were.
  const std::size_t end_of_text = old_bytes.find(kCtrlZ);
  const std::string after =
      Joined(lines, anchor, lines.size()) + JoinedTrailing(kept.lines.white_space_after) +
      (end_of_text == std::string::npos ? std::string() : old_bytes.substr(end_of_text));
  Require(new_bytes.size() >= before.size() + after.size(), "every kept line is written");
  Require(new_bytes.compare(0, before.size(), before) == 0, "the lines before the anchor");
  Require(new_bytes.compare(new_bytes.size() - after.size(), after.size(), after) == 0,
          "the lines from the anchor on, the white space after them, the bytes from a Ctrl-Z on");

  const std::string blocks =
      new_bytes.substr(before.size(), new_bytes.size() - before.size() - after.size());
  Require((blocks.rfind("[KnobMapDump]\r\n", 0) == 0) == (record.KnobChanged != 0),
          "the knob block first, when there is one");
  Patch read_back;
  read_back.ReadCtrlMapText(blocks);
  read_back.ReadKnobMapText(blocks);
  Require(read_back.CtrlChanged == record.CtrlChanged, "a controller block when flagged");
  Require(read_back.KnobChanged == record.KnobChanged, "a knob block when flagged");
  // Without its flag a block is absent, whatever the map holds; the flags are checked above.
  Require(record.CtrlChanged == 0 || SameMap(FirstPlacesOnly(record.CtrlMap, record.CtrlSection2),
                                             read_back.CtrlMap, read_back.CtrlSection2),
          "the controller map less its duplicates");
  Require(record.KnobChanged == 0 || SameMap(FirstPlacesOnly(record.KnobMap, record.KnobSection2),
                                             read_back.KnobMap, read_back.KnobSection2),
          "the knob map less its duplicates");
}

}  // namespace
}  // namespace quillmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillmere::CheckOneInput(data, size);
  return 0;
}
