// Reading the remembered settings while the window is built, and storing them at exit.
#include <QAction>
#include <QCheckBox>
#include <algorithm>

#include "error_box.h"
#include "main_window.h"
#include "radio_group.h"
#include "run.h"
#include "settings_keys.h"
#include "settings_store.h"

namespace quillmere {
namespace {

QString Name(const char* name) { return QString::fromLatin1(name); }

QStringList ProgramKeyPath() { return {Name(kSoftwareKey), Name(kProgramKey)}; }

// The value of the `number`th recent template list, from 1.
QString RecentTemplatesName(int number) {
  return Name(kRecentTemplatesValue) + QString::number(number);
}

// The group's item for a stored mode: a value beyond the modes and kNone counts as the
// nearest of them, so a damaged store still leaves the group in a state it can show.
int StoredMode(int value) {
  int lowest = static_cast<int>(AssignMode::kNone);
  int highest = lowest;
  for (const AssignModeName& entry : kAssignModeNames) {
    lowest = std::min(lowest, static_cast<int>(entry.mode));
    highest = std::max(highest, static_cast<int>(entry.mode));
  }
  return std::clamp(value, lowest, highest);
}

}  // namespace

// A damaged value must not lock the user out: its message is shown, the values before it
// stay applied, the rest keep their defaults, and the next exit writes all of them afresh.
// A settings file left unread is shown the same way, with every value at its default.
void TForm1::ReadSettings() {
  SettingsStore store(settings_, ProgramKeyPath());
  try {
    store.CheckFileWasRead();
    store.OpenRoot();
    if (store.OpenKey(Name(kSoftwareKey), false) && store.OpenKey(Name(kProgramKey), false) &&
        store.OpenKey(Name(kRecentKey), false)) {
      TemplateDir = store.ReadString(Name(kTemplatePathValue));
      OpenTemplate.initial_dir = TemplateDir;
      PatchDir = store.ReadString(Name(kPatchPathValue));
      OpenPch.initial_dir = PatchDir;
      AssignGroup->SetItemIndex(StoredMode(store.ReadInteger(Name(kAssignModeValue))));
      RemoveOld->setChecked(store.ReadInteger(Name(kRemoveOldValue)) != 0);
      if (store.HasValue(Name(kKeepBackupsValue))) {
        KeepBackups->setChecked(store.ReadInteger(Name(kKeepBackupsValue)) != 0);
      }
      if (store.HasValue(Name(kAskBeforeRewritingValue))) {
        AskBeforeRewriting->setChecked(store.ReadInteger(Name(kAskBeforeRewritingValue)) != 0);
      }
      if (store.HasValue(Name(kMatchByTypeValue))) {
        MatchByType->setChecked(store.ReadInteger(Name(kMatchByTypeValue)) != 0);
      }
      if (store.HasValue(Name(kMatchByRoleValue))) {
        MatchByRole->setChecked(store.ReadInteger(Name(kMatchByRoleValue)) != 0);
      }
      ReadRecentTemplates(store);
    }
  } catch (const SettingsError& error) {
    ShowErrorBox(prompts_, error);
  }
  store.Release();
  ShowRecentTemplates();
}

// Each list as it is read, so that a damaged one leaves those before it.
void TForm1::ReadRecentTemplates(SettingsStore& store) {
  for (int number = 1; number <= RecentTemplates::kMaxLists; ++number) {
    const QString name = RecentTemplatesName(number);
    if (!store.HasValue(name)) continue;
    recent_templates_.Append(RecentTemplates::FromStoredText(store.ReadString(name)));
  }
}

// Recent is emptied before it is written, so it holds nothing but the window's values. A failed
// write is shown; what was written before it stays, and the program still ends. So is a file
// that is not the user's own to change: it is left as it is.
void TForm1::WriteSettings() {
  SettingsStore store(settings_, ProgramKeyPath());
  try {
    store.OpenRoot();
    if (store.OpenKey(Name(kSoftwareKey), true)) {
      if (RemoveRegInfo->isChecked()) {
        store.DeleteKey(Name(kProgramKey));
      } else if (store.OpenKey(Name(kProgramKey), true)) {
        store.DeleteKey(Name(kRecentKey));
        if (store.OpenKey(Name(kRecentKey), true)) {
          store.WriteString(Name(kTemplatePathValue), TemplateDir);
          store.WriteString(Name(kPatchPathValue), PatchDir);
          store.WriteInteger(Name(kAssignModeValue), AssignGroup->ItemIndex());
          store.WriteInteger(Name(kRemoveOldValue), RemoveOld->isChecked() ? 1 : 0);
          store.WriteInteger(Name(kKeepBackupsValue), KeepBackups->isChecked() ? 1 : 0);
          store.WriteInteger(Name(kAskBeforeRewritingValue),
                             AskBeforeRewriting->isChecked() ? 1 : 0);
          store.WriteInteger(Name(kMatchByTypeValue), MatchByType->isChecked() ? 1 : 0);
          store.WriteInteger(Name(kMatchByRoleValue), MatchByRole->isChecked() ? 1 : 0);
          int number = 0;
          for (const QStringList& files : recent_templates_.lists()) {
            if (!RecentTemplates::CanStore(files)) continue;
            store.WriteString(RecentTemplatesName(++number), RecentTemplates::StoredText(files));
          }
        }
      }
    }
    store.CheckChangesWereWritten();
  } catch (const SettingsError& error) {
    ShowErrorBox(prompts_, error);
  }
  store.Release();
}

}  // namespace quillmere
