// The application object: an error that escapes any event handler is shown in the error box
// and the program goes on with the next event.
#pragma once

#include <QApplication>

namespace quillmere {

class Prompts;

class Application : public QApplication {
  Q_OBJECT

 public:
  // `prompts` shows the error boxes and must outlive the application.
  Application(int& argc, char** argv, Prompts& prompts);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Prompts& prompts_;
};

}  // namespace quillmere
