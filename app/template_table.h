// Misc, "What the templates assign…": a read-only table of every assignment the chosen
// templates hold, in a resizable window of its own.
#pragma once

#include <QDialog>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QPushButton;
class QTableWidget;
QT_END_NAMESPACE

namespace quillmere {

class TTemplateTable : public QDialog {
  Q_OBJECT

 public:
  explicit TTemplateTable(QWidget* parent);

  // Reads `templates` afresh and shows one row per assignment, in a player's words:
  // template, module, its type, its role in the template, parameter, knob and controller.
  void ShowTemplates(const QStringList& templates);

  QTableWidget* Table;
  QPushButton* CloseBt;
};

}  // namespace quillmere
