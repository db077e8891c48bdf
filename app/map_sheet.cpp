#include "map_sheet.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <memory>

namespace quillmere {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// QtGui's fonts need an application object; a command line has none and no display.
std::unique_ptr<QGuiApplication> ApplicationIfNone() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quillmere-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

bool WriteMapSheet(const std::string& path, const std::vector<SheetPage>& pages,
                   std::string* error) {
  const std::unique_ptr<QGuiApplication> application = ApplicationIfNone();
  QPdfWriter writer(FromUtf8(path));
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
  QFont body = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  body.setPointSizeF(8);
  QFont heading = body;
  heading.setBold(true);
  heading.setPointSizeF(10);
  const QRect area = painter.viewport();
  bool first = true;
  for (const SheetPage& page : pages) {
    if (!first) writer.newPage();
    first = false;
    painter.setFont(heading);
    int y = painter.fontMetrics().ascent();
    painter.drawText(0, y, FromUtf8(page.title));
    y += painter.fontMetrics().lineSpacing() * 2;
    painter.setFont(body);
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
  if (!painter.end()) {
    *error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace quillmere
