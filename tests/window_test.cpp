// The Qt Test binary of the window. Every test runs offscreen, with its settings in a
// scratch folder; the real user's configuration folder is moved out of reach first.
#include <QLocale>
#include <QTemporaryDir>
#include <QtGlobal>

#include "application.h"
#include "language.h"
#include "window_harness.h"

int main(int argc, char** argv) {
  QTemporaryDir user_home;
  qputenv("XDG_CONFIG_HOME", user_home.path().toLocal8Bit());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, user_home.path());
  quillmere::Application app(argc, argv, TestPrompts());
  quillmere::InstallTranslators(QLocale(QLocale::English));  // English plural forms
  QApplication::setQuitOnLastWindowClosed(false);  // a test that closes its window ends only itself
  int failures = 0;
  failures += RunWindowRunTests(argc, argv);
  failures += RunWindowSettingsTests(argc, argv);
  failures += RunWindowControlTests(argc, argv);
  failures += RunWindowReportTests(argc, argv);
  failures += RunWindowTemplatesTests(argc, argv);
  failures += RunWindowForecastTests(argc, argv);
  failures += RunWindowUndoTests(argc, argv);
  failures += RunWindowFolderTests(argc, argv);
  failures += RunWindowStopTests(argc, argv);
  failures += RunWindowRecentTests(argc, argv);
  failures += RunWindowMapTests(argc, argv);
  return failures == 0 ? 0 : 1;
}
