// What a run disables while it goes. The About box and the last run's report change
// nothing, so they stay at hand.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include "main_window.h"
#include "radio_group.h"

namespace quillmere {

TForm1::RunLock::RunLock(TForm1& form) : form_(form) {
  for (QWidget* widget : std::initializer_list<QWidget*>{
           form.SelectTemplateFilesBt, form.AssignToPchBt, form.AssignGroup, form.RemoveOld}) {
    widgets_.emplace_back(widget, widget->isEnabled());
    widget->setEnabled(false);
  }
  // The recent lists' submenu is in File's actions; its items are disabled as well.
  for (QAction* action :
       form.File1->actions() + form.RecentTemplates1->actions() + form.Misc->actions()) {
    if (action == form.About1 || action == form.LastRunReport1) continue;
    actions_.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  form.running_ = true;
  form.stop_requested_ = false;
  form.AssignToPchBt->hide();
  form.StopBt->setEnabled(true);
  form.StopBt->show();
}

TForm1::RunLock::~RunLock() {
  form_.StopBt->hide();
  form_.AssignToPchBt->show();
  for (const auto& [widget, enabled] : widgets_) widget->setEnabled(enabled);
  for (const auto& [action, enabled] : actions_) action->setEnabled(enabled);
  form_.running_ = false;
  form_.ShowUndoOffered();  // the run may have left one to undo, or undone the last
}

}  // namespace quillmere
