// A read-only QPlainTextEdit's text put in by pieces, one per turn of the event loop, so that
// the window keeps answering while a large run's report (1.7 MB, 60-200 ms at once) goes in.
// A text of one piece goes in at once.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace quillmere {

class TextFiller : public QObject {
  Q_OBJECT

 public:
  // Fills `edit`, whose child it becomes. The edit keeps no undo steps.
  explicit TextFiller(QPlainTextEdit& edit);

  // Replaces the edit's text with `text`: its first piece now, the others later, in order.
  // What is left of a text given before is dropped.
  void Fill(const QString& text);

 private:
  void AppendPiece();

  QPlainTextEdit& edit_;
  QString text_;
  qsizetype filled_ = 0;  // characters of text_ in the edit
  QTimer next_piece_;
};

}  // namespace quillmere
