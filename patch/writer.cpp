// Writing the record's maps back: the two blocks, and the rewrite of a whole file's text.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "format.h"
#include "patch.h"
#include "patch_stream.h"
#include "set.h"

namespace quillmere {
namespace {

void AppendLine(std::string_view line, std::string* out) {
  out->append(line);
  out->append(kLineEnd);
}

// The entry's line is put together in place, to be appended at once.
void AppendEntry(int section, int module, int parameter, std::uint16_t value, std::string* out) {
  char line[4 * 12 + kLineEnd.size()];
  char* const end = line + sizeof line;
  char* at = line;
  for (const int number : {section, module, parameter, int{value}}) {
    if (at != line) *at++ = ' ';
    at = std::to_chars(at, end, number).ptr;
  }
  at = std::copy(kLineEnd.begin(), kLineEnd.end(), at);
  out->append(line, at);
}

struct BlockFields {
  std::string_view open;
  std::string_view close;
  const std::uint16_t (&map)[kSections][kModules][kParameters];
  const std::uint16_t (&section2)[kSection2Slots];
  std::uint8_t changed;
};

constexpr int kMapSize = kSections * kModules * kParameters;
constexpr int kRun = 64;  // values tested together for being all NotSet
static_assert(kMapSize % kRun == 0);

// True when every value of the run at `values` is NotSet, tested four values at a time.
bool AllNotSet(const std::uint16_t* values) {
  constexpr std::uint64_t kFourNotSet = NotSet * 0x0001000100010001u;
  std::uint64_t words[kRun / 4];
  std::memcpy(words, values, sizeof words);
  std::uint64_t differences = 0;
  for (const std::uint64_t word : words) differences |= word ^ kFourNotSet;
  return differences == 0;
}

// One number is written once per block: the first place that holds it in writing order.
// Runs of empty places are passed over together; the places are visited in the same order.
void WriteBlock(const BlockFields& block, std::string* out) {
  if (block.changed == 0) return;
  Set<short> written;
  const auto first_time = [&written](std::uint16_t value) {
    const auto number = static_cast<short>(value);
    if (value == NotSet || written.Contains(number)) return false;
    written.Add(number);
    return true;
  };
  AppendLine(block.open, out);
  const std::uint16_t* const map = &block.map[0][0][0];
  for (int run = 0; run < kMapSize; run += kRun) {
    if (AllNotSet(map + run)) continue;
    for (int place = run; place < run + kRun; ++place) {
      if (!first_time(map[place])) continue;
      AppendEntry(place / (kModules * kParameters), place / kParameters % kModules,
                  place % kParameters, map[place], out);
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (first_time(block.section2[s])) {
      AppendEntry(kSection2, kSection2Module, s, block.section2[s], out);
    }
  }
  AppendLine(block.close, out);
}

// White space kept as it stands, each line end in it written CR LF like every other.
void AppendWhiteSpace(std::string_view white_space, std::string* out) {
  for (std::size_t line_feed; (line_feed = white_space.find('\n')) != std::string_view::npos;) {
    AppendLine(white_space.substr(0, line_feed), out);
    white_space.remove_prefix(line_feed + 1);
  }
  out->append(white_space);
}

// A kept line goes with the blank lines and indentation before it.
void AppendKeptLine(std::string_view white_space_before, std::string_view line, std::string* out) {
  if (!white_space_before.empty()) AppendWhiteSpace(white_space_before, out);  // seldom
  AppendLine(line, out);
}

// White space after the last line stays as lines of its own, the last one ended too.
void AppendTrailingWhiteSpace(std::string_view white_space, std::string* out) {
  if (white_space.empty()) return;
  AppendWhiteSpace(white_space, out);
  if (white_space.back() != '\n') out->append(kLineEnd);
}

bool IsAnchor(std::string_view line) { return line == kCustomDump || line == kNameDump; }

bool EndsSkipping(std::string_view line) {
  return line == kParameterDump || line == kMorphMapDump || line == kKeyboardAssignment;
}

bool StartsSkipping(std::string_view line) {
  return line == kParameterDumpEnd || line == kMorphMapDumpEnd || line == kKeyboardAssignmentEnd;
}

}  // namespace

void Patch::WriteKnobMap(std::string* out) const {
  WriteBlock({kKnobMapDump, kKnobMapDumpEnd, KnobMap, KnobSection2, KnobChanged}, out);
}

void Patch::WriteCtrlMap(std::string* out) const {
  WriteBlock({kCtrlMapDump, kCtrlMapDumpEnd, CtrlMap, CtrlSection2, CtrlChanged}, out);
}

bool Patch::RewriteText(std::string_view file_bytes, std::string* out) const {
  out->clear();
  out->reserve(file_bytes.size() + file_bytes.size() / 8);
  PatchStream stream(file_bytes);
  bool skipping = false;
  bool blocks_written = false;
  std::string_view line;
  std::string_view white_space;
  while (stream.ReadLine(&line, &white_space)) {
    if (IsAnchor(line)) {
      // Before the blank lines ahead of the anchor, which go with it: a rewrite of this
      // output then drops the blocks whole and writes them back in the same place.
      if (!blocks_written) {
        WriteKnobMap(out);
        WriteCtrlMap(out);
        blocks_written = true;
      }
      skipping = false;
    }
    if (EndsSkipping(line)) skipping = false;
    if (!skipping) AppendKeptLine(white_space, line, out);
    if (StartsSkipping(line)) skipping = true;
  }
  if (!skipping) AppendTrailingWhiteSpace(white_space, out);
  const std::size_t end_of_text = file_bytes.find(kCtrlZ);
  if (end_of_text != std::string_view::npos) out->append(file_bytes.substr(end_of_text));
  // Without an anchor the old map sections would be dropped and no new ones written.
  return blocks_written;
}

}  // namespace quillmere
