// The window's controls as the user first meets them, the keyboard, the hint, the about box,
// the real error box and the error box for an exception that escapes an event handler.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "about_box.h"
#include "dialog_prompts.h"
#include "radio_group.h"
#include "version.h"
#include "window_harness.h"

using quillmere::TAboutBox;
using quillmere::TForm1;

namespace {

// Centred to within the rounding of a frame of unknown width.
bool IsCentredOn(const QRect& frame, const QPoint& centre) {
  // QRect::center() works in whole pixels, so an even width or height already rounds the result.
  // The limit holds on both axes and is inclusive: an offset of (3, -3) passes, (4, 0) does not.
  const QPoint offset = frame.center() - centre;
  return qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3;
}

// Wine on a display without a window manager places boxes by their client area, not their frame.
bool RunsUnderWine() {
#ifdef Q_OS_WIN
  // GetModuleHandleW takes no reference on the module, so nothing has to be freed. The answer
  // rests on an export that Wine's ntdll.dll has and that of Windows lacks.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// Throws on whatever event it is sent, before QObject sees it, so a single sendEvent is enough to
// let an exception out of a handler.
class Thrower : public QObject {
 public:
  bool event(QEvent* /*event*/) override { throw std::runtime_error("Out of patience"); }
};

}  // namespace

// QTest::qExec finds the tests through the meta-object, so a new one must be a private slot, and
// the .moc include at the end must stay. A slot ending in _data fills the rows for its namesake,
// which then runs once per row. Tests of the main window start their own Workspace, so no state of
// the form passes from one to the next.
class WindowControlTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstStartShowsTheDesign();
  void ControlsCarryTheirTexts_data();
  void ControlsCarryTheirTexts();
  void MenuItemsCarryTheirShortcuts();
  void TabVisitsButtonsGroupAndCheckBox();
  void HintStaysFiveSeconds();
  void AboutBoxIsFreshAndCentredEachTime();
  void ErrorBoxShowsFileNamesAsPlainText();
  void RunErrorBoxOffersToQuietTheRest_data();
  void RunErrorBoxOffersToQuietTheRest();
  void EscapingExceptionIsShownAndTheLoopGoesOn();
  void ProgramFileCarriesIconAndVersion();
};

void WindowControlTest::FirstStartShowsTheDesign() {
  Workspace space;
  TForm1& form = space.Start();
  // Starting must not have asked the user anything. The count at the end of this test relies on
  // that too.
  QVERIFY(TestPrompts().calls.isEmpty());
  QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere"));
  // The designed client area of 266 pixels, and below it the line of the templates.
  QCOMPARE(form.centralWidget()->size(), QSize(232, 266 + 16));
  QCOMPARE(form.minimumSize(), form.maximumSize());  // fixed
  // The menu bar's height depends on the style, so it is read from the widget. Nothing else may
  // add to the 282 pixels of the central widget.
  QCOMPARE(form.height(), form.menuBar()->height() + 266 + 16);
  // QRect::bottom() is top + height - 1. A box from 200 with height 60 ends at 259, so a line
  // placed directly below it starts at 260 and passes.
  QVERIFY(form.TemplateLine->geometry().top() >= form.GroupBox2->geometry().bottom());
  QVERIFY(form.centralWidget()->rect().contains(form.TemplateLine->geometry()));
  QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  QCOMPARE(form.AssignGroup->ItemIndex(), 0);
  QVERIFY(form.RemoveOld->isChecked());
  QVERIFY(!form.AssignToPchBt->isEnabled());
  QVERIFY(!form.AssignToPatchFiles1->isEnabled());
  QVERIFY(!form.AssignToPatchFolder1->isEnabled());
  // An action that cannot be checked also reports itself as unchecked, so the next check would
  // prove little without this one.
  QVERIFY(form.RemoveRegInfo->isCheckable());
  QVERIFY(!form.RemoveRegInfo->isChecked());
  QVERIFY(form.AskBeforeRewriting->isCheckable());
  QVERIFY(form.AskBeforeRewriting->isChecked());
  QVERIFY(form.StatusLabel->text().isEmpty());
  QCOMPARE(form.ProgressBar->minimum(), 0);
  QCOMPARE(form.ProgressBar->maximum(), 100);
  QCOMPARE(form.ProgressBar->value(), 0);
  // The progress bar lies over the status box, in the window rather than in the box.
  QCOMPARE(form.ProgressBar->parentWidget(), form.GroupBox2->parentWidget());
  QVERIFY(form.GroupBox2->geometry().contains(form.ProgressBar->geometry()));
  TestPrompts().QueueFiles({space.Fixture("template_a.pch")});
  form.SelectTemplateFilesBt->click();
  // An empty answer means that no target was chosen: the second dialog is recorded, but there is
  // nothing to assign to.
  TestPrompts().QueueFiles({});
  // click() does nothing on a disabled button. The second recorded call therefore also shows that
  // choosing a template enabled this one.
  form.AssignToPchBt->click();
  // QCOMPARE leaves the function when it fails, so the two lookups below stay within the list.
  QCOMPARE(TestPrompts().calls.size(), 2);
  QVERIFY(TestPrompts().calls[0].initial_dir.isEmpty());  // both start where the system
  QVERIFY(TestPrompts().calls[1].initial_dir.isEmpty());  // dialog chooses
}

// The first column is a key into the table built by the test, the second the exact text expected
// there. An ampersand marks the letter used with Alt; these letters must differ within a menu, and
// among the window's controls and menu titles, as they do here.
void WindowControlTest::ControlsCarryTheirTexts_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");
  QTest::newRow("template button") << "SelectTemplateFilesBt"
                                   << "Select &template patch files…";
  QTest::newRow("assign button") << "AssignToPchBt"
                                 << "Assign to &patch files…";
  QTest::newRow("radio group") << "AssignGroup"
                               << "Assign";
  QTest::newRow("item 0") << "item 0"
                          << "MIDI &controllers";
  QTest::newRow("item 1") << "item 1"
                          << "&Knobs";
  QTest::newRow("item 2") << "item 2"
                          << "MIDI controllers &and knobs";
  QTest::newRow("check box") << "RemoveOld"
                             << "&Remove old assignments";
  QTest::newRow("status box") << "GroupBox2"
                              << "Status";
  QTest::newRow("File menu") << "File1"
                             << "&File";
  QTest::newRow("File item 0") << "File1 0"
                               << "Select &Template Patch Files…";
  QTest::newRow("File item 1") << "File1 1"
                               << "&Recent Templates";
  QTest::newRow("File item 2") << "File1 2"
                               << "Assign To &Patch Files…";
  QTest::newRow("File item 3") << "File1 3"
                               << "Assign To Patch &Folder…";
  QTest::newRow("File item 4") << "File1 4"
                               << "E&xit";
  QTest::newRow("Misc menu") << "Misc"
                             << "&Misc";
  QTest::newRow("Misc item 0") << "Misc 0"
                               << "&About";
#ifdef Q_OS_WIN
  // This item's text, and with it its Alt letter, depends on the platform: R here, S elsewhere.
  // Neither letter is taken by another item of the menu.
  QTest::newRow("Misc item 1") << "Misc 1"
                               << "&Remove Registry Information on Exit";
#else
  QTest::newRow("Misc item 1") << "Misc 1"
                               << "Remove &Saved Settings on Exit";
#endif
  QTest::newRow("Misc item 2") << "Misc 2"
                               << "Keep &Backup Copies";
  QTest::newRow("Misc item 3") << "Misc 3"
                               << "&Last Run Report…";
  QTest::newRow("Misc item 4") << "Misc 4"
                               << "&What the templates assign…";
  QTest::newRow("Misc item 5") << "Misc 5"
                               << "As&k Before Rewriting";
  QTest::newRow("Misc item 6") << "Misc 6"
                               << "&Undo Last Run";
  QTest::newRow("Misc item 7") << "Misc 7"
                               << "Match Modules by &Type When Names Differ";
  QTest::newRow("Misc item 8") << "Misc 8"
                               << "Match Modules by R&ole, Then by Type";
  QTest::newRow("Misc item 9") << "Misc 9"
                               << "Librar&y Controller Map…";
}

void WindowControlTest::ControlsCarryTheirTexts() {
  QFETCH(QString, control);
  Workspace space;
  TForm1& form = space.Start();
  // Built anew for each row from a fresh window. The number in a menu key is the item's position,
  // so moving an item fails its row even if its text is unchanged.
  const QHash<QString, QString> texts = {
      {"SelectTemplateFilesBt", form.SelectTemplateFilesBt->text()},
      {"AssignToPchBt", form.AssignToPchBt->text()},
      {"AssignGroup", form.AssignGroup->title()},
      {"item 0", form.AssignGroup->Item(0)->text()},
      {"item 1", form.AssignGroup->Item(1)->text()},
      {"item 2", form.AssignGroup->Item(2)->text()},
      {"RemoveOld", form.RemoveOld->text()},
      {"GroupBox2", form.GroupBox2->title()},
      {"File1", form.File1->title()},
      {"File1 0", form.File1->actions().value(0)->text()},
      {"File1 1", form.File1->actions().value(1)->text()},
      {"File1 2", form.File1->actions().value(2)->text()},
      {"File1 3", form.File1->actions().value(3)->text()},
      {"File1 4", form.File1->actions().value(4)->text()},
      {"Misc", form.Misc->title()},
      {"Misc 0", form.Misc->actions().value(0)->text()},
      {"Misc 1", form.Misc->actions().value(1)->text()},
      {"Misc 2", form.Misc->actions().value(2)->text()},
      {"Misc 3", form.Misc->actions().value(3)->text()},
      {"Misc 4", form.Misc->actions().value(4)->text()},
      {"Misc 5", form.Misc->actions().value(5)->text()},
      {"Misc 6", form.Misc->actions().value(6)->text()},
      {"Misc 7", form.Misc->actions().value(7)->text()},
      {"Misc 8", form.Misc->actions().value(8)->text()},
      {"Misc 9", form.Misc->actions().value(9)->text()},
  };
  // A key missing from the table gives an empty string, which matches no row, so a mistyped
  // control name fails here.
  QTEST(texts.value(control), "text");
  // The menus hold nothing else.
  QCOMPARE(form.File1->actions().size(), 5);
  // Separators count as actions too, so sizes of 5 and 10 leave no room for one beside the items
  // named in the rows.
  QCOMPARE(form.Misc->actions().size(), 10);
}

// The items that start something have keys, shown in the menus; the others have none.
void WindowControlTest::MenuItemsCarryTheirShortcuts() {
  Workspace space;
  TForm1& form = space.Start();
  // Six of the fifteen items are listed. For the others value() gives an empty string, which is
  // also what an item without a shortcut yields, so one comparison in the loop covers both cases.
  const QHash<QAction*, QString> keys = {
      {form.SelectTemplatePatchFiles1, "Ctrl+T"}, {form.AssignToPatchFiles1, "Ctrl+O"},
      {form.AssignToPatchFolder1, "Ctrl+Shift+O"}, {form.Exit1, "Ctrl+Q"},
      {form.About1, "F1"},                         {form.UndoLastRun1, "Ctrl+Z"},
  };
  for (QAction* item : form.File1->actions() + form.Misc->actions()) {
    // PortableText keeps the spelling "Ctrl+T" whatever the platform or language; the native form
    // could differ.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), keys.value(item));
  }
  // A key reaches its item through the window.
  QApplication::setActiveWindow(&form);
  // Shortcuts are matched against the active window, so the key press has to wait until the window
  // is active.
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(TestPrompts().calls.size(), 1);
  QCOMPARE(TestPrompts().calls[0].title, QStringLiteral("Open Template Patch Files"));
}

void WindowControlTest::TabVisitsButtonsGroupAndCheckBox() {
  Workspace space;
  TForm1& form = space.Start();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  // Presses Tab four times from `start` and lists where the focus lands. The key goes to the
  // widget that has the focus at that moment, because each press moves it.
  const auto tab_from = [&](QWidget* start) {
    start->setFocus();
    QList<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget();
    }
    return visited;
  };
  // The radio group is a single stop for Tab, at its checked button. That is item 0 in a window
  // just started.
  QRadioButton* selected = form.AssignGroup->Item(0);
  // With the assign button disabled there are three stops, so the third press is back at the start
  // and the fourth repeats the first stop.
  QCOMPARE(tab_from(form.SelectTemplateFilesBt),
           (QList<QWidget*>{selected, form.RemoveOld, form.SelectTemplateFilesBt, selected}));
  // Enabled directly, without choosing templates. The ring now has four stops, and the fourth
  // press returns to the start.
  form.AssignToPchBt->setEnabled(true);
  QCOMPARE(
      tab_from(form.SelectTemplateFilesBt),
      (QList<QWidget*>{form.AssignToPchBt, selected, form.RemoveOld, form.SelectTemplateFilesBt}));
}

// The hint's label hides itself when a timer of the shown time runs out; that timer is read
// from the event dispatcher rather than waited for.
void WindowControlTest::HintStaysFiveSeconds() {
  Workspace space;
  TForm1& form = space.Start();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const QPoint inside = form.RemoveOld->rect().center();
  // A help event carries the point twice, in the widget's coordinates and in the screen's. Sending
  // it directly avoids the wait for a resting mouse pointer.
  QHelpEvent hint(QEvent::ToolTip, inside, form.RemoveOld->mapToGlobal(inside));
  QApplication::sendEvent(form.RemoveOld, &hint);
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(
      QToolTip::text(),
      QStringLiteral("Remove old controller and/or knob assignments from target patch files."));
  QWidget* label = nullptr;
  // QToolTip gives no access to its label, so it is found among the top-level widgets by the
  // object name Qt gives it.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("qtooltip_label")) label = widget;
  }
  QVERIFY(label != nullptr);
  QList<int> intervals;
  for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(label)) {
    intervals << timer.interval;
  }
  // Comparing whole lists demands exactly one running timer on the label, as well as its interval
  // in milliseconds.
  QCOMPARE(intervals, QList<int>{5000});  // not the toolkit's own choice for this text
  // The label belongs to the application and not to this form, so it is put away before the next
  // test.
  QToolTip::hideText();
}

void WindowControlTest::AboutBoxIsFreshAndCentredEachTime() {
  Workspace space;
  TForm1& form = space.Start();
  // The available geometry leaves out task bars and the like, so this can differ from the centre
  // of the full screen.
  const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  struct Seen {
    QString caption, product, address, label;
    bool read_only = false, ok_default = false, centred = false;
  };
  QList<Seen> seen;
  // Runs while trigger() is still waiting in the modal box. It copies what it needs into `seen`,
  // since the box may be gone once trigger() returns. A box of another type is closed without an
  // entry, and the count of two then fails.
  const auto look = [&](QWidget* modal) {
    auto* box = qobject_cast<TAboutBox*>(modal);
    if (box == nullptr) return modal->close();
    // Typed before the text is read, so that the address is tested by what the field does as well
    // as by its read-only flag.
    QTest::keyClicks(box->Edit2, "typed");
    // The values must follow the order of the members of Seen; the three flags at the end would
    // swap without an error from the compiler.
    seen.append({box->windowTitle(), box->ProductName->text(), box->Edit2->text(),
                 box->Label2->text(), box->Edit2->isReadOnly(), box->OKButton->isDefault(),
                 IsCentredOn(box->frameGeometry(), screen_centre)});
    box->move(0, 0);      // the next box must not start here
    return box->close();  // its close box
  };
  QVERIFY(WithModal([&] { form.About1->trigger(); }, look));
  QVERIFY(WithModal([&] { form.About1->trigger(); }, look));
  QCOMPARE(seen.size(), 2);
  for (const Seen& box : seen) {
    QCOMPARE(box.caption, QStringLiteral("About"));
    QCOMPARE(box.product,
             QStringLiteral("Quillmere, version ") + QLatin1String(quillmere::kVersion));
    QCOMPARE(box.label, QStringLiteral("Suggestions and bug reports:"));
    QCOMPARE(box.address, QStringLiteral("quillmere@example.org"));  // typing changed nothing
    QVERIFY(box.read_only);
    QVERIFY(box.ok_default);
    // Applies to the next check alone. Under Wine that check has to fail: if the box were centred
    // there after all, the unexpected pass would itself count as a failure.
    if (RunsUnderWine()) QEXPECT_FAIL("", "Wine draws no frame without a window manager", Continue);
    QVERIFY(box.centred);
  }
  // Enter closes the box through its default button.
  bool closed_by_enter = false;
  QVERIFY(WithModal([&] { form.About1->trigger(); },
                    [&](QWidget* modal) {
                      QTest::keyClick(modal, Qt::Key_Return);
                      closed_by_enter = !modal->isVisible();
                      // If Enter did not close the box it is closed here, as trigger() would
                      // otherwise not return.
                      if (!closed_by_enter) modal->close();
                    }));
  QVERIFY(closed_by_enter);
}

void WindowControlTest::ErrorBoxShowsFileNamesAsPlainText() {
  // The real prompts are used here, not the recording ones of TestPrompts(), so an actual message
  // box opens.
  quillmere::DialogPrompts prompts;
  QString text;
  // The starting values of format, icon and modality differ from the expected ones, so a box that
  // was not inspected cannot pass by chance.
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  QVERIFY(WithModal(
      [&] { prompts.ShowError("Error Reading File", "Bad:\n/p/<b>bold</b>.pch"); },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        buttons = box->standardButtons();
        modality = box->windowModality();
        box->accept();
      }));
  QCOMPARE(text, QStringLiteral("Bad:\n/p/<b>bold</b>.pch"));
  // text() returns the same string in any format, so the format needs its own check: with AutoText
  // the box could take <b> in a file name for markup and show the name without it.
  QCOMPARE(format, Qt::PlainText);
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(modality, Qt::ApplicationModal);
}

void WindowControlTest::RunErrorBoxOffersToQuietTheRest_data() {
  QTest::addColumn<bool>("check");
  QTest::newRow("checked") << true;
  QTest::newRow("left unchecked") << false;
}

// This box is not modal, so a timer looks for it among the top-level widgets while ShowRunError
// waits. The rows differ in whether the box is ticked before it is accepted, and the return value
// must follow that.
void WindowControlTest::RunErrorBoxOffersToQuietTheRest() {
  QFETCH(bool, check);
  quillmere::DialogPrompts prompts;
  QString text;
  QString offer;
  bool unchecked_at_first = false;
  Qt::WindowModality modality = Qt::ApplicationModal;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      // Having a check box tells the run's error box from other message boxes; one not yet visible
      // is left for the next tick, 10 ms later.
      if (box == nullptr || !box->isVisible() || box->checkBox() == nullptr) continue;
      // Stopped first, so that no further tick handles the same box again while it is clicked and
      // closed.
      look.stop();
      text = box->text();
      offer = box->checkBox()->text();
      unchecked_at_first = !box->checkBox()->isChecked();
      modality = box->windowModality();
      if (check) QTest::mouseClick(box->checkBox(), Qt::LeftButton);
      box->accept();
    }
  });
  look.start();
  QTimer give_up;  // a box never found is closed all the same
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget)) box->reject();
    }
  });
  // Five seconds leave room for some 500 looks. If it comes to this, `text` is still empty and the
  // first comparison below reports it. Both timers are locals and stop when the test ends.
  give_up.start(5000);
  const bool quieted = prompts.ShowRunError("Error Reading File", "Bad:\n/p/<b>bold</b>.pch");
  QCOMPARE(text, QStringLiteral("Bad:\n/p/<b>bold</b>.pch"));
  QCOMPARE(modality, Qt::NonModal);  // the window's Stop button stays at hand
  QCOMPARE(offer, QStringLiteral("Do not show further errors in this run"));
  QVERIFY(unchecked_at_first);
  QCOMPARE(quieted, check);
}

void WindowControlTest::EscapingExceptionIsShownAndTheLoopGoesOn() {
  // There is no Workspace here, so calls recorded by earlier tests are cleared by hand; otherwise
  // the count of one error could not be relied on.
  TestPrompts().Reset();
  Thrower thrower;
  QEvent event(QEvent::User);
  // The exception must be caught on its way out of sendEvent, and the event reported as not
  // handled. If it escaped, it would end this test.
  QVERIFY(!QApplication::sendEvent(&thrower, &event));
  const QList<PromptCall> errors = TestPrompts().Errors();
  QCOMPARE(errors.size(), 1);
  QCOMPARE(errors[0].title, QStringLiteral("Quillmere"));
  // The box adds the full stop: the exception's own text is "Out of patience".
  QCOMPARE(errors[0].text, QStringLiteral("Out of patience."));
  bool later = false;
  // A timer of zero milliseconds fires on the next pass of the event loop, so `later` turns true
  // only if the loop still works after the exception.
  QTimer::singleShot(0, [&] { later = true; });
  QTRY_VERIFY(later);
}

// What Explorer shows of quillmere.exe: its icon and, in its properties, its version.
void WindowControlTest::ProgramFileCarriesIconAndVersion() {
#ifdef Q_OS_WIN
  const std::wstring program = QDir::toNativeSeparators(QStringLiteral(QUILLMERE_EXE)).toStdWString();
  // With index -1 and no arrays to fill, the call extracts nothing and returns the number of icons
  // in the file, which must be exactly one.
  QCOMPARE(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0), UINT{1});
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  // A size of zero means that the file has no version resource, and there would be nothing to read
  // below.
  QVERIFY(size > 0);
  // VerQueryValueW hands out pointers into this buffer, so it must outlive `value` and `fixed` and
  // must not be resized.
  QByteArray info(static_cast<int>(size), '\0');
  QVERIFY(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  // Looks up one named string of the version resource. A missing or empty entry gives an empty
  // string, which fails the comparison with the expected text.
  const auto text = [&](const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return QString();
    // For strings the length is in characters and includes the closing null: "quillmere.exe" has
    // 13 characters and is reported as 14, so one is taken off.
    return QString::fromWCharArray(static_cast<const wchar_t*>(value), int(length) - 1);
  };
  QCOMPARE(text(L"FileVersion"), QStringLiteral(QUILLMERE_VERSION));
  QCOMPARE(text(L"ProductName"), QStringLiteral("Quillmere"));
  QCOMPARE(text(L"OriginalFilename"), QStringLiteral("quillmere.exe"));
  void* fixed = nullptr;
  UINT length = 0;
  // The path "\\" stands for the root block, which holds the version as numbers rather than as
  // text.
  QVERIFY(VerQueryValueW(info.data(), L"\\", &fixed, &length));
  const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  const QStringList parts = QStringLiteral(QUILLMERE_VERSION).split('.');
  // The upper half of this field is the major number, the lower half the minor: 0x00010002 is 1.2.
  // Any later parts of the version are not compared, and a missing minor part counts as 0.
  QCOMPARE(int(HIWORD(version->dwFileVersionMS)), parts.value(0).toInt());
  QCOMPARE(int(LOWORD(version->dwFileVersionMS)), parts.value(1).toInt());
#else
  QSKIP("Only a program file for Windows carries these resources");
#endif
}

// Returns the result of qExec, which is 0 when no test failed. The arguments are passed on, so the
// usual Qt Test options, such as the name of a single test, work here.
int RunWindowControlTests(int argc, char** argv) {
  WindowControlTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_control_test.moc"
