#include "recent_templates.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStyleOptionMenuItem>

#include "main_window.h"

namespace quillmere {
namespace {

// How wide an item's names may be, in average characters, before the end is cut off.
constexpr int kItemChars = 60;

QString Spelling(const QString& path) {
#ifdef Q_OS_WIN
  return QDir::cleanPath(path).toCaseFolded();
#else
  return QDir::cleanPath(path);
#endif
}

bool Alike(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (Spelling(a[i]) != Spelling(b[i])) return false;
  }
  return true;
}

// An item's text as QAction takes it: '&' would mark a mnemonic and a tab would start the
// shortcut's column.
QString ItemText(int number, const QString& names) {
  QString shown = names;
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"))
      .replace(QLatin1Char('\t'), QLatin1Char(' '));
  return QStringLiteral("&%1 ").arg(number) + shown;
}

}  // namespace

void RecentTemplates::Push(const QStringList& files) {
  if (files.isEmpty()) return;
  const int kept = IndexOf(files);
  if (kept >= 0) lists_.removeAt(kept);
  lists_.prepend(files);
  while (lists_.size() > kMaxLists) lists_.removeLast();
}

void RecentTemplates::Append(const QStringList& files) {
  if (files.isEmpty() || lists_.size() >= kMaxLists || IndexOf(files) >= 0) return;
  lists_.append(files);
}

void RecentTemplates::Remove(const QStringList& files) {
  const int kept = IndexOf(files);
  if (kept >= 0) lists_.removeAt(kept);
}

bool RecentTemplates::CanStore(const QStringList& files) {
  for (const QString& file : files) {
    if (file.contains(QLatin1Char('\n')) || file.contains(QLatin1Char('\r'))) return false;
  }
  return true;
}

QString RecentTemplates::StoredText(const QStringList& files) {
  return files.join(QLatin1Char('\n'));
}

QStringList RecentTemplates::FromStoredText(const QString& text) {
  return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int RecentTemplates::IndexOf(const QStringList& files) const {
  for (qsizetype i = 0; i < lists_.size(); ++i) {
    if (Alike(lists_[i], files)) return static_cast<int>(i);
  }
  return -1;
}

void RecentTemplatesMenu::SetGreyed(const QAction* action, bool greyed) {
  if (greyed) {
    greyed_.insert(action);
  } else {
    greyed_.remove(action);
  }
}

// Only the colours of the text that is not highlighted change: the item under the pointer
// looks as any other there, so that the user sees it can be picked.
void RecentTemplatesMenu::initStyleOption(QStyleOptionMenuItem* option,
                                          const QAction* action) const {
  QMenu::initStyleOption(option, action);
  if (!greyed_.contains(action)) return;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
      option->palette.setColor(group, role, option->palette.color(QPalette::Disabled, role));
    }
  }
}

void TForm1::CreateRecentTemplates() {
  RecentTemplates1 = new RecentTemplatesMenu(tr("&Recent Templates"), File1);
  RecentTemplates1->setToolTipsVisible(true);
  File1->addMenu(RecentTemplates1);
  for (int i = 0; i < RecentTemplates::kMaxLists; ++i) {
    QAction* item = RecentTemplates1->addAction(QString());
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, i] { TakeRecentTemplates(i); });
    RecentTemplateItems << item;
  }
  // Files may go or come back while the window is open: looked at when shown.
  connect(RecentTemplates1, &QMenu::aboutToShow, this, &TForm1::ShowRecentTemplates);
}

// A list that was taken is kept as it was, but for a relative path (from the command line),
// which is kept as the file it named then.
void TForm1::RememberTemplates(const QStringList& files) {
  QStringList kept;
  for (const QString& file : files) {
    kept << (QDir::isRelativePath(file) ? QFileInfo(file).absoluteFilePath() : file);
  }
  recent_templates_.Push(kept);
  ShowRecentTemplates();
}

void TForm1::ShowRecentTemplates() {
  const QList<QStringList>& lists = recent_templates_.lists();
  const int width = RecentTemplates1->fontMetrics().averageCharWidth() * kItemChars;
  for (qsizetype i = 0; i < RecentTemplateItems.size(); ++i) {
    QAction* item = RecentTemplateItems[i];
    const bool used = i < lists.size();
    item->setVisible(used);
    // A hidden action reads as disabled, so a run's lock gives it back disabled.
    item->setEnabled(!running_);
    RecentTemplates1->SetGreyed(item, false);
    if (!used) continue;
    QStringList names;
    QStringList paths;
    bool gone = false;
    for (const QString& file : lists[i]) {
      const bool there = QFileInfo::exists(file);
      gone = gone || !there;
      names << QFileInfo(file).fileName();
      paths << QDir::toNativeSeparators(file) + (there ? QString() : tr(" (missing)"));
    }
    const QString shown = RecentTemplates1->fontMetrics().elidedText(
        names.join(QStringLiteral(", ")), Qt::ElideRight, width);
    item->setText(ItemText(static_cast<int>(i) + 1, shown));
    item->setToolTip(paths.join(QLatin1Char('\n')));
    item->setStatusTip(paths.join(QStringLiteral(", ")));
    RecentTemplates1->SetGreyed(item, gone);
  }
  RecentTemplates1->menuAction()->setEnabled(!running_ && !lists.isEmpty());
}

// Checked now, whatever the menu showed: a file may have gone since, or come back.
void TForm1::TakeRecentTemplates(int index) {
  if (running_ || index < 0 || index >= recent_templates_.lists().size()) return;
  const QStringList files = recent_templates_.lists()[index];
  QStringList missing;
  for (const QString& file : files) {
    if (!QFileInfo::exists(file)) missing << QDir::toNativeSeparators(file);
  }
  if (missing.isEmpty()) {
    TakeCheckedTemplates(files);
    return;
  }
  recent_templates_.Remove(files);
  ShowRecentTemplates();
  prompts_.ShowError(tr("Recent Templates"),
                     tr("These template files are gone, so their list is removed from Recent "
                        "Templates:") +
                         QLatin1Char('\n') + missing.join(QLatin1Char('\n')));
}

}  // namespace quillmere
