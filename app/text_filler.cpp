#include "text_filler.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace quillmere {
namespace {

// About 3 ms of layout each on a calm machine.
constexpr qsizetype kPieceLength = 64 * 1024;

// Where the piece that starts at `from` ends: after the first line end past kPieceLength
// characters, so that a piece never parts a CR LF or a surrogate pair.
qsizetype PieceEnd(const QString& text, qsizetype from) {
  const qsizetype line_end = text.indexOf(QLatin1Char('\n'), from + kPieceLength);
  return line_end < 0 ? text.size() : line_end + 1;
}

}  // namespace

TextFiller::TextFiller(QPlainTextEdit& edit) : QObject(&edit), edit_(edit) {
  edit_.setUndoRedoEnabled(false);  // steps would hold the text a second time
  next_piece_.setInterval(0);
  connect(&next_piece_, &QTimer::timeout, this, &TextFiller::AppendPiece);
}

void TextFiller::Fill(const QString& text) {
  text_ = text;
  filled_ = PieceEnd(text_, 0);
  edit_.setPlainText(text_.left(filled_));
  if (filled_ < text_.size()) {
    next_piece_.start();
  } else {
    next_piece_.stop();
  }
}

// A cursor of its own, at the end: the edit's cursor and scroll position stay where they are.
void TextFiller::AppendPiece() {
  const qsizetype end = PieceEnd(text_, filled_);
  QTextCursor cursor(edit_.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text_.mid(filled_, end - filled_));
  filled_ = end;
  if (filled_ == text_.size()) next_piece_.stop();
}

}  // namespace quillmere
