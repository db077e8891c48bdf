// File, Recent Templates: the template lists the user took last, newest first, kept with the
// other settings, and the submenu that offers them again.
#pragma once

#include <QList>
#include <QMenu>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quillmere {

// At most kMaxLists lists of paths, newest first, no two alike. Paths stay as they were
// taken; two lists are alike when they name the same files in the same order, spelled as
// the system compares names (on Windows either separator and any case).
class RecentTemplates {
 public:
  static constexpr int kMaxLists = 5;

  // Puts `files` first; a list alike kept before leaves its place, and the oldest beyond
  // kMaxLists go. An empty list changes nothing.
  void Push(const QStringList& files);
  // Adds `files` last, as the oldest, unless a list alike is kept or kMaxLists are.
  void Append(const QStringList& files);
  // Removes the list alike `files`, if one is kept.
  void Remove(const QStringList& files);

  [[nodiscard]] const QList<QStringList>& lists() const { return lists_; }

  // A list as one string value in the settings, the paths one to a line: QSettings keeps a
  // string the same way in an INI file and in the registry (REG_SZ), where a list would be
  // a REG_MULTI_SZ there and a comma-separated text here, read back as a string when it
  // holds one path. A path that holds a line break cannot be stored (no Windows name does);
  // its list is kept for the session only.
  [[nodiscard]] static bool CanStore(const QStringList& files);
  [[nodiscard]] static QString StoredText(const QStringList& files);
  // The paths of a stored value; empty lines are left out.
  [[nodiscard]] static QStringList FromStoredText(const QString& text);

 private:
  [[nodiscard]] int IndexOf(const QStringList& files) const;

  QList<QStringList> lists_;
};

// The submenu. An item can be shown greyed while it stays enabled, for a list whose files
// are gone: picking it removes it, which a disabled item could not be picked to do. Greyed
// is the text colour of a disabled item, given to the style in place of the enabled one.
class RecentTemplatesMenu : public QMenu {
  Q_OBJECT

 public:
  using QMenu::QMenu;

  void SetGreyed(const QAction* action, bool greyed);
  [[nodiscard]] bool IsGreyed(const QAction* action) const { return greyed_.contains(action); }

  // Public, so that a test sees what the style is given to draw an item.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  QSet<const QAction*> greyed_;
};

}  // namespace quillmere
