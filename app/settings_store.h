// The per-user store of the remembered settings, with the operations of a registry: keys
// below a root, opened one level at a time, holding string and integer values.
//
// The QSettings object stands for the program's own key (`program_key`, below the root).
// On Windows that is the native registry key itself; elsewhere it is an INI file in the
// user's configuration folder, whose groups are the keys below the program's key. The keys
// above the program's key always exist.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace quillmere {

class UnreadSettingsFile;

// A value of the wrong type, one that cannot be read, or a write that failed; the message
// names the value.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // `program_key`: the path of the key that `settings` stands for, e.g. {"Software", "X"}.
  // When `settings` are an UnreadSettingsFile, the first change removes what stands at its
  // path, unopened, and goes to a fresh INI file there; one that cannot be removed throws
  // "Unable to replace the settings file '<path>'".
  // An INI file is changed only while ReasonNotToChange finds nothing against it, looked at
  // before each change; from the first it does, changes are held in memory instead, and
  // CheckChangesWereWritten says why.
  SettingsStore(QSettings& settings, QStringList program_key);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  // Throws why the settings file was not read, when it was not.
  void CheckFileWasRead() const;
  // Throws why the changes were held in memory rather than written, when they were.
  void CheckChangesWereWritten() const;

  // Works on the root; no key is open.
  void OpenRoot();
  // Opens `name` below the open key (below the root when none is open), creating it when
  // `can_create`. On success it becomes the open key; false, with nothing changed, when it
  // does not exist or cannot be created.
  bool OpenKey(const QString& name, bool can_create);
  // Deletes `name` below the open key with everything below it; a missing key is no error.
  // When that is the program's key, an INI file that held it is removed.
  void DeleteKey(const QString& name);

  // Values of the open key. REQUIRES: the open key is the program's key or one below it.
  // A missing string reads as empty; a value that is not a string throws "Invalid data type
  // for '<name>'".
  QString ReadString(const QString& name);
  // Whether the open key holds a value `name`, of any type.
  bool HasValue(const QString& name);
  // A missing integer, or a number too large for 32 bits, throws "Failed to get data for
  // '<name>'"; any other value that is not a 32-bit integer throws "Invalid data type for
  // '<name>'". In an INI file an integer is written as a signed decimal number.
  qint32 ReadInteger(const QString& name);
  // Create or replace the value; a failed write throws "Failed to set data for '<name>'".
  void WriteString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, qint32 value);

  // Closes the open key.
  void Release();

 private:
  bool AtOrBelowProgramKey() const;
  bool OnProgramKeyPath() const;
  bool KeyExists(const QString& name) const;
  // The QSettings group of the open key, "" for the program's key itself.
  QString Group() const;
  QString ValueKey(const QString& name) const;
  void Write(const QString& name, const QVariant& value);
  // The settings to change: the ones given, those replacing an unread file, or held_.
  QSettings& Changeable();

  QSettings* settings_;
  const UnreadSettingsFile* const unread_;
  std::unique_ptr<QSettings> replacement_;
  std::unique_ptr<QSettings> held_;  // the changes, when the file must not get them
  QString held_reason_;
  const QStringList program_key_;
  // INI files hold text only; the registry keeps integers as integers.
  const bool integers_as_text_;
  QStringList open_key_;  // empty: the root
};

}  // namespace quillmere
