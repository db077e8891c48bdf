// A run's change rows as the report window's table shows them, read-only, in the columns of
// batch/change_rows.h: in their given order until sort() orders them by a column's words.
// A view asks only for the cells it draws, so a large run costs no item per cell.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace quillmere {

struct ChangeRow;

// Shared by the model and whoever saves the rows, and never changed once made.
using SharedChangeRows = std::shared_ptr<const std::vector<ChangeRow>>;

class ChangeTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ChangeTableModel(QObject* parent);

  // Shows `rows` (none when null) in their order; the order a sort chose is forgotten.
  void SetRows(SharedChangeRows rows);
  // The folder a folder run took its targets from: the target shows as its path below it.
  // Empty, or a target elsewhere: as its file name.
  void SetBaseFolder(const QString& folder);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // The target shows as its path below the base folder, its whole path in the tooltip; the kinds
  // are in the window's language, the rest in the report's words.
  QVariant data(const QModelIndex& index, int role) const override;
  // The headings in the window's language.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Orders the rows as they stand by the words shown in `column`: runs of digits by their
  // value, the rest without regard to case; equal rows keep their order. A column out of
  // range gives back the given order.
  void sort(int column, Qt::SortOrder order) override;

 private:
  QString ShownText(std::size_t row, int column) const;

  const QStringList headings_;
  SharedChangeRows rows_;
  QString base_folder_;
  std::vector<std::size_t> order_;  // shown row r is (*rows_)[order_[r]]
};

}  // namespace quillmere
