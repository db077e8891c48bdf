#include "template_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "patch.h"
#include "template_assignments.h"

namespace quillmere {
namespace {

enum Column { kTemplate, kModule, kParameter, kKnob, kController, kColumns };

QString Number(std::uint16_t value) { return value == NotSet ? QString() : QString::number(value); }

QString ModuleText(const TemplateAssignment& assignment) {
  if (!assignment.valid) return TTemplateTable::tr("not a valid Nord Modular 3.0 patch");
  if (assignment.section == kSection2) {
    return TTemplateTable::tr("morph %1").arg(assignment.parameter);
  }
  QString text =
      TTemplateTable::tr("section %1 module %2").arg(assignment.section).arg(assignment.module);
  if (!assignment.module_name.isEmpty())
    text += QStringLiteral(" \"%1\"").arg(assignment.module_name);
  return text;
}

QString ParameterText(const TemplateAssignment& assignment) {
  if (!assignment.valid || assignment.section == kSection2) return {};
  return QString::number(assignment.parameter);
}

void SetCell(QTableWidget& table, int row, int column, const QString& text,
             const QString& tip = {}) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // never edited
  if (column >= kParameter) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!tip.isEmpty()) item->setToolTip(tip);
  table.setItem(row, column, item);
}

}  // namespace

TTemplateTable::TTemplateTable(QWidget* parent) : QDialog(parent, Qt::Window) {
  setWindowTitle(tr("What the Templates Assign"));
  Table = new QTableWidget(0, kColumns, this);
  Table->setHorizontalHeaderLabels(
      {tr("Template"), tr("Module"), tr("Parameter"), tr("Knob"), tr("Controller")});
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setStretchLastSection(true);
  CloseBt = new QPushButton(tr("&Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseBt);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Table);
  layout->addLayout(buttons);
  resize(560, 320);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::close);
}

void TTemplateTable::ShowTemplates(const QStringList& templates) {
  const std::vector<TemplateAssignment> assignments = ReadTemplateAssignments(templates);
  Table->clearContents();
  Table->setRowCount(static_cast<int>(assignments.size()));
  int row = 0;
  for (const TemplateAssignment& assignment : assignments) {
    SetCell(*Table, row, kTemplate, QFileInfo(assignment.template_path).fileName(),
            QDir::toNativeSeparators(assignment.template_path));
    SetCell(*Table, row, kModule, ModuleText(assignment));
    SetCell(*Table, row, kParameter, ParameterText(assignment));
    SetCell(*Table, row, kKnob, assignment.valid ? Number(assignment.knob) : QString());
    SetCell(*Table, row, kController, assignment.valid ? Number(assignment.ctrl) : QString());
    ++row;
  }
  Table->resizeColumnsToContents();
  show();
  raise();
  activateWindow();
}

}  // namespace quillmere
