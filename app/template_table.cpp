/*
 * Shows the rows of ReadTemplateAssignments in a table. The constructor builds the empty table and
 * its Close button once; each call of ShowTemplates then replaces all rows, translates the words
 * for the window's language and brings the dialog to the front. Nothing is kept between calls but
 * the widgets.
 */
#include "template_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reason_words.h"
#include "template_assignments.h"
#include "value_words.h"

namespace quillmere {
namespace {

// The order must match the header labels set in the constructor; kColumns, last, is the number of
// columns, here 7.
enum Column { kTemplate, kModule, kType, kRole, kParameter, kKnob, kController, kColumns };

void SetCell(QTableWidget& table, int row, int column, const QString& text,
             const QString& tip = {}) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // never edited
  if (!tip.isEmpty()) item->setToolTip(tip);
  // The table takes ownership of the item and deletes the one it replaces.
  table.setItem(row, column, item);
}

}  // namespace

TTemplateTable::TTemplateTable(QWidget* parent) : QDialog(parent, Qt::Window) {
  setWindowTitle(tr("What the Templates Assign"));
  Table = new QTableWidget(0, kColumns, this);
  Table->setHorizontalHeaderLabels(
      {tr("Template"), tr("Module"), tr("Type"), tr("Role"), tr("Parameter"), tr("Knob"),
       tr("Controller")});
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
  resize(640, 320);
  // Closing only hides the dialog, so it can be filled and shown again.
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::close);
}

void TTemplateTable::ShowTemplates(const QStringList& templates) {
  const std::vector<TemplateAssignment> assignments = ReadTemplateAssignments(templates);
  Table->clearContents();
  // Rows beyond the new count are removed: after 5 assignments, a call with 2 leaves 2 rows. An
  // empty list leaves just the headers.
  Table->setRowCount(static_cast<int>(assignments.size()));
  int row = 0;
  for (const TemplateAssignment& assignment : assignments) {
    // The cell has room for the file name alone; the tool tip's full path tells apart files of the
    // same name in different folders.
    SetCell(*Table, row, kTemplate, QFileInfo(assignment.template_path).fileName(),
            QDir::toNativeSeparators(assignment.template_path));
    // For an invalid template the message stands in the module column, and the other cells after
    // the name stay blank because its fields are empty.
    SetCell(*Table, row, kModule,
            assignment.valid ? TranslateValueWords(assignment.module)
                             : tr("not a valid Nord Modular 3.0 patch"));
    SetCell(*Table, row, kType, assignment.type);
    SetCell(*Table, row, kRole, TranslateReason(assignment.role));
    SetCell(*Table, row, kParameter, TranslateValueWords(assignment.parameter));
    SetCell(*Table, row, kKnob, TranslateValueWords(assignment.knob));
    SetCell(*Table, row, kController, assignment.controller);
    ++row;
  }
  // Only after the cells are filled can the widths follow their texts.
  Table->resizeColumnsToContents();
  show();
  raise();
  activateWindow();
}

}  // namespace quillmere
