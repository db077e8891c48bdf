/*
 * Turns a flat list of target paths into a tree of folders that keeps its counts in the cells'
 * text and the player's choice in the check boxes. ShowBanks comes first: it sets the root that
 * paths are measured from and adds the top item. Counting and choosing both find the item of a
 * target's folder and climb from it through its parents to the top.
 */
#include "bank_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include "library_text.h"

namespace quillmere {
namespace {

constexpr int kRelativeRole = Qt::UserRole;

// The cell's text is the only store of the count, so a column has to be set back to "0" before it
// is counted anew.
void Add(QTreeWidgetItem* item, int column, int count) {
  item->setText(column, QString::number(item->text(column).toInt() + count));
}

}  // namespace

BankTree::BankTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderLabels({tr("Folder"), tr("Files"), tr("Would be rewritten")});
  header()->setSectionResizeMode(kFolder, QHeaderView::Stretch);
  header()->setSectionResizeMode(kFiles, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(kRewritten, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
}

// With the root "C:/Patches", "C:/Patches/Bank A/Leads/x.pch" gives "Bank A/Leads"; a file right
// in the root gives ".", which becomes "".
QString BankTree::RelativeFolder(const std::string& target) const {
  const QString folder = QFileInfo(FromLibraryText(target)).absolutePath();
  const QString relative = QDir(root_).relativeFilePath(folder);
  return relative == QLatin1String(".") ? QString() : relative;
}

QTreeWidgetItem* BankTree::Item(const QString& relative) const {
  QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
  // Splitting "" would give one empty name that no child bears, so the top item is returned before
  // the walk.
  if (item == nullptr || relative.isEmpty()) return item;
  for (const QString& name : relative.split(QLatin1Char('/'))) {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < item->childCount() && found == nullptr; ++i) {
      if (item->child(i)->text(kFolder) == name) found = item->child(i);
    }
    if (found == nullptr) return nullptr;
    item = found;
  }
  return item;
}

// Recurses towards the top: "Bank A/Leads" asks for "Bank A", which asks for "", the top item.
// That item must exist already, as it is what ends the recursion.
QTreeWidgetItem* BankTree::Made(const QString& relative) {
  if (QTreeWidgetItem* item = Item(relative)) return item;
  const int slash = static_cast<int>(relative.lastIndexOf(QLatin1Char('/')));
  QTreeWidgetItem* parent = Made(slash < 0 ? QString() : relative.left(slash));
  auto* item = new QTreeWidgetItem(
      parent, {relative.mid(slash + 1), QStringLiteral("0"), QStringLiteral("0")});
  item->setData(kFolder, kRelativeRole, relative);
  item->setCheckState(kFolder, Qt::Checked);
  return item;
}

void BankTree::ShowBanks(const QString& folder, const std::vector<std::string>& targets,
                         const std::set<std::string>& would_rewrite) {
  clear();
  root_ = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  auto* top = new QTreeWidgetItem(
      this, {QDir::toNativeSeparators(folder), QStringLiteral("0"), QStringLiteral("0")});
  top->setCheckState(kFolder, Qt::Checked);
  // Each folder counts the targets below it, its subfolders' too.
  for (const std::string& target : targets) {
    // A target in "Bank A/Leads" adds 1 to Leads, to Bank A and to the top item.
    for (QTreeWidgetItem* item = Made(RelativeFolder(target)); item != nullptr;
         item = item->parent()) {
      Add(item, kFiles, 1);
    }
  }
  ShowRewritten(targets, would_rewrite);
  expandAll();
}

void BankTree::ShowRewritten(const std::vector<std::string>& targets,
                             const std::set<std::string>& would_rewrite) {
  for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
    (*it)->setText(kRewritten, QStringLiteral("0"));
  }
  for (const std::string& target : targets) {
    if (would_rewrite.count(target) == 0) continue;
    for (QTreeWidgetItem* item = Item(RelativeFolder(target)); item != nullptr;
         item = item->parent()) {
      Add(item, kRewritten, 1);
    }
  }
}

std::vector<std::string> BankTree::Chosen(const std::vector<std::string>& targets) const {
  std::vector<std::string> chosen;
  for (const std::string& target : targets) {
    bool taken = true;
    // The climb ends at the first unchecked folder, so unchecking Bank A leaves out the targets in
    // "Bank A/Leads" even while the box of Leads stays checked.
    for (QTreeWidgetItem* item = Item(RelativeFolder(target)); item != nullptr && taken;
         item = item->parent()) {
      taken = item->checkState(kFolder) == Qt::Checked;
    }
    if (taken) chosen.push_back(target);
  }
  return chosen;
}

}  // namespace quillmere
