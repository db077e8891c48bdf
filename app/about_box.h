// The modal box that names the program and its version and says where to send reports.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace quillmere {

// A fresh box is built for every opening and placed in the middle of the screen.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // The box owns every component.
  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Copyright;
  QLabel* Comments;
  QLabel* Label2;
  QLineEdit* Edit2;
  QPushButton* OKButton;

 private:
  void CreatePanel();
  void CreateContact();
};

}  // namespace quillmere
