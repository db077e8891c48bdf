// The current user's store of this program's settings.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace quillmere {

// On Windows the registry key HKEY_CURRENT_USER\Software\Quillmere; elsewhere the INI file
// Quillmere/Quillmere.ini in the user's configuration folder, opened by OpenSettingsFile.
// Either stands for the program's key of a SettingsStore.
std::unique_ptr<QSettings> OpenUserSettings();

// The settings of the INI file at `path`. Only a regular file of at most 1 MiB, or none, is
// read; anything else at `path` is never opened, and the settings are an UnreadSettingsFile.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& path);

// Why the settings file at `path` must not be changed, e.g. "a link"; empty when it may:
// what stands there is no link and, like its folder (no link either), the running user's,
// or nothing stands there. On Windows only links are looked for, not who owns what.
QString ReasonNotToChange(const QString& path);

// Settings that hold nothing, in place of an INI file that was not read. SettingsStore
// replaces that file when it first changes them.
class UnreadSettingsFile : public QSettings {
 public:
  // `reason`: what the file is, e.g. "a named pipe".
  UnreadSettingsFile(QString path, QString reason);

  const QString& path() const { return path_; }
  const QString& reason() const { return reason_; }

 private:
  const QString path_;
  const QString reason_;
};

}  // namespace quillmere
