#include "user_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "settings_keys.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillmere {
namespace {

// The reasons below, in the window's language.
struct Words {
  Q_DECLARE_TR_FUNCTIONS(UserSettings)
};

// Far more than the window ever writes; a larger file is not its settings.
constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

// What stands at `path` when it is not a regular file, e.g. "a named pipe"; empty when it is
// one, with `size` set, or when nothing is there. Only the entry is looked at: opening a named
// pipe blocks, and a device may have no end.
QString NotARegularFile(const QString& path, qint64& size) {
#ifdef Q_OS_WIN
  const QFileInfo entry(path);
  if (!entry.exists()) return {};
  if (entry.isDir()) return Words::tr("a folder");
  if (!entry.isFile()) return Words::tr("not a regular file");
  size = entry.size();
#else
  struct stat entry {};
  // Missing, or out of reach: QSettings cannot open it either, and does without.
  if (stat(QFile::encodeName(path).constData(), &entry) != 0) return {};
  if (S_ISFIFO(entry.st_mode)) return Words::tr("a named pipe");
  if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode)) return Words::tr("a device");
  if (S_ISDIR(entry.st_mode)) return Words::tr("a folder");
  if (!S_ISREG(entry.st_mode)) return Words::tr("not a regular file");
  size = entry.st_size;
#endif
  return {};
}

// Why the settings must not be read from `path`; empty when they may.
QString ReasonNotToRead(const QString& path) {
  qint64 size = 0;
  const QString kind = NotARegularFile(path, size);
  if (!kind.isEmpty()) return kind;
  return size > kMaxSettingsFileSize ? Words::tr("larger than 1 MiB") : QString();
}

}  // namespace

// Only entries are looked at: a link is never followed, so its target is never changed.
QString ReasonNotToChange(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
#ifdef Q_OS_WIN
  if (QFileInfo(path).isSymLink()) return Words::tr("a link");
  if (QFileInfo(folder).isSymLink()) return Words::tr("in a folder that is a link");
#else
  const uid_t user = geteuid();
  // An entry missing, or out of reach, is left to QSettings, which makes it or fails to.
  struct stat entry {};
  if (lstat(QFile::encodeName(path).constData(), &entry) == 0) {
    if (S_ISLNK(entry.st_mode)) return Words::tr("a link");
    if (entry.st_uid != user) return Words::tr("another user's");
  }
  if (lstat(QFile::encodeName(folder).constData(), &entry) == 0) {
    if (S_ISLNK(entry.st_mode)) return Words::tr("in a folder that is a link");
    if (entry.st_uid != user) return Words::tr("in another user's folder");
  }
#endif
  return {};
}

std::unique_ptr<QSettings> OpenUserSettings() {
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>(
      QStringLiteral("HKEY_CURRENT_USER\\%1\\%2")
          .arg(QLatin1String(kSoftwareKey), QLatin1String(kProgramKey)),
      QSettings::NativeFormat);
#else
  // Where QSettings keeps a user's INI file; named here, so it is looked at before it is read.
  return OpenSettingsFile(
      QStringLiteral("%1/%2/%2.ini")
          .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
               QLatin1String(kProgramKey)));
#endif
}

std::unique_ptr<QSettings> OpenSettingsFile(const QString& path) {
  const QString reason = ReasonNotToRead(path);
  if (!reason.isEmpty()) return std::make_unique<UnreadSettingsFile>(path, reason);
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// An INI store on no file: nothing to read, and it is never written.
UnreadSettingsFile::UnreadSettingsFile(QString path, QString reason)
    : QSettings(QString(), QSettings::IniFormat),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace quillmere
