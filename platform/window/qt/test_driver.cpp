// The window driven through Qt: QTest's mouse and key events on the real widgets, and the
// toolkit's own dialogs answered from a timer inside their modal loops.

#include "platform/window/test_driver.h"
#include "platform/window/test_driver_backend.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/qt/qt_widget.h"

namespace platform::test_driver {
namespace {

// Carries out the test driver's calls on the real Qt widgets, turning each TControl or TForm into
// its QWidget. Clicks, key presses and measurements act directly, but a modal dialog blocks the
// test that opened it, so dialogs are handled from a timer that keeps firing inside their nested
// event loops. Each tick of look() finds the active modal widget and pairs it with the answers and
// the box list kept by the toolkit-free half. prepareDisplay() has to run before the application
// object exists, and the timer can only be made after it.
constexpr qint64 kPatienceMs = std::chrono::milliseconds(kPatience).count();

// Null until the first startWatching(); from then on the one timer is stopped and started again,
// not remade.
QTimer* watcher = nullptr;
QWidget* unanswered = nullptr;  // a dialog that showed with nothing to answer it, and since when
QElapsedTimer unansweredFor;

// Runs inside the dialog's own modal loop, so accept() or reject() here is what lets the blocked
// exec() return.
void answer(QFileDialog* dialog, const OpenAnswer& given) {
  auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!nameBox) {
    ADD_FAILURE() << "the Open dialog has no name box";
    return dialog->reject();
  }
  // Read before anything is entered, and ahead of the cancel check, so a cancelled dialog reports
  // its offered name too.
  if (given.offered) *given.offered = nameBox->text().toStdString();
  if (!given.name) return dialog->reject();
  // The focus a person's typing gives the box: only then does the dialog drop the name it
  // offered for the one entered.
  QApplication::setActiveWindow(dialog);
  nameBox->setFocus();
  const QString name = QString::fromStdString(*given.name);
  if (given.entry == Entry::Typed) {
    // With the old text selected, the first key typed replaces it instead of adding to it.
    nameBox->selectAll();
    QTest::keyClicks(nameBox, name);
    while (QWidget* completions = QApplication::activePopupWidget()) completions->close();
  } else {
    nameBox->setText(name);
  }
  // QFileDialog declares accept() protected while QDialog has it public; the call is virtual, so
  // the file dialog's own checks still run.
  static_cast<QDialog*>(dialog)->accept();
}

// Everything is copied out before the click, because the click ends the box's loop. The last field
// is true only when the OK button is both the default (Enter) and the escape button (Esc).
ShownBox readAndClose(QMessageBox* box) {
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  ShownBox shown{box->windowTitle().toStdString(), box->text().toStdString(),
                 box->icon() != QMessageBox::NoIcon, static_cast<int>(box->buttons().size()),
                 ok && box->defaultButton() == ok && box->escapeButton() == ok};
  if (ok) {
    ok->click();
  } else {
    box->close();
  }
  return shown;
}

// One tick of the watch, taking one branch at most. An answer leaves the queue only when a file
// dialog is visible, so answers queued ahead wait for their dialogs in order.
void look() {
  QWidget* modal = QApplication::activeModalWidget();
  const bool shown = modal && modal->isVisible();
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (const auto given = shown && dialog ? takeOpenAnswer() : std::nullopt) {
    answer(dialog, *given);
  } else if (shown && box && watchedMessageBoxes()) {
    watchedMessageBoxes()->push_back(readAndClose(box));
  } else if (shown && modal != unanswered) {
    // First sight of a dialog that nothing answers starts its clock; later ticks that find the
    // same one compare the elapsed time with the limit.
    unanswered = modal;
    unansweredFor.start();
  } else if (shown && unansweredFor.elapsed() > kPatienceMs) {
    ADD_FAILURE() << "a dialog showed that the test did not expect: "
                  << modal->metaObject()->className();
    modal->close();
  } else if (!shown && dropOverdueOpenAnswer()) {
    ADD_FAILURE() << "no Open dialog was shown";
  }
  // A zero-interval timer would keep the event loop busy, so it stops once no answer is queued and
  // no box list is set.
  if (!somethingToWatch()) watcher->stop();
}

QWidget* widget(const TControl& control) { return widgetOf(control); }

}  // namespace

void startWatching() {
  if (!watcher) {
    // The application object must already exist: it owns the timer, and its event loop fires it.
    watcher = new QTimer(QApplication::instance());
    QObject::connect(watcher, &QTimer::timeout, look);
  }
  // An interval of 0 fires whenever the loop has handled its waiting events, so a dialog is seen
  // soon after it shows.
  if (!watcher->isActive()) watcher->start(0);
}

// The final 0 keeps a QT_QPA_PLATFORM that is already set, so the tests can still be run on a real
// display.
void prepareDisplay() { ::setenv("QT_QPA_PLATFORM", "offscreen", 0); }

void showAndActivate(TForm& form) {
  form.show();
  widget(form)->activateWindow();
  if (!QTest::qWaitForWindowActive(widget(form))) ADD_FAILURE() << "the window was not activated";
}

void settle() { QApplication::processEvents(); }

bool isShown(const TForm& form) { return widget(form)->isVisible(); }

void click(const TControl& control) { QTest::mouseClick(widget(control), Qt::LeftButton); }

void press(Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target) {
    ADD_FAILURE() << "nothing has the focus";
    return;
  }
  // Indexed by the value of Key, so the rows must keep that enum's order: Key::Enter is 3 and
  // picks the fourth row, Key_Enter with the keypad modifier.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Backtab, Qt::ShiftModifier},
      {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier},
      {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Escape, Qt::NoModifier},
      {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Right, Qt::NoModifier},
      {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},
  };
  const auto& pressed = keys[static_cast<int>(key)];
  QTest::keyClick(target, pressed.key, pressed.modifiers);
}

void focus(const TControl& control) { widget(control)->setFocus(); }

// With nothing focused the handle is null, which focused() reports as no control.
window_backend::Handle focusedHandle() {
  return reinterpret_cast<window_backend::Handle>(QApplication::focusWidget());
}

HeardText heardText(const TControl& control) {
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(widget(control));
  if (!accessible) {
    ADD_FAILURE() << control.name() << " has no accessible interface";
    return {};
  }
  const auto read = [&](QAccessible::Text text) { return accessible->text(text).toStdString(); };
  return {read(QAccessible::Name), read(QAccessible::Value), read(QAccessible::Description)};
}

// Agrees with the backend's setAccessibleValueName(), which does nothing: a label's text is heard
// as its name.
bool textsHaveValues() { return false; }

Rect bounds(const TControl& control) {
  const QRect place = widget(control)->geometry();
  return {place.x(), place.y(), place.width(), place.height()};
}

Size clientSize(const TForm& form) {
  const QSize size = widget(form)->size();
  return {size.width(), size.height()};
}

// resize() is held within the widget's minimum and maximum, so a window fixed by placeWindow()
// keeps its size whatever is asked.
void dragWindowSize(const TForm& form, int width, int height) {
  widget(form)->resize(width, height);
  QApplication::processEvents();
}

// pixelSize() is meaningful because the backend's toQFont() sets fonts in pixels; Qt gives -1 for
// a font sized in points.
ShownFont shownFont(const TControl& control) {
  const QFont font = widget(control)->font();
  return {font.family().toStdString(), font.pixelSize()};
}

Size textSize(const TControl& control, const std::string& text) {
  const QFontMetrics metrics(widget(control)->font());
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

Size textSize(const ShownFont& font, const std::string& text) {
  QFont face(QString::fromStdString(font.face));
  face.setPixelSize(font.pixelHeight);
  const QFontMetrics metrics(face);
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

// Qt takes QT_FONT_DPI as the screen's font resolution; the window folds it into its one rule.
int runAtResolution(int dotsPerInch, const std::string& filter) {
  // Only the child's environment changes. For 144, the child's takeQtScaling() reads QT_FONT_DPI
  // as 144 and removes it, while testDotsPerInch() reads the second variable to know what to
  // expect.
  QProcess again;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dotsPerInch));
  environment.insert(QString::fromLatin1(kResolutionVariable), QString::number(dotsPerInch));
  again.setProcessEnvironment(environment);
  again.setProcessChannelMode(QProcess::ForwardedChannels);
  again.start(QCoreApplication::applicationFilePath(),
              {QString::fromStdString("--gtest_filter=" + filter)});
  // Two minutes at most. A child that cannot start, runs out of time or crashes gives -1, apart
  // from the exit code of a normal end.
  if (!again.waitForFinished(120000)) return -1;
  return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

std::optional<std::string> resolutionChangesCannotBeSent() {
  return "Qt draws a window moved to a screen of another scale itself, at that screen's device "
         "pixel ratio: no resolution change reaches the window";
}

// Reports a failure and returns an all-zero rectangle; a test should ask
// resolutionChangesCannotBeSent() first and skip when it gives a reason.
Rect changeResolution(const TForm&, int) {
  ADD_FAILURE() << *resolutionChangesCannotBeSent();
  return {};
}

// Includes the window manager's border and title bar, which clientSize() leaves out.
Rect frame(const TForm& form) {
  const QRect outer = widgetOf(form)->frameGeometry();
  return {outer.x(), outer.y(), outer.width(), outer.height()};
}

std::optional<std::string> namedFilesCannotBeOpened() { return std::nullopt; }

// QFileDialog does not accept a name longer than the file system's longest: it stays open.
std::optional<std::string> overlongNamesCannotBeTyped() {
  return "Qt's dialog stays open, without a word, on a name longer than the file system takes";
}

std::optional<std::string> longNamesCannotBeTyped() { return std::nullopt; }

}  // namespace platform::test_driver
