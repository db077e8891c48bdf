// Where the remembered settings live: the key path below the current user's root and the
// names of its values, as a copy of the program built for Windows keeps them.
#pragma once

namespace quillmere {

inline constexpr const char* kSoftwareKey = "Software";
inline constexpr const char* kProgramKey = "Quillmere";
inline constexpr const char* kRecentKey = "Recent";

inline constexpr const char* kTemplatePathValue = "TemplatePath";
inline constexpr const char* kPatchPathValue = "PatchPath";
inline constexpr const char* kAssignModeValue = "AssignMode";
inline constexpr const char* kRemoveOldValue = "RemoveOldAssignments";
// Written by this version on; a store without it means backups off.
inline constexpr const char* kKeepBackupsValue = "KeepBackupCopies";
// Likewise; a store without it means the question is asked.
inline constexpr const char* kAskBeforeRewritingValue = "AskBeforeRewriting";
// Likewise; a store without it means modules match by type and name only.
inline constexpr const char* kMatchByTypeValue = "MatchModulesByType";
inline constexpr const char* kMatchByRoleValue = "MatchModulesByRole";
// The template lists of File, Recent Templates, newest first: this name and 1 to 5, each a
// string of paths one to a line; only as many as there are lists. Likewise, none means none.
inline constexpr const char* kRecentTemplatesValue = "RecentTemplates";

}  // namespace quillmere
