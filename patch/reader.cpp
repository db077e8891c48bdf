// Reading a patch file into the record: the validity check, the module table and names,
// and the two maps.
#include <string>

#include "file_system.h"
#include "format.h"
#include "patch.h"
#include "patch_stream.h"
#include "translatable.h"

namespace quillmere {
namespace {

constexpr const char* kEmptyFileReason = QUILLMERE_TRANSLATE_NOOP("Reason", "the file is empty");
constexpr const char* kNoVersionLineReason = QUILLMERE_TRANSLATE_NOOP(
    "Reason",
    "the file holds no [Header] line followed by the line Version=Nord Modular patch 3.0");

bool IsSection(std::int32_t block) { return block >= 0 && block < kSections; }
bool IsModule(std::int32_t index) { return index >= 0 && index < kModules; }
bool IsParameter(std::int32_t index) { return index >= 0 && index < kParameters; }
bool IsSection2Slot(std::int32_t index) { return index >= 0 && index < kSection2Slots; }

// Runs `parse` over the file's bytes; a file that cannot be read whole is left alone.
template <typename Parse>
void WithFileBytes(const std::string& path, Parse parse) {
  std::string bytes;
  if (SystemFileSystem().ReadFile(path, &bytes, nullptr, nullptr) == ReadResult::kRead) {
    parse(bytes);
  }
}

struct MapTags {
  std::string_view open;
  std::string_view close;
};

// Reads the first map section with `tags` into `map` and `section2`; sets `changed` once the
// section is found, before any entry.
void ReadMap(PatchStream& stream, MapTags tags,
             std::uint16_t (&map)[kSections][kModules][kParameters],
             std::uint16_t (&section2)[kSection2Slots], std::uint8_t& changed) {
  if (!Patch::FindSection(std::string(tags.open), stream)) return;
  changed = 1;
  std::string_view token;
  while (stream.ReadToken(&token) && token != tags.close) {
    const std::int32_t section = ConvertIndex(token);
    std::int32_t module = 0;
    std::int32_t parameter = 0;
    std::int32_t value = 0;
    if (!stream.ExtractNumber(&module) || !stream.ExtractNumber(&parameter) ||
        !stream.ExtractNumber(&value)) {
      break;
    }
    if (section == kSection2) {
      if (IsSection2Slot(parameter)) section2[parameter] = static_cast<std::uint16_t>(value);
    } else if (IsSection(section) && IsModule(module) && IsParameter(parameter)) {
      map[section][module][parameter] = static_cast<std::uint16_t>(value);
    }
  }
}

}  // namespace

bool IsValidPatchText(std::string_view file_bytes) {
  PatchStream stream(file_bytes);
  std::string_view line;
  stream.ReadLine(&line);  // the first line is never examined
  stream.ReadLine(&line);
  if (line == kVersionLine) return true;
  // Another editor writes sections before the header: then the header's own line counts.
  stream.Rewind();
  if (!stream.SkipPastLine(kHeader)) return false;
  stream.ReadLine(&line);
  return line == kVersionLine;
}

std::string NotValidPatchReason(std::string_view file_bytes) {
  if (IsValidPatchText(file_bytes)) return {};
  if (file_bytes.empty()) return kEmptyFileReason;
  // A header holds a few lines before the version; further on, a "Version=" is something else.
  constexpr int kHeaderLines = 8;
  constexpr std::size_t kLongestVersion = 16;
  PatchStream stream(file_bytes);
  std::string_view line;
  for (int i = 0; i < kHeaderLines && stream.ReadLine(&line); ++i) {
    if (line.substr(0, kVersionPrefix.size()) != kVersionPrefix || line == kVersionLine) continue;
    const std::string_view version = line.substr(kVersionPrefix.size(), kLongestVersion);
    return QUILLMERE_TRANSLATE_NOOP("Reason", "a Nord Modular patch of version ") +
           std::string(version) +
           QUILLMERE_TRANSLATE_NOOP("Reason", "; only 3.0 patches can be read");
  }
  return kNoVersionLineReason;
}

bool IsValidPatch(const std::string& path) {
  bool valid = false;
  WithFileBytes(path, [&](std::string_view bytes) { valid = IsValidPatchText(bytes); });
  return valid;
}

bool Patch::FindSection(std::string tag, PatchStream& stream) { return stream.SkipPastLine(tag); }

void Patch::ReadModuleSection(std::int32_t block, PatchStream& stream) {
  std::string_view token;
  while (stream.ReadToken(&token) && token != kModuleDumpEnd) {
    const std::int32_t index = ConvertIndex(token);
    std::int32_t number = 0;
    if (stream.ExtractNumber(&number) && IsSection(block) && IsModule(index)) {
      ModuleType[block][index] = static_cast<std::uint16_t>(number);
    }
    stream.ExtractNumber(&number);  // x and y: read and dropped
    stream.ExtractNumber(&number);
  }
}

void Patch::ReadNameSection(std::int32_t block, PatchStream& stream) {
  std::string_view token;
  std::string_view name;
  while (stream.ReadToken(&token) && token != kNameDumpEnd) {
    const std::int32_t index = ConvertIndex(token);
    // The rest of the index's own line: an index alone gives an empty name.
    stream.ReadRestOfLine(&name);
    if (IsSection(block) && IsModule(index)) ModuleName[block][index].assign(name);
  }
}

void Patch::ReadModules(PatchStream& stream) {
  // Neither search result is tested: a missing tag fails the stream, and nothing more is read.
  FindSection(std::string(kModuleDump), stream);
  std::int32_t block = 0;
  std::string_view token;
  stream.ExtractNumber(&block);
  ReadModuleSection(block, stream);
  if (stream.ReadToken(&token) && token == kModuleDump) {
    stream.ExtractNumber(&block);
    ReadModuleSection(block, stream);
  }
  FindSection(std::string(kNameDump), stream);
  stream.ExtractNumber(&block);
  ReadNameSection(block, stream);
  if (stream.ReadToken(&token) && token == kNameDump) {
    stream.ExtractNumber(&block);
    ReadNameSection(block, stream);
  }
}

void Patch::ReadCtrlMap(PatchStream& stream) {
  ReadMap(stream, {kCtrlMapDump, kCtrlMapDumpEnd}, CtrlMap, CtrlSection2, CtrlChanged);
}

void Patch::ReadKnobMap(PatchStream& stream) {
  ReadMap(stream, {kKnobMapDump, kKnobMapDumpEnd}, KnobMap, KnobSection2, KnobChanged);
}

void Patch::ReadModulesText(std::string_view file_bytes) {
  PatchStream stream(file_bytes);
  ReadModules(stream);
}

void Patch::ReadCtrlMapText(std::string_view file_bytes) {
  PatchStream stream(file_bytes);
  ReadCtrlMap(stream);
}

void Patch::ReadKnobMapText(std::string_view file_bytes) {
  PatchStream stream(file_bytes);
  ReadKnobMap(stream);
}

void Patch::ReadPatchText(std::string_view file_bytes, bool ctrl_map, bool knob_map) {
  // One stream, so the text mode's copy is made once; each reader starts from the top, as
  // it does alone.
  PatchStream stream(file_bytes);
  ReadModules(stream);
  if (ctrl_map) {
    stream.Rewind();
    ReadCtrlMap(stream);
  }
  if (knob_map) {
    stream.Rewind();
    ReadKnobMap(stream);
  }
}

void Patch::ReadModules(const std::string& path) {
  WithFileBytes(path, [this](std::string_view bytes) { ReadModulesText(bytes); });
}

void Patch::ReadCtrlMap(const std::string& path) {
  WithFileBytes(path, [this](std::string_view bytes) { ReadCtrlMapText(bytes); });
}

void Patch::ReadKnobMap(const std::string& path) {
  WithFileBytes(path, [this](std::string_view bytes) { ReadKnobMapText(bytes); });
}

}  // namespace quillmere
