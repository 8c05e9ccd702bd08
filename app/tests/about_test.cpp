#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/about.h"
#include "app/tests/window_fixture.h"
#include "platform/application.h"

namespace {

TEST(AboutText, SixLinesJoinedByCrLf) {
  const std::string text = aboutText();
  EXPECT_EQ(text.rfind("Vellmark  version 1.00\r\n\r\nWeb site: ", 0), 0u) << text;
  const auto forum = text.find("\r\nForum: ");
  ASSERT_NE(forum, std::string::npos);
  const auto closing = text.find("\r\n\r\n", forum);
  ASSERT_NE(closing, std::string::npos);
  EXPECT_GT(text.size(), closing + 4);  // a closing line follows
  EXPECT_EQ(text.find("\r\n", closing + 4), std::string::npos);
}

TEST_F(Window, AboutShowsTheMessageCaptionedWithTheApplicationTitle) {
  QString title, shown;
  bool hasIcon = true, okIsDefaultAndCancel = false;
  int buttons = 0;
  onNext<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    shown = box->text();
    hasIcon = box->icon() != QMessageBox::NoIcon;
    buttons = static_cast<int>(box->buttons().size());
    auto* ok = box->button(QMessageBox::Ok);
    okIsDefaultAndCancel = ok && box->defaultButton() == ok && box->escapeButton() == ok;
    box->escapeButton()->click();
  });
  click(form->Button3);
  EXPECT_EQ(title.toStdString(), platform::TApplication::instance().title());
  EXPECT_EQ(shown.toStdString(),
            QString::fromStdString(aboutText()).replace("\r\n", "\n").toStdString());
  EXPECT_FALSE(hasIcon);
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(okIsDefaultAndCancel);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
