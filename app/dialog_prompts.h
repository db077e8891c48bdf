// The real dialogs and message boxes, for the program itself.
#pragma once

#include "prompts.h"

namespace quillmere {

// Each call puts up its dialog and returns only once the user has answered it, so callers can act
// on the result in their next line. There are no fields: everything a box needs comes in with the
// call.
class DialogPrompts : public Prompts {
 public:
  QStringList ChooseFiles(const OpenDialog& dialog) override;
  QString ChooseFolder(const QString& title, const QString& initial_dir) override;
  // Cancelling gives back an empty string, as in ChooseFolder.
  QString ChooseSaveFile(const QString& title, const QString& suggested, SavedFile kinds) override;
  void ShowError(const QString& caption, const QString& text) override;
  void ShowInformation(const QString& caption, const QString& text) override;
  bool ShowRunError(const QString& caption, const QString& text) override;
  RewriteAnswer ConfirmRewrite(const QString& caption, const QString& text) override;
  bool OfferReport(const QString& caption, const QString& text) override;
  bool ConfirmUndo(const QString& caption, const QString& text) override;
  bool ConfirmStopAndClose(const QString& caption, const QString& text) override;
};

}  // namespace quillmere
