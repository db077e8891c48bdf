#include "user_settings.h"

#include <QCoreApplication>
#include <QSettings>

#include "settings_keys.h"

namespace quillmere {

std::unique_ptr<QSettings> OpenUserSettings() {
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>(
      QStringLiteral("HKEY_CURRENT_USER\\%1\\%2")
          .arg(QLatin1String(kSoftwareKey), QLatin1String(kProgramKey)),
      QSettings::NativeFormat);
#else
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QCoreApplication::organizationName(),
                                     QCoreApplication::applicationName());
#endif
}

}  // namespace quillmere
