// A captioned group of radio buttons, one column, whose value is the index of the selected
// item: 0 for the first, and -1 when no item is selected.
#pragma once

#include <QGroupBox>

QT_BEGIN_NAMESPACE
class QButtonGroup;
class QRadioButton;
QT_END_NAMESPACE

namespace quillmere {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // The items are laid out top to bottom in the order given.
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  int ItemIndex() const;
  // Selects item `index`; any index outside the items selects none.
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const;

 private:
  QButtonGroup* buttons_;
};

}  // namespace quillmere
