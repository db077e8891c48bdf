// The section tags and the version line of a Nord Modular 3.0 patch file that the reader and
// the writer look for. The grammar and an example are in doc/patch_format.md.
#pragma once

#include <string_view>

namespace quillmere {

// The section after which the version line stands.
inline constexpr std::string_view kHeader = "[Header]";

// Read: the module types, the module names and the two maps.
inline constexpr std::string_view kModuleDump = "[ModuleDump]";
inline constexpr std::string_view kModuleDumpEnd = "[/ModuleDump]";
inline constexpr std::string_view kNameDump = "[NameDump]";
inline constexpr std::string_view kNameDumpEnd = "[/NameDump]";
inline constexpr std::string_view kKnobMapDump = "[KnobMapDump]";
inline constexpr std::string_view kKnobMapDumpEnd = "[/KnobMapDump]";
inline constexpr std::string_view kCtrlMapDump = "[CtrlMapDump]";
inline constexpr std::string_view kCtrlMapDumpEnd = "[/CtrlMapDump]";
// Read for the cables, with the parameter dump below for the switches' settings.
inline constexpr std::string_view kCableDump = "[CableDump]";
inline constexpr std::string_view kCableDumpEnd = "[/CableDump]";

// Where the rewrite stops and starts dropping lines, and where it puts the new blocks.
inline constexpr std::string_view kParameterDump = "[ParameterDump]";
inline constexpr std::string_view kParameterDumpEnd = "[/ParameterDump]";
inline constexpr std::string_view kMorphMapDump = "[MorphMapDump]";
inline constexpr std::string_view kMorphMapDumpEnd = "[/MorphMapDump]";
inline constexpr std::string_view kKeyboardAssignment = "[KeyboardAssignment]";
inline constexpr std::string_view kKeyboardAssignmentEnd = "[/KeyboardAssignment]";
inline constexpr std::string_view kCustomDump = "[CustomDump]";

// The second non-blank line of every file the program accepts, or the line after its first
// "[Header]" line.
inline constexpr std::string_view kVersionLine = "Version=Nord Modular patch 3.0";
// How a version line of any version begins.
inline constexpr std::string_view kVersionPrefix = "Version=Nord Modular patch ";

// Every line the writer produces ends so, whatever the input used.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace quillmere
