// The Qt Test binary of the window. Every test runs offscreen, with its settings in a
// scratch folder; the real user's configuration folder is moved out of reach first.
#include <QLocale>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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
  // A first argument naming a class ("run", "undo") runs that class alone, so that ctest can
  // run the classes side by side; without one, every class runs.
  const std::pair<const char*, int (*)(int, char**)> classes[] = {
      {"run", RunWindowRunTests},
      {"settings", RunWindowSettingsTests},
      {"control", RunWindowControlTests},
      {"report", RunWindowReportTests},
      {"templates", RunWindowTemplatesTests},
      {"forecast", RunWindowForecastTests},
      {"undo", RunWindowUndoTests},
      {"folder", RunWindowFolderTests},
      {"stop", RunWindowStopTests},
      {"recent", RunWindowRecentTests},
      {"map", RunWindowMapTests},
  };
  const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
  // Qt Test reads its own options from what follows the class; QApplication keeps argv.
  std::vector<char*> test_argv(argv, argv + argc);
  if (only != nullptr) test_argv.erase(test_argv.begin() + 1);
  const int test_argc = static_cast<int>(test_argv.size());
  int failures = 0;
  bool found = only == nullptr;
  for (const auto& [name, run] : classes) {
    if (only != nullptr && std::strcmp(only, name) != 0) continue;
    found = true;
    failures += run(test_argc, test_argv.data());
  }
  if (!found) {
    std::fprintf(stderr, "No window test class named %s\n", only);
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
