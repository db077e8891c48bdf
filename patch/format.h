// The section tags and the version line of a Nord Modular 3.0 patch file, shared by the
// reader and the writer. The grammar and an example are in doc/patch_format.md.
#pragma once

#include <array>
#include <string_view>

namespace quillmere {

// Every section tag the program knows, each opening tag followed by its closing tag, in the
// order sections stand in a patch file; the version line comes last.
inline constexpr std::array<std::string_view, 25> kFormatStrings = {
    "[Header]",          "[/Header]",
    "[ModuleDump]",      "[/ModuleDump]",
    "[CurrentNoteDump]", "[/CurrentNoteDump]",
    "[CableDump]",       "[/CableDump]",
    "[ParameterDump]",   "[/ParameterDump]",
    "[MorphMapDump]",    "[/MorphMapDump]",
    "[KeyboardAssignment]", "[/KeyboardAssignment]",
    "[KnobMapDump]",     "[/KnobMapDump]",
    "[CtrlMapDump]",     "[/CtrlMapDump]",
    "[CustomDump]",      "[/CustomDump]",
    "[NameDump]",        "[/NameDump]",
    "[Notes]",           "[/Notes]",
    "Version=Nord Modular patch 3.0",
};

inline constexpr std::string_view kHeader = kFormatStrings[0];
inline constexpr std::string_view kHeaderEnd = kFormatStrings[1];
inline constexpr std::string_view kModuleDump = kFormatStrings[2];
inline constexpr std::string_view kModuleDumpEnd = kFormatStrings[3];
inline constexpr std::string_view kCurrentNoteDump = kFormatStrings[4];
inline constexpr std::string_view kCurrentNoteDumpEnd = kFormatStrings[5];
inline constexpr std::string_view kCableDump = kFormatStrings[6];
inline constexpr std::string_view kCableDumpEnd = kFormatStrings[7];
inline constexpr std::string_view kParameterDump = kFormatStrings[8];
inline constexpr std::string_view kParameterDumpEnd = kFormatStrings[9];
inline constexpr std::string_view kMorphMapDump = kFormatStrings[10];
inline constexpr std::string_view kMorphMapDumpEnd = kFormatStrings[11];
inline constexpr std::string_view kKeyboardAssignment = kFormatStrings[12];
inline constexpr std::string_view kKeyboardAssignmentEnd = kFormatStrings[13];
inline constexpr std::string_view kKnobMapDump = kFormatStrings[14];
inline constexpr std::string_view kKnobMapDumpEnd = kFormatStrings[15];
inline constexpr std::string_view kCtrlMapDump = kFormatStrings[16];
inline constexpr std::string_view kCtrlMapDumpEnd = kFormatStrings[17];
inline constexpr std::string_view kCustomDump = kFormatStrings[18];
inline constexpr std::string_view kCustomDumpEnd = kFormatStrings[19];
inline constexpr std::string_view kNameDump = kFormatStrings[20];
inline constexpr std::string_view kNameDumpEnd = kFormatStrings[21];
inline constexpr std::string_view kNotes = kFormatStrings[22];
inline constexpr std::string_view kNotesEnd = kFormatStrings[23];
inline constexpr std::string_view kVersionLine = kFormatStrings[24];

// Every line the writer produces ends so, whatever the input used.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace quillmere
