/*
 * Wraps Qt's event delivery in a try block that turns a std::exception into an error box; other
 * exception types pass through.
 */
#include "application.h"

#include <exception>

#include "error_box.h"

namespace quillmere {

Application::Application(int& argc, char** argv, Prompts& prompts)
    : QApplication(argc, argv), prompts_(prompts) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(prompts_, error);
    // Tells the sender the event was not handled.
    return false;
  }
}

}  // namespace quillmere
