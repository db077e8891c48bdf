#include "language.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

namespace quillmere {
namespace {

// The build puts each language's translations in the resources (app/CMakeLists.txt): the
// window's quillmere_<language>.qm and Qt's qtbase_<language>.qm, as ISO 639 codes name them.
QString Translation(const char* catalog, const QString& language) {
  return QStringLiteral(":/translations/%1_%2.qm").arg(QLatin1String(catalog), language);
}

// Installs a translator, owned by the application, from the resource `file`.
void Install(const QString& file) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(file)) QCoreApplication::installTranslator(translator);
}

}  // namespace

QString WindowLanguage(const QLocale& locale) {
  for (const QString& name : locale.uiLanguages()) {
    const QLocale::Language language = QLocale(name).language();
    if (language == QLocale::English) return {};
    const QString code = QLocale::languageToCode(language);
    if (QFile::exists(Translation("quillmere", code))) return code;
  }
  return {};
}

QString InstallTranslators(const QLocale& locale) {
  const QString language = WindowLanguage(locale);
  if (language.isEmpty()) {
    Install(Translation("quillmere", QStringLiteral("en")));  // its plural forms alone
    return language;
  }
  Install(Translation("qtbase", language));
  Install(Translation("quillmere", language));
  return language;
}

}  // namespace quillmere
