// The About message's six lines, joined by CR LF, with the build's version.

#include "app/about.h"
#include "app/tests/window_fixture.h"
#include "platform/window/application.h"
#include "tests/support/oracles.h"

namespace {

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(AboutText, SixLinesJoinedByCrLf) {
  const std::string text = aboutText();
  const std::string first =
      std::string("Vellmark  version ") + testing_support::kVersion + "\r\n\r\nWeb site: ";
  EXPECT_EQ(text.rfind(first, 0), 0u) << text;
  const auto forum = text.find("\r\nForum: ");
  ASSERT_NE(forum, std::string::npos);
  const auto closing = text.find("\r\n\r\n", forum);
  ASSERT_NE(closing, std::string::npos);
  EXPECT_GT(text.size(), closing + 4);  // a closing line follows
  EXPECT_EQ(text.find("\r\n", closing + 4), std::string::npos);
}

TEST_F(Window, AboutShowsTheMessageCaptionedWithTheApplicationTitle) {
  click(form->Button3);
  const auto shown = boxes.take();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, platform::TApplication::instance().title());
  // The toolkit may show the line breaks as line feeds alone.
  EXPECT_EQ(withoutCarriageReturns(shown[0].text), withoutCarriageReturns(aboutText()));
  EXPECT_FALSE(shown[0].icon);
  EXPECT_EQ(shown[0].buttons, 1);
  EXPECT_TRUE(shown[0].okIsDefaultAndCancel);
}

}  // namespace
