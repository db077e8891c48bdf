/*
 * Turns registry-style calls into calls on a QSettings object that stands for the program's own
 * key. open_key_ is the position they share: OpenKey moves it down one level, OpenRoot and Release
 * clear it, and reading or writing a value needs it at or below program_key_. Writes and deletions
 * get their target from Changeable: the settings given, a fresh file in place of an unread one, or
 * held_ in memory. Failures are thrown as SettingsError, and the two Check methods throw to report
 * a file not read or changes not written.
 */
#include "settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <cassert>
#include <limits>

#include "library_text.h"
#include "user_settings.h"

namespace quillmere {
namespace {

// The messages of the Windows registry classes whose store this keeps, in the window's language.
constexpr const char* kInvalidType =
    QT_TRANSLATE_NOOP("SettingsStore", "Invalid data type for '%1'");
constexpr const char* kNoData = QT_TRANSLATE_NOOP("SettingsStore", "Failed to get data for '%1'");
constexpr const char* kNotSet = QT_TRANSLATE_NOOP("SettingsStore", "Failed to set data for '%1'");
constexpr const char* kNotReplaced =
    QT_TRANSLATE_NOOP("SettingsStore", "Unable to replace the settings file '%1'");

// The path of the INI file behind `settings`, which an unread file does not name itself.
QString SettingsPath(const QSettings& settings, const UnreadSettingsFile* unread) {
  return unread != nullptr ? unread->path() : settings.fileName();
}

// Translates here, as the constants hold only the marked source text. Being noreturn, it lets
// ReadInteger end without a return.
[[noreturn]] void Raise(const char* message, const QString& name) {
  throw SettingsError(
      ToLibraryText(QCoreApplication::translate("SettingsStore", message).arg(name)));
}

bool IsFileBacked(const QSettings& settings) {
#ifdef Q_OS_WIN
  return settings.format() != QSettings::NativeFormat;
#else
  Q_UNUSED(settings);
  return true;
#endif
}

// A path counts as its own prefix: {"Software", "Quillmere"} starts with itself and with
// {"Software"}, but {"Software"} does not start with it.
bool StartsWith(const QStringList& path, const QStringList& prefix) {
  return path.size() >= prefix.size() && path.mid(0, prefix.size()) == prefix;
}

}  // namespace

SettingsStore::SettingsStore(QSettings& settings, QStringList program_key)
    : settings_(&settings),
      unread_(dynamic_cast<const UnreadSettingsFile*>(&settings)),
      program_key_(std::move(program_key)),
      integers_as_text_(IsFileBacked(settings)) {}

// Defined here because the header only declares QSettings, and the unique_ptr members need the
// whole type to delete it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::CheckFileWasRead() const {
  if (unread_ == nullptr) return;
  const QString path = QDir::toNativeSeparators(unread_->path());
  // The message speaks of a replacement only when nothing stands against changing the file now,
  // the same question Changeable asks.
  if (!ReasonNotToChange(unread_->path()).isEmpty()) {
    throw SettingsError(
        ToLibraryText(QCoreApplication::translate(
                          "SettingsStore", "The settings file '%1' is %2, so the defaults are used")
                          .arg(path, unread_->reason())));
  }
  throw SettingsError(ToLibraryText(
      QCoreApplication::translate(
          "SettingsStore",
          "The settings file '%1' is %2, so the defaults are used; it is replaced at exit")
          .arg(path, unread_->reason())));
}

void SettingsStore::CheckChangesWereWritten() const {
  if (held_ == nullptr) return;
  throw SettingsError(ToLibraryText(
      QCoreApplication::translate("SettingsStore",
                                  "The settings file '%1' is %2, so it is left as it is and the "
                                  "settings are kept in memory only")
          .arg(QDir::toNativeSeparators(SettingsPath(*settings_, unread_)), held_reason_)));
}

void SettingsStore::OpenRoot() { open_key_.clear(); }

bool SettingsStore::OpenKey(const QString& name, bool can_create) {
  QStringList path = open_key_;
  path.append(name);
  // Only this program's own key and the keys above it can be reached.
  if (!StartsWith(path, program_key_) && !StartsWith(program_key_, path)) return false;
  // Creating stores nothing: the key just becomes the open one, and the settings show it once a
  // value is written below it.
  if (!can_create && !KeyExists(name)) return false;
  open_key_ = path;
  return true;
}

void SettingsStore::DeleteKey(const QString& name) {
  QStringList path = open_key_;
  path.append(name);
  // Holds for the program's key and for a key above it: deleting "Software" from the root clears
  // this program's settings and nothing else.
  if (StartsWith(program_key_, path)) {
    QSettings& settings = Changeable();
    settings.clear();
    // Synced before the file is removed, so that no pending change is left to write it again
    // later.
    settings.sync();
    if (IsFileBacked(settings) && held_ == nullptr) {
      const QString file = settings.fileName();
      QFile::remove(file);
      QDir().rmdir(QFileInfo(file).absolutePath());  // only when nothing else is in it
    }
  } else if (StartsWith(path, program_key_)) {
    QSettings& settings = Changeable();
    // The program's key is cut off the path, so {"Software", "Quillmere", "Recent"} removes the
    // group "Recent" with all below it.
    settings.remove(path.mid(program_key_.size()).join('/'));
    settings.sync();
  }
}

QString SettingsStore::ReadString(const QString& name) {
  assert(AtOrBelowProgramKey());
  const QVariant value = settings_->value(ValueKey(name));
  if (!value.isValid()) return {};
  // QSettings reads unquoted text with a comma in an INI file as a list, so such a value, typed in
  // by hand, throws here.
  if (value.typeId() != QMetaType::QString) Raise(kInvalidType, name);
  return value.toString();
}

bool SettingsStore::HasValue(const QString& name) {
  assert(AtOrBelowProgramKey());
  return settings_->contains(ValueKey(name));
}

qint32 SettingsStore::ReadInteger(const QString& name) {
  assert(AtOrBelowProgramKey());
  const QVariant value = settings_->value(ValueKey(name));
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      Raise(kNoData, name);
    case QMetaType::Int:
      return value.toInt();
    case QMetaType::UInt:
      // Keeps the 32 bits as they are: 4294967295 reads as -1.
      return static_cast<qint32>(value.toUInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      Raise(kNoData, name);  // more than four bytes of data
    case QMetaType::QString: {
      // Text is a number only in an INI file; a string in the registry is of the wrong type. From
      // a file "42" gives 42, "abc" is an invalid type, and 3000000000, above 2147483647, fails as
      // data.
      if (!integers_as_text_) break;
      bool is_number = false;
      const qlonglong number = value.toString().toLongLong(&is_number, 10);
      if (!is_number) break;
      if (number < std::numeric_limits<qint32>::min() ||
          number > std::numeric_limits<qint32>::max()) {
        Raise(kNoData, name);
      }
      return static_cast<qint32>(number);
    }
    case QMetaType::QByteArray:
      if (value.toByteArray().size() > 4) Raise(kNoData, name);
      break;
    default:
      break;
  }
  Raise(kInvalidType, name);
}

void SettingsStore::WriteString(const QString& name, const QString& value) { Write(name, value); }

void SettingsStore::WriteInteger(const QString& name, qint32 value) { Write(name, value); }

void SettingsStore::Release() { open_key_.clear(); }

bool SettingsStore::AtOrBelowProgramKey() const { return StartsWith(open_key_, program_key_); }

bool SettingsStore::KeyExists(const QString& name) const {
  QStringList path = open_key_;
  path.append(name);
  // Above the program's key just the keys that lead to it exist, whatever the settings hold.
  if (path.size() < program_key_.size()) return StartsWith(program_key_, path);
  // allKeys lists the values in groups too, so one value at any depth makes the program's key
  // exist.
  if (path == program_key_) return !settings_->allKeys().isEmpty();
  if (!AtOrBelowProgramKey()) return false;
  const QString group = Group();
  if (!group.isEmpty()) settings_->beginGroup(group);
  const bool exists = settings_->childGroups().contains(name);
  // Must match beginGroup, or later calls would look for their keys inside this group.
  if (!group.isEmpty()) settings_->endGroup();
  return exists;
}

QString SettingsStore::Group() const { return open_key_.mid(program_key_.size()).join('/'); }

// With {"Software", "Quillmere", "Recent"} open, "TemplatePath" becomes "Recent/TemplatePath";
// with the program's key open it stays "TemplatePath".
QString SettingsStore::ValueKey(const QString& name) const {
  const QString group = Group();
  return group.isEmpty() ? name : group + '/' + name;
}

void SettingsStore::Write(const QString& name, const QVariant& value) {
  assert(AtOrBelowProgramKey());
  QSettings& settings = Changeable();
  settings.setValue(ValueKey(name), value);
  if (held_ != nullptr) return;  // kept in memory, where it cannot fail
  settings.sync();  // a write that cannot reach the store must be known now
  if (settings.status() != QSettings::NoError) Raise(kNotSet, name);
}

// A folder goes only when empty: what a user keeps in one is not the program's to remove.
// The file is looked at before each change, as what stands there may change meanwhile.
QSettings& SettingsStore::Changeable() {
  // Once one change is held, all later ones are too, even if the file could be changed again.
  if (held_ != nullptr) return *held_;
  if (IsFileBacked(*settings_)) {
    held_reason_ = ReasonNotToChange(SettingsPath(*settings_, unread_));
    if (!held_reason_.isEmpty()) {
      held_ = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
      return *held_;
    }
  }
  if (unread_ == nullptr || replacement_ != nullptr) return *settings_;
  const QString& path = unread_->path();
  const QFileInfo entry(path);
  // A link to a folder also counts as a folder, but it is the link itself that must go, so it is
  // left to the other branch.
  if (entry.isDir() && !entry.isSymLink()) {
    QDir().rmdir(path);
  } else {
    QFile::remove(path);  // unlinks, without opening
  }
  replacement_ = OpenSettingsFile(path);
  // Still unread means that the old entry could not be cleared away. Dropping the replacement lets
  // the next change try again.
  if (dynamic_cast<UnreadSettingsFile*>(replacement_.get()) != nullptr) {
    replacement_.reset();
    Raise(kNotReplaced, QDir::toNativeSeparators(path));
  }
  // Reads go to the fresh file from here on. unread_ stays set, so CheckFileWasRead still throws
  // its reason.
  settings_ = replacement_.get();
  return *settings_;
}

}  // namespace quillmere
