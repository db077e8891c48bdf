// The library's controller map as a table over a model: a row for each number and what it
// drives (and one for the patches where it drives nothing), with, when templates were
// chosen, what the templates give that number and how far it reaches; a number the templates
// give and no patch uses has its row of patches where it drives nothing.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <vector>

#include "library_map.h"

namespace quillmere {

class LibraryMapModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kNumber, kDrives, kPatches, kTemplates };
  // The role by which every column sorts: the panel's order for numbers, counts as numbers.
  static constexpr int kSortRole = Qt::UserRole;

  explicit LibraryMapModel(QObject* parent = nullptr);

  // Shows `library` (and `coverage`, when not null), which the model keeps.
  void SetMap(std::unique_ptr<LibraryMap> library, std::unique_ptr<TemplateCoverage> coverage);
  const LibraryMap* library() const { return library_.get(); }
  const TemplateCoverage* coverage() const { return coverage_.get(); }

  // The paths of the patches behind a row, in the library's order.
  QStringList PatchesBehind(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Line {
    std::size_t row;  // in rows_
    int use;          // in its uses, or -1 for the patches where the number drives nothing
  };

  std::unique_ptr<LibraryMap> library_;
  std::unique_ptr<TemplateCoverage> coverage_;
  std::vector<ControllerMap::Row> rows_;
  std::vector<QString> coverage_texts_;  // by row of rows_; empty where the templates give none
  std::vector<Line> lines_;
};

}  // namespace quillmere
