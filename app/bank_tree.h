// The bank folders of a folder run, in its forecast's details: the chosen folder and every
// folder below it that holds targets, as a tree with a check box each and its counts (files,
// would be rewritten). Unchecking a folder leaves the targets below it out of this run; the
// choice is not kept.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <set>
#include <string>
#include <vector>

namespace quillmere {

class BankTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit BankTree(QWidget* parent = nullptr);

  // Shows the folders of `targets` below `folder`, each checked; `would_rewrite` holds the
  // targets the forecast would rewrite.
  void ShowBanks(const QString& folder, const std::vector<std::string>& targets,
                 const std::set<std::string>& would_rewrite);
  // Counts again which of the shown `targets` a later forecast would rewrite; the checks
  // stay as the player left them.
  void ShowRewritten(const std::vector<std::string>& targets,
                     const std::set<std::string>& would_rewrite);
  // The targets, in their order, whose folder and every folder above it up to the chosen
  // one are checked.
  std::vector<std::string> Chosen(const std::vector<std::string>& targets) const;
  // The item of the folder `relative` to the chosen one ("" for itself, "Bank A/Leads"),
  // or null.
  QTreeWidgetItem* Item(const QString& relative) const;

  enum Column { kFolder, kFiles, kRewritten };

 private:
  // The item of `relative`, made with the items above it when missing.
  QTreeWidgetItem* Made(const QString& relative);
  // Below the chosen folder, with '/' between the folders; "" for the folder itself.
  QString RelativeFolder(const std::string& target) const;

  QString root_;
};

}  // namespace quillmere
