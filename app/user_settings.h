// The current user's store of this program's settings.
#pragma once

#include <QtGlobal>
#include <memory>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace quillmere {

// On Windows the registry key HKEY_CURRENT_USER\Software\Quillmere; elsewhere the INI file
// Quillmere/Quillmere.ini in the user's configuration folder. Either stands for the
// program's key of a SettingsStore. REQUIRES: the organization and application names are
// set, both "Quillmere".
std::unique_ptr<QSettings> OpenUserSettings();

}  // namespace quillmere
