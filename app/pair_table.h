// The pairs a forecast made by role or type, in its details: a row each (target, template
// module, target module, how) with a check box. Unchecking a row leaves its target module
// out of this run; the target module's cell offers the target's modules of the pair's type,
// to point the pair at another. The choices hold for this run only.
#pragma once

#include <QTableWidget>
#include <map>
#include <string>
#include <vector>

#include "forecast.h"
#include "prepared_template.h"

namespace quillmere {

class PairTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit PairTable(QWidget* parent = nullptr);

  // Shows `pairs` in their order, each checked and at the module the pairing gave it.
  void ShowPairs(std::vector<ForecastPair> pairs);
  // What the rows now ask, by target: an unchecked pair goes to no module, one pointed at
  // another module goes there; the others need no choice.
  std::map<std::string, std::vector<PairChoice>> Choices() const;

  enum Column { kTarget, kTemplateModule, kTargetModule, kHow, kColumns };

 signals:
  // A row was checked or unchecked, or pointed at another module.
  void ChoicesChanged();

 private:
  // A row's choice: checked or not, and the number of its module among its pair's modules.
  struct RowChoice {
    bool checked;
    int module;
    bool operator==(const RowChoice& other) const {
      return checked == other.checked && module == other.module;
    }
  };
  RowChoice ChoiceIn(int row) const;
  void ItemChanged(QTableWidgetItem* item);

  std::vector<ForecastPair> pairs_;  // by row
  std::vector<RowChoice> shown_;     // by row, as last told
  bool filling_ = false;
};

}  // namespace quillmere
