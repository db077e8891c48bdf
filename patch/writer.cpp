// Writing the record's maps back: the two blocks, and the rewrite of a whole file.
#include <string>

#include "file_system.h"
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

void AppendEntry(int section, int module, int parameter, std::uint16_t value, std::string* out) {
  AppendLine(std::to_string(section) + ' ' + std::to_string(module) + ' ' +
                 std::to_string(parameter) + ' ' + std::to_string(value),
             out);
}

struct BlockFields {
  std::string_view open;
  std::string_view close;
  const std::uint16_t (&map)[kSections][kModules][kParameters];
  const std::uint16_t (&section2)[kSection2Slots];
  std::uint8_t changed;
};

// One number is written once per block: the first place that holds it in writing order.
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
  for (int i = 0; i < kSections; ++i) {
    for (int j = 0; j < kModules; ++j) {
      for (int p = 0; p < kParameters; ++p) {
        if (first_time(block.map[i][j][p])) AppendEntry(i, j, p, block.map[i][j][p], out);
      }
    }
  }
  for (int s = 0; s < kSection2Slots; ++s) {
    if (first_time(block.section2[s])) AppendEntry(kSection2, kSection2Module, s, block.section2[s], out);
  }
  AppendLine(block.close, out);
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
  while (stream.ReadLine(&line)) {
    if (IsAnchor(line)) {
      if (!blocks_written) {
        WriteKnobMap(out);
        WriteCtrlMap(out);
        blocks_written = true;
      }
      skipping = false;
    }
    if (EndsSkipping(line)) skipping = false;
    if (!skipping) AppendLine(line, out);
    if (StartsSkipping(line)) skipping = true;
  }
  const std::size_t end_of_text = file_bytes.find(kCtrlZ);
  if (end_of_text != std::string_view::npos) out->append(file_bytes.substr(end_of_text));
  // Without an anchor the old map sections would be dropped and no new ones written.
  return blocks_written;
}

bool Patch::WriteToFile(const std::string& path, FileSystem& file_system) const {
  ReadTarget target;
  std::string new_bytes;
  std::string reason;
  if (!ReadForRewrite(file_system, path, &target, &reason) ||
      !RewriteText(target.bytes, &new_bytes)) {
    return false;
  }
  return new_bytes == target.bytes || ReplaceFileContent(file_system, target, new_bytes, "", &reason);
}

}  // namespace quillmere
