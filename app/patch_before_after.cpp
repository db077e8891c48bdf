/*
 * Sets a patch's knobs and controllers before and after a run next to each other in a table.
 * ShowPatch first takes the file's present assignments for both sides, then lays the changes over
 * them, so an untouched place reads the same on both. The translated module and parameter words
 * together are the key that joins the two sources, so both must be worded alike.
 */
#include "patch_before_after.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <map>
#include <utility>

#include "template_assignments.h"
#include "value_words.h"

namespace quillmere {
namespace {

// A place's numbers: knob and controller before, then knob and controller after.
using Numbers = std::array<QString, 4>;

// "none" is what the report says of no number; the view leaves that cell empty.
QString Shown(const QString& words) {
  // The changes arrive already translated, so the word is compared in its translated form.
  return words == TranslateValueWords(QStringLiteral("none")) ? QString() : words;
}

}  // namespace

TPatchBeforeAfter::TPatchBeforeAfter(QWidget* parent) : QDialog(parent) {
  Table = new QTableWidget(this);
  Table->setColumnCount(6);
  Table->setHorizontalHeaderLabels({tr("Module"), tr("Parameter"), tr("Knob before"),
                                    tr("Controller before"), tr("Knob after"),
                                    tr("Controller after")});
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->hide();
  auto* close = new QPushButton(tr("&Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Table);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(640, 400);
}

void TPatchBeforeAfter::ShowPatch(const QString& path, const std::vector<ShownChange>& changes) {
  setWindowTitle(tr("Before and After: %1").arg(QDir::toNativeSeparators(path)));
  // The places in the file's order, then those only the other side holds.
  std::vector<std::pair<QString, QString>> places;
  std::map<std::pair<QString, QString>, Numbers> numbers;
  for (const TemplateAssignment& now : ReadTemplateAssignments({path})) {
    if (!now.valid) continue;
    // In the words of the report's table, which the changes come in.
    const std::pair<QString, QString> place{TranslateValueWords(now.module),
                                            TranslateValueWords(now.parameter)};
    const QString knob = TranslateValueWords(now.knob);
    places.push_back(place);
    // The knob and controller fill both halves; a change later replaces only its own kind.
    numbers[place] = {knob, now.controller, knob, now.controller};
  }
  std::map<std::pair<QString, QString>, bool> changed;
  for (const ShownChange& change : changes) {
    const std::pair<QString, QString> place{change.module, change.parameter};
    // The count must come before the lookup below, which inserts a missing place. A second change
    // to the same place, say its controller after its knob, then adds no second row.
    if (numbers.count(place) == 0) places.push_back(place);
    Numbers& shown = numbers[place];
    const std::size_t side = change.knob ? 0 : 1;
    // Both sides are overwritten, so it does not matter which of them the file now holds. A
    // controller going from "CC 74" to "none" sets shown[1] to "CC 74" and empties shown[3],
    // leaving the knob's 0 and 2 alone.
    shown[side] = Shown(change.before);
    shown[side + 2] = Shown(change.after);
    changed[place] = true;
  }
  Table->setRowCount(static_cast<int>(places.size()));
  for (int row = 0; row < Table->rowCount(); ++row) {
    const auto& place = places[static_cast<std::size_t>(row)];
    const Numbers& shown = numbers[place];
    // The order must match the header labels set in the constructor.
    const QStringList cells = {place.first, place.second, shown[0], shown[1], shown[2], shown[3]};
    for (int column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      QFont font = item->font();
      // The mark is per place, so all six cells of a row turn bold even when only its knob
      // changed.
      font.setBold(changed.count(place) != 0);
      item->setFont(font);
      Table->setItem(row, column, item);
    }
  }
  Table->resizeColumnsToContents();
}

}  // namespace quillmere
