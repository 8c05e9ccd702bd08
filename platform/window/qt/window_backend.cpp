// The window layer over Qt Widgets: each call creates or drives one widget.
//
// Implements every call of platform/window/window_backend.h but two, left empty:
//   setAccessibleValueName  Qt gives a label no value apart from its text: the text stays its
//                           accessible name, and a new time is heard as a new name;
//   onResolutionChange      Qt scales a window moved to a screen of another resolution itself.
// Where the toolkit cannot: under Wayland placeWindow's position is the compositor's to give,
// only the fixed size holds. The driver's half (test_driver_backend.h) is test_driver.cpp.

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/window/qt/display_refusal.h"
#include "platform/window/qt/qt_widget.h"
#include "platform/window/qt/runtime_folder.h"
#include "platform/window/window_backend.h"

namespace platform::window_backend {
namespace {

struct Toolkit {
  explicit Toolkit(char* programName)
      : arguments{programName, nullptr}, application(count, arguments) {}
  int count = 1;
  char* arguments[2];
  QApplication application;
};

std::unique_ptr<Toolkit> toolkit;

Handle handleOf(QWidget* widget) { return reinterpret_cast<Handle>(widget); }

// Under X the desktop's resolution is the Xft.dpi resource, as desktops set it, else the X
// screen's own. Qt gives the first only.
std::optional<int> x11DotsPerInch() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return std::nullopt;
  const auto cookie = xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                       XCB_ATOM_STRING, 0, 1 << 16);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    const QByteArray resources(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
    std::free(reply);
    for (const QByteArray& line : resources.split('\n')) {
      if (!line.startsWith("Xft.dpi:")) continue;
      bool ok = false;
      const double dots = line.mid(8).trimmed().toDouble(&ok);
      if (ok && dots > 0) return static_cast<int>(std::lround(dots));
    }
  }
  if (screen->height_in_millimeters == 0) return std::nullopt;
  return static_cast<int>(
      std::lround(screen->height_in_pixels * 25.4 / screen->height_in_millimeters));
}

// The resolution a user asked for through Qt's own variables, 0 for none.
int requestedDotsPerInch = 0;

// The first number of a variable such as QT_SCREEN_SCALE_FACTORS ("1.5", "1.5;2" or
// "HDMI-1=1.5;DP-1=2"); 0 when there is none.
double firstNumber(const QByteArray& value) {
  QByteArray first = value.split(';').value(0);
  if (const auto equals = first.indexOf('='); equals >= 0) first = first.mid(equals + 1);
  bool ok = false;
  const double number = first.toDouble(&ok);
  return ok && number > 0 ? number : 0;
}

// Qt's scale and font-resolution variables name a resolution: it joins the screen's in the
// window's one rule, as a 96-dot screen scaled by the factor. They are taken out of the
// environment so that Qt does not scale the window a second time.
int takeQtScaling() {
  double factor = 0;
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
    factor = std::max(factor, firstNumber(qgetenv(name)));
    qunsetenv(name);
  }
  const int fontDots = static_cast<int>(firstNumber(qgetenv("QT_FONT_DPI")));
  qunsetenv("QT_FONT_DPI");
  return std::max(static_cast<int>(std::lround(96 * factor)), fontDots);
}

QFont toQFont(const Font& font) {
  QFont result(QString::fromStdString(font.face));
  result.setPixelSize(font.pixelSize);
  return result;
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

class ArrowKeys : public QObject {
 public:
  ArrowKeys(std::function<bool(Arrow)> pressed, QObject* owner)
      : QObject(owner), pressed_(std::move(pressed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key->key()) {
      case Qt::Key_Right:
      case Qt::Key_Down:
        return pressed_(Arrow::Forward);
      case Qt::Key_Left:
      case Qt::Key_Up:
        return pressed_(Arrow::Back);
      default:
        return false;
    }
  }

 private:
  std::function<bool(Arrow)> pressed_;
};

// The chosen name as the file system has it. A name whose bytes are not valid in the locale's
// encoding reaches the dialog with replacement characters, and those bytes are lost.
OpenDialogResult fileNameBytes(const QString& name) {
  using Outcome = OpenDialogResult::Outcome;
  const QByteArray bytes = QFile::encodeName(name);
  if (name.contains(QChar::ReplacementCharacter) || QFile::decodeName(bytes) != name)
    return {Outcome::Unrepresentable, {}};
  return {Outcome::Chosen, bytes.toStdString()};
}

}  // namespace

// Measured with Qt's own file dialog and a screen reader's connection, with room to spare
// (tests/e2e/qt/open_file_limit_e2e.py tries every limit from 8 to 38).
DescriptorNeeds descriptorNeeds() { return {24, 8, 8}; }

void start(char* programName) {
  refuseWithoutADisplay(programName);
  // The window scales itself to the screen's dots per inch and its text height, and keeps its
  // designed position in screen pixels; Qt's own scaling would move it, and scale it twice.
  requestedDotsPerInch = takeQtScaling();
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  {
    const ToolkitStartGuard noPlatform(programName);
    const RuntimeFolderGuard runtimeFolder;
    toolkit = std::make_unique<Toolkit>(programName);
  }
  // The program keeps no state between runs: the file dialog's history and last folder would go
  // to the user's settings, so user settings go where nothing can be written.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  // Closing the main window ends the program; no other window keeps it alive.
  QApplication::setQuitOnLastWindowClosed(true);
}

void stop() { toolkit.reset(); }

std::string executablePath() { return QCoreApplication::applicationFilePath().toStdString(); }

std::string lowerCase(const std::string& utf8) { return text(utf8).toLower().toStdString(); }

int screenDotsPerInch() {
  static const int screenDots = [] {
    if (const auto x11 = x11DotsPerInch()) return *x11;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
  }();
  return std::max(screenDots, requestedDotsPerInch);
}

bool faceInstalled(const std::string& face) {
  static const QStringList families = QFontDatabase::families();
  return families.contains(text(face), Qt::CaseInsensitive);
}

std::string systemFace() {
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
}

void setApplicationIcon(const char* const* xpm) { QApplication::setWindowIcon(QPixmap(xpm)); }

void setDesktopEntry(const std::string& id) { QGuiApplication::setDesktopFileName(text(id)); }

int runMessageLoop() { return QApplication::exec(); }

void processMessages() { QApplication::processEvents(); }

namespace {

QWidget* makeWidget(Kind kind, QWidget* inside) {
  switch (kind) {
    case Kind::Window: {
      auto* window = new QWidget(nullptr, Qt::Window);
      window->setAttribute(Qt::WA_DeleteOnClose, false);
      return window;
    }
    case Kind::GroupBox:
      return new QGroupBox(inside);
    case Kind::Label: {
      auto* label = new QLabel(inside);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case Kind::Button: {
      auto* button = new QPushButton(inside);
      // Enter clicks the focused button; no button is the window's default.
      button->setAutoDefault(true);
      return button;
    }
    case Kind::CheckBox:
      return new QCheckBox(inside);
  }
  return nullptr;
}

}  // namespace

Handle create(Kind kind, Handle parent, const Appearance& appearance) {
  const Handle made = handleOf(makeWidget(kind, widgetOf(parent)));
  if (kind == Kind::Window) return made;
  setCaption(made, appearance.caption);
  setFont(made, appearance.font);
  setBounds(made, appearance.left, appearance.top, appearance.width, appearance.height);
  return made;
}

void destroy(Handle window) { delete widgetOf(window); }

std::string caption(Handle control) {
  QWidget* widget = widgetOf(control);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title().toStdString();
  return widget->windowTitle().toStdString();
}

void setCaption(Handle control, const std::string& caption) {
  QWidget* widget = widgetOf(control);
  if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text(caption));
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text(caption));
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(text(caption));
  else
    widget->setWindowTitle(text(caption));
}

void setBounds(Handle control, int left, int top, int width, int height) {
  widgetOf(control)->setGeometry(left, top, width, height);
}

void placeWindow(Handle window, int left, int top, int width, int height) {
  widgetOf(window)->move(left, top);
  widgetOf(window)->setFixedSize(width, height);
}

// Qt draws a window moved to a screen of another scale at that screen's device pixel ratio
// itself; the window keeps its logical sizes.
void onResolutionChange(Handle, std::function<void(int, int, int)>) {}

void setFont(Handle control, const Font& font) { widgetOf(control)->setFont(toQFont(font)); }

void setEnabled(Handle control, bool enabled) { widgetOf(control)->setEnabled(enabled); }

bool isEnabled(Handle control) { return widgetOf(control)->isEnabled(); }

bool isChecked(Handle control) { return static_cast<QCheckBox*>(widgetOf(control))->isChecked(); }

void setFocusKind(Handle control, Focus focus) {
  // The arrow keys move the focus by hand, so a value display takes none from a click.
  const Qt::FocusPolicy policies[] = {Qt::NoFocus, Qt::NoFocus, Qt::StrongFocus};
  widgetOf(control)->setFocusPolicy(policies[static_cast<int>(focus)]);
}

void setFocus(Handle control) { widgetOf(control)->setFocus(Qt::TabFocusReason); }

// Qt links only widgets that take the focus; links are kept when the policy is put back.
void setTabChain(const std::vector<Handle>& chain) {
  std::vector<std::pair<QWidget*, Qt::FocusPolicy>> restore;
  for (Handle control : chain) {
    QWidget* widget = widgetOf(control);
    if (widget->focusPolicy() == Qt::NoFocus) {
      restore.emplace_back(widget, Qt::NoFocus);
      widget->setFocusPolicy(Qt::ClickFocus);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(widgetOf(chain[i - 1]), widgetOf(chain[i]));
  for (auto [widget, policy] : restore) widget->setFocusPolicy(policy);
}

void setAccessibleName(Handle control, const std::string& name) {
  widgetOf(control)->setAccessibleName(text(name));
}

void setAccessibleDescription(Handle control, const std::string& description) {
  widgetOf(control)->setAccessibleDescription(text(description));
}

// A label's text is its one accessible text: it stays the name, which is what changes.
void setAccessibleValueName(Handle, const std::string&) {}

void onClick(Handle control, std::function<void()> clicked) {
  QObject::connect(static_cast<QAbstractButton*>(widgetOf(control)), &QAbstractButton::clicked,
                   [clicked = std::move(clicked)] { clicked(); });
}

void onArrow(Handle control, std::function<bool(Arrow)> pressed) {
  QWidget* widget = widgetOf(control);
  widget->installEventFilter(new ArrowKeys(std::move(pressed), widget));
}

Size checkBoxSize(Handle checkBox) {
  const QSize hint = widgetOf(checkBox)->sizeHint();
  return {hint.width(), hint.height()};
}

Size textSize(const Font& font, const std::string& caption) {
  const QFontMetrics metrics(toQFont(font));
  return {metrics.horizontalAdvance(text(caption)), metrics.height()};
}

void show(Handle window) { widgetOf(window)->show(); }

void showMessageBox(const std::string& title, const std::string& message, Icon icon) {
  QMessageBox box;
  box.setWindowTitle(text(title));
  box.setIcon(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

OpenDialogResult runOpenDialog(Handle owner, const std::string& lastName) {
  // Built only when asked for: the toolkit's own dialog, so that it behaves alike everywhere.
  QFileDialog dialog(widgetOf(owner));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  if (!lastName.empty()) {
    // The name box starts with the whole name chosen last, folder and file, in its folder. The
    // box selects the file in the list as it fills, and a selection would win over a name put
    // in the box later without the box's focus (by a screen reader, say): it is dropped.
    const QString last = QFile::decodeName(QByteArray::fromStdString(lastName));
    dialog.setDirectory(QFileInfo(last).absolutePath());
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (nameBox && list) {
      nameBox->setText(last);
      list->selectionModel()->clearSelection();
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return fileNameBytes(dialog.selectedFiles().constFirst());
}

}  // namespace platform::window_backend
