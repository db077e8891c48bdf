/*
 * Builds the whole dialog in its constructor from fixed pixel coordinates. The font and size are
 * set first, then come the panel with its labels, the address field and the button. The children
 * inherit the dialog's font, so the text measured in CreatePanel relies on that order.
 */
#include "about_box.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "version.h"

namespace quillmere {

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(tr("About"));
  QFont small = font();
  small.setPixelSize(11);  // the designed 8-point face the pixel layout was made for
  setFont(small);
  setFixedSize(304, 221);
  CreatePanel();
  CreateContact();
  OKButton = new QPushButton(tr("OK"), this);
  OKButton->setGeometry(111, 188, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // Edit2 was made before the button, so in creation order Tab would reach it first.
  setTabOrder(OKButton, Edit2);
  OKButton->setFocus();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // For the 304 by 221 box rect().center() is (151, 110); on a free area of 1920 by 1040 at the
  // origin, centred on (959, 519), the box goes to (808, 409).
  move(screen.center() - rect().center());
}

void TAboutBox::CreatePanel() {
  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 8, 289, 169);
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setGeometry(16, 16, 33, 33);
  ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  ProgramIcon->setScaledContents(true);
  ProductName = new QLabel(tr("Quillmere, version %1").arg(QLatin1String(kVersion)), Panel1);
  ProductName->setGeometry(64, 24, 169, 25);
  ProductName->setAlignment(Qt::AlignCenter);
  ProductName->setWordWrap(true);
  Copyright = new QLabel(tr("Copyright \u00a9 2026 the Quillmere developers"), Panel1);
  Copyright->setGeometry(8, 48, 273, 13);
  Copyright->setAlignment(Qt::AlignCenter);
  Comments = new QLabel(tr("How to use the program is told in Quillmere.txt, the short guide "
                           "that comes with it."),
                        Panel1);
  Comments->setWordWrap(true);
  // Measured with wrapping already on, so a longer translation gets more lines; 40 pixels are free
  // before Label2 at 120.
  Comments->setGeometry(8, 80, 273, Comments->heightForWidth(273));
  Label2 = new QLabel(tr("Suggestions and bug reports:"), Panel1);
  Label2->move(8, 120);
  Label2->adjustSize();
}

void TAboutBox::CreateContact() {
  // On the box rather than in the panel, and above it, so it shows inside the panel's frame.
  Edit2 = new QLineEdit(QStringLiteral("quillmere@example.org"), this);
  // In the box's coordinates: 16 is the panel's 8 plus Label2's 8, so the two line up.
  Edit2->setGeometry(16, 144, 273, 21);
  Edit2->setReadOnly(true);
  QPalette colours = Edit2->palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::Window));
  Edit2->setPalette(colours);
  Edit2->raise();
}

}  // namespace quillmere
