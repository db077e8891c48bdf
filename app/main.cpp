// The program's entry: the application object, the one window, and the message loop.
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <exception>
#include <memory>

#include "application.h"
#include "dialog_prompts.h"
#include "error_box.h"
#include "language.h"
#include "main_window.h"
#include "settings_keys.h"
#include "user_settings.h"

int main(int argc, char* argv[]) {
  quillmere::DialogPrompts prompts;
  quillmere::Application app(argc, argv, prompts);
  quillmere::InstallTranslators(QLocale::system());
  QCoreApplication::setOrganizationName(QLatin1String(quillmere::kProgramKey));
  QCoreApplication::setApplicationName(QLatin1String(quillmere::kProgramKey));
  QGuiApplication::setApplicationDisplayName(QLatin1String(quillmere::kProgramTitle));
  QIcon icon(QStringLiteral(":/icons/quillmere-32.png"));
  icon.addFile(QStringLiteral(":/icons/quillmere-256.png"));
  QApplication::setWindowIcon(icon);
  try {
    const std::unique_ptr<QSettings> settings = quillmere::OpenUserSettings();
    quillmere::TForm1 form(*settings, prompts);
    form.show();
    // `quillmere a.pch b.pch` opens with those templates (Qt has taken its own options).
    form.TakeTemplates(QCoreApplication::arguments().mid(1));
    quillmere::Application::exec();
  } catch (const std::exception& error) {
    quillmere::ShowErrorBox(prompts, error);
  }
  return 0;  // however the program ended
}
