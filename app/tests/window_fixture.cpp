#include "app/tests/window_fixture.h"

#include "app/tests/open_dialog_driver.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <utility>

void Window::SetUp() {
  form = std::make_unique<TForm1>();
  form->show();
  window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
}

void Window::TearDown() {
  form.reset();
  QApplication::processEvents();
}

void Window::click(const platform::TControl* control) {
  QTest::mouseClick(w(control), Qt::LeftButton);
}

void Window::key(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

std::string Window::focusedName() const {
  const QWidget* focused = QApplication::focusWidget();
  for (const platform::TControl* control : form->GroupBox1->children())
    if (w(control) == focused) return control->name();
  return focused ? "(other)" : "(none)";
}

Times Window::times() const {
  return {form->StaticText1->caption(), form->StaticText2->caption(), form->StaticText3->caption(),
          form->StaticText4->caption(), form->StaticText5->caption(), form->StaticText6->caption()};
}

void Window::showTimes(const Times& shown) {
  auto text = shown.begin();
  for (auto* display : {form->StaticText1, form->StaticText2, form->StaticText3, form->StaticText4,
                        form->StaticText5, form->StaticText6})
    display->setCaption(*text++);
}

void Window::openThroughDialog(const std::string& name) {
  onNext<QFileDialog>([name](QFileDialog* dialog) {
    if (name.empty()) return dialog->reject();
    chooseName(dialog, QString::fromStdString(name));
  });
  click(form->Button1);
}

struct ErrorBoxes::Watch {
  QTimer timer;
  std::string shown;
};

ErrorBoxes::ErrorBoxes() : watch_(std::make_unique<Watch>()) {
  QObject::connect(&watch_->timer, &QTimer::timeout, [watch = watch_.get()] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      watch->shown += box->text().toStdString();
      box->button(QMessageBox::Ok)->click();
    }
  });
  watch_->timer.start(0);
}

ErrorBoxes::~ErrorBoxes() = default;

std::string ErrorBoxes::take() { return std::exchange(watch_->shown, {}); }

void onNextModal(const char* className, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(timer, &QTimer::timeout, [timer, waited, className, act] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool found = modal && modal->isVisible() && modal->inherits(className);
    if (!found && waited->elapsed() < 5000) return;
    timer->stop();
    timer->deleteLater();
    delete waited;
    if (!found) {
      ADD_FAILURE() << "no " << className << " was shown";
      if (modal) modal->close();
      return;
    }
    act(modal);
  });
  timer->start(0);
}
