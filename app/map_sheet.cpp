#include "map_sheet.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <memory>

namespace quillmere {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// QtGui's fonts need an application object; a command line has none, and may have no
// display. Windows always has its desktop, and a static Qt links only its own platform there.
std::unique_ptr<QGuiApplication> ApplicationIfNone() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
#ifndef Q_OS_WIN
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  static int argc = 1;
  static char name[] = "quillmere-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

struct SheetFonts {
  QFont heading;
  QFont body;
};

// A page's heading and its lines, going on to further pages when they do not fit.
void DrawPage(const SheetPage& page, const SheetFonts& fonts, QPdfWriter& writer,
              QPainter& painter) {
  const QRect area = painter.viewport();
  painter.setFont(fonts.heading);
  int y = painter.fontMetrics().ascent();
  painter.drawText(0, y, FromUtf8(page.title));
  y += painter.fontMetrics().lineSpacing() * 2;
  painter.setFont(fonts.body);
  const int line = painter.fontMetrics().lineSpacing();
  const QStringList lines = FromUtf8(page.text).split('\n');
  for (const QString& text : lines) {
    // A line too long for the page goes on below, indented, rather than off its edge.
    QString rest = text;
    bool continued = false;
    do {
      if (y + line > area.height()) {
        writer.newPage();
        y = painter.fontMetrics().ascent();
      }
      const QString indent = continued ? QStringLiteral("    ") : QString();
      int fit = static_cast<int>(rest.size());
      while (fit > 1 &&
             painter.fontMetrics().horizontalAdvance(indent + rest.left(fit)) > area.width()) {
        --fit;
      }
      painter.drawText(0, y, indent + rest.left(fit));
      rest = rest.mid(fit);
      y += line;
      continued = true;
    } while (!rest.isEmpty());
  }
}

}  // namespace

bool WriteMapSheet(const std::string& path, const SheetPage& library,
                   const std::vector<SheetPage>& patches, std::string* error) {
  const std::unique_ptr<QGuiApplication> application = ApplicationIfNone();
  QSaveFile file(FromUtf8(path));
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString().toStdString();
    return false;
  }
  QPdfWriter writer(&file);
  writer.setPageSize(
      QPageSize(QSizeF(210, 279.4), QPageSize::Millimeter, QStringLiteral("A4 and Letter")));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setTitle(QStringLiteral("Library Controller Map"));
  writer.setCreator(QStringLiteral("Quillmere"));
  QPainter painter;
  if (!painter.begin(&writer)) {
    *error = "cannot write the file";
    return false;
  }
  SheetFonts fonts;
  fonts.body = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fonts.body.setPointSizeF(8);
  fonts.heading = fonts.body;
  fonts.heading.setBold(true);
  fonts.heading.setPointSizeF(10);
  DrawPage(library, fonts, writer, painter);
  for (const SheetPage& page : patches) {
    writer.newPage();
    DrawPage(page, fonts, writer, painter);
  }
  if (!painter.end() || !file.commit()) {
    *error = file.errorString().isEmpty() ? std::string("cannot write the file")
                                          : file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace quillmere
