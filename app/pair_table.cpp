/*
 * Shows forecast pairs one per row and turns the user's edits into choices grouped by target.
 * ShowPairs stores the pairs, fills the cells and notes each row's starting choice in shown_. The
 * delegate writes a picked module back into its cell, and ItemChanged copies a real difference
 * into shown_ and emits ChoicesChanged. Choices reads pairs_ and shown_ but not the cells, so row
 * numbers must keep matching positions in both vectors; reordering the rows would break that.
 */
#include "pair_table.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <utility>

#include "library_text.h"
#include "reason_words.h"
#include "type_pair_text.h"
#include "value_words.h"

namespace quillmere {
namespace {

// In the target module's cell: the words of every module it may be pointed at, and the
// number of the one it is.
constexpr int kModulesRole = Qt::UserRole;
constexpr int kChosenRole = Qt::UserRole + 1;
// Enough rows to size the columns by, few enough that a large library's pairs size at once.
constexpr int kRowsThatSizeColumns = 300;

// The target module's cell is edited in a list of its choices; a pick is taken at once.
class ModuleChoiceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& /*index*/) const override {
    auto* editor = new QComboBox(parent);
    // The activated signal comes from a user's pick, not from setCurrentIndex, so filling the list
    // in setEditorData commits nothing.
    connect(editor, &QComboBox::activated, this, [this, editor] {
      // The casts are needed because createEditor is const while emitting these signals is not.
      // The commit comes first, as closing ends the edit.
      emit const_cast<ModuleChoiceDelegate*>(this)->commitData(editor);
      emit const_cast<ModuleChoiceDelegate*>(this)->closeEditor(editor);
    });
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* choices = static_cast<QComboBox*>(editor);
    // The view calls this again for an open editor when its cell's data changes, so without the
    // clear the modules would be listed twice.
    choices->clear();
    choices->addItems(index.data(kModulesRole).toStringList());
    choices->setCurrentIndex(index.data(kChosenRole).toInt());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // Each change refills the open editor from the model, so both are read first.
    const auto* choices = static_cast<QComboBox*>(editor);
    const int chosen = choices->currentIndex();
    const QString words = choices->currentText();
    // The number goes in before the words: this call makes ItemChanged see the new choice and
    // emit, and the next one finds the choice already noted and stays silent.
    model->setData(index, chosen, kChosenRole);
    model->setData(index, words, Qt::DisplayRole);
  }
};

QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Without the editable flag a double-click opens no editor here; the target module's item keeps
  // its default flags and so can be edited.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

PairTable::PairTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setHorizontalHeaderLabels({tr("Target"), tr("Template Module"), tr("Target Module"), tr("How")});
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setResizeContentsPrecision(kRowsThatSizeColumns);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed);
  // The view does not take ownership of a delegate, so the table is made its parent.
  setItemDelegateForColumn(kTargetModule, new ModuleChoiceDelegate(this));
  connect(this, &QTableWidget::itemChanged, this, &PairTable::ItemChanged);
}

void PairTable::ShowPairs(std::vector<ForecastPair> pairs) {
  // Until this is cleared, ItemChanged returns at once; a row being filled may still lack cells,
  // and has no entry in shown_ yet.
  filling_ = true;
  pairs_ = std::move(pairs);
  shown_.clear();
  // Going through zero rows deletes the earlier items, so nothing of the last forecast is left in
  // a cell.
  setRowCount(0);
  setRowCount(static_cast<int>(pairs_.size()));
  std::map<std::string, QString> hows;  // the few words of how, translated once each
  for (int row = 0; row < rowCount(); ++row) {
    const ForecastPair& pair = pairs_[static_cast<std::size_t>(row)];
    const QString path = FromLibraryText(pair.target);
    QTableWidgetItem* target = ReadOnlyItem(QFileInfo(path).fileName());
    target->setFlags(target->flags() | Qt::ItemIsUserCheckable);
    target->setCheckState(Qt::Checked);
    target->setToolTip(path);
    setItem(row, kTarget, target);
    setItem(row, kTemplateModule,
            ReadOnlyItem(TranslateValueWords(FromLibraryText(pair.template_module))));
    QStringList modules;
    int paired = 0;
    for (const ForecastPair::Module& module : pair.modules) {
      // The position is taken before the module's words are appended. With modules at section 1,
      // indexes 2 and 5, and a pair aimed at index 5, one entry is in the list at the match, so
      // paired becomes 1.
      if (module.section == pair.pair.target_section && module.index == pair.pair.target_index) {
        paired = static_cast<int>(modules.size());
      }
      modules << TranslateValueWords(FromLibraryText(module.words));
    }
    auto* chosen = new QTableWidgetItem(modules.value(paired));
    chosen->setData(kModulesRole, modules);
    chosen->setData(kChosenRole, paired);
    setItem(row, kTargetModule, chosen);
    const std::string how = PairHowWords(pair.pair);
    auto known = hows.find(how);
    if (known == hows.end()) known = hows.emplace(how, TranslateReason(how)).first;
    setItem(row, kHow, ReadOnlyItem(known->second));
    // The noted choice must equal what ChoiceIn would read from the cells just set, or the first
    // unrelated change would count as a choice.
    shown_.push_back({true, paired});
  }
  resizeColumnsToContents();
  filling_ = false;
}

// Reads the choice from the cells themselves, so both items of the row must exist.
PairTable::RowChoice PairTable::ChoiceIn(int row) const {
  return {item(row, kTarget)->checkState() == Qt::Checked,
          item(row, kTargetModule)->data(kChosenRole).toInt()};
}

void PairTable::ItemChanged(QTableWidgetItem* changed) {
  if (filling_) return;
  const int row = changed->row();
  const RowChoice now = ChoiceIn(row);
  // Several changes to an item can leave the choice as it was, such as new display words;
  // listeners hear only of a different check state or module number.
  if (now == shown_[static_cast<std::size_t>(row)]) return;
  shown_[static_cast<std::size_t>(row)] = now;
  emit ChoicesChanged();
}

std::map<std::string, std::vector<PairChoice>> PairTable::Choices() const {
  std::map<std::string, std::vector<PairChoice>> choices;
  for (std::size_t row = 0; row < pairs_.size(); ++row) {
    const ForecastPair& shown = pairs_[row];
    const TypePair& pair = shown.pair;
    const ForecastPair::Module& module =
        shown.modules[static_cast<std::size_t>(shown_[row].module)];
    // Compares with the pairing's own module, so a row pointed elsewhere and then back again
    // counts as unmoved.
    const bool moved = module.section != pair.target_section || module.index != pair.target_index;
    if (shown_[row].checked && !moved) continue;
    PairChoice choice;
    choice.template_number = pair.template_number;
    choice.template_section = pair.template_section;
    choice.template_index = pair.template_index;
    choice.target_section = pair.target_section;
    choice.target_index = pair.target_index;
    // An unchecked row leaves the chosen fields as PairChoice starts them, even if another module
    // was picked in it.
    if (shown_[row].checked) {
      choice.chosen_section = module.section;
      choice.chosen_index = module.index;
    }
    // A target gets an entry only when one of its rows differs, and its choices keep the order of
    // the rows.
    choices[shown.target].push_back(choice);
  }
  return choices;
}

}  // namespace quillmere
