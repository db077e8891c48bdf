// The in-memory record of one Nord Modular patch: which module occupies each slot of the
// two module sections, and which MIDI controller and knob drive each of their parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class PatchStream;
class PreparedTemplate;
struct PairChoice;
struct TransferTrace;
class TargetRoles;
struct TypePair;

// Which template modules give a target module their assignments. kNames: those of its type
// and name. kNamesThenTypes: those first; then, type by type, the target's modules that no
// template module matched by name take, in record order (section 0 first, then by index),
// the template's modules whose name no target module of that type has, in the same order:
// the first with the first, and so on; what is left over on either side gets nothing.
// kNamesThenRoles: names first; then, type by type, each template module with a role
// (module_roles.h) pairs with the first remaining target module of its type and role, in
// the same order; what is left then pairs by type as kNamesThenTypes pairs it.
enum class MatchRule { kNames, kNamesThenTypes, kNamesThenRoles };

// Marks an empty module slot or an absent assignment in every 16-bit field of a Patch.
// A value of 255 read from a file cannot be told from it.
inline constexpr std::uint16_t NotSet = 255;

inline constexpr int kSections = 2;
inline constexpr int kModules = 128;
inline constexpr int kParameters = 22;
inline constexpr int kSection2Slots = 4;
// A map entry whose section field is kSection2 addresses a section-2 slot through its
// parameter field; the writer puts kSection2Module in its module field, which is not read.
inline constexpr int kSection2 = 2;
inline constexpr int kSection2Module = 1;

// True when the file's second non-blank line (the first is never examined), or the line
// after its first "[Header]" line, is the version line of a Nord Modular 3.0 patch; false
// also when the file cannot be opened.
[[nodiscard]] bool IsValidPatch(const std::string& path);
[[nodiscard]] bool IsValidPatchText(std::string_view file_bytes);
// Why `file_bytes` is not a valid patch: "the file is empty", "a Nord Modular patch of
// version 2.00; only 3.0 patches can be read" when its header says so, or that it holds no
// "[Header]" line followed by the version line. Empty for a valid patch.
[[nodiscard]] std::string NotValidPatchReason(std::string_view file_bytes);

// Fixed-shape record; its only variable parts are the 256 module names. Never copied.
// Every reader stores only what the file names, over whatever the record held.
class Patch {
 public:
  // Every 16-bit field NotSet, every name empty, both flags 0.
  Patch();
  Patch(const Patch&) = delete;
  Patch& operator=(const Patch&) = delete;

  // Each reader opens `path`, reads it whole and closes it before it returns. A file that
  // cannot be opened or read leaves the record unchanged. Entries whose indices fall outside
  // the record are consumed and not stored. The *Text forms parse a file's bytes in memory.
  void ReadModules(const std::string& path);
  void ReadCtrlMap(const std::string& path);
  void ReadKnobMap(const std::string& path);
  void ReadModulesText(std::string_view file_bytes);
  void ReadCtrlMapText(std::string_view file_bytes);
  void ReadKnobMapText(std::string_view file_bytes);

  // What ReadModulesText and, when asked for, ReadCtrlMapText and ReadKnobMapText store,
  // over one text-mode reading of `file_bytes` instead of one for each.
  void ReadPatchText(std::string_view file_bytes, bool ctrl_map, bool knob_map);

  // Steps of the readers. FindSection reads lines until one equals `tag`, leaving `stream`
  // just after it; false, with the stream failed, when none does.
  static bool FindSection(std::string tag, PatchStream& stream);
  void ReadModuleSection(std::int32_t block, PatchStream& stream);
  void ReadNameSection(std::int32_t block, PatchStream& stream);

  // Copies into this record every controller (when `copy_ctrl` is 1) and knob (when
  // `copy_knobs` is 1) assignment of each template module whose type and name equal a
  // module of this record; then the section-2 slots. NotSet never erases; flags only rise.
  // The template's numbers win: every other place that holds a number of a kind the
  // template gave, and that the template did not fill, loses it.
  void AssignFrom(const Patch& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs);
  // The same from a template prepared once for many targets (prepared_template.h), by
  // `rule`; each pair made by role or type is added to `pairs`, and what the numbers did is
  // added to `trace` (transfer_trace.h), when not null. By role, the roles of this record's
  // modules are `roles`; without them none has a role. `choices`, when not null, correct
  // this template's pairs (PairChoice in prepared_template.h).
  void AssignFrom(const PreparedTemplate& source, std::uint8_t copy_ctrl, std::uint8_t copy_knobs,
                  MatchRule rule = MatchRule::kNames, std::vector<TypePair>* pairs = nullptr,
                  TransferTrace* trace = nullptr, const TargetRoles* roles = nullptr,
                  const std::vector<PairChoice>* choices = nullptr);

  // Append the knob or controller block to `out` when its Changed flag is set, else nothing.
  // Within a block each number is written once, at its first place in writing order.
  void WriteKnobMap(std::string* out) const;
  void WriteCtrlMap(std::string* out) const;

  // The new content of a patch file: `file_bytes` read line by line, the old map sections
  // dropped, the two blocks inserted before the first "[CustomDump]" or "[NameDump]" line
  // and the blank lines ahead of it. Every other line stays as it stands, with the blank
  // lines and indentation before it; CR bytes are dropped as in reading and every line ends
  // CR LF. The bytes from a Ctrl-Z on, which reading ignores, follow as they were. False,
  // with `out` unspecified, when the file has no such line.
  [[nodiscard]] bool RewriteText(std::string_view file_bytes, std::string* out) const;

  std::uint16_t ModuleType[kSections][kModules];
  std::string ModuleName[kSections][kModules];
  std::uint16_t CtrlMap[kSections][kModules][kParameters];
  std::uint16_t KnobMap[kSections][kModules][kParameters];
  std::uint16_t CtrlSection2[kSection2Slots];
  std::uint16_t KnobSection2[kSection2Slots];
  std::uint8_t CtrlChanged;
  std::uint8_t KnobChanged;

 private:
  // The *Text readers over a stream at the start of the text.
  void ReadModules(PatchStream& stream);
  void ReadCtrlMap(PatchStream& stream);
  void ReadKnobMap(PatchStream& stream);
};

}  // namespace quillmere
