// Open ROM and Save ROM through the real Open dialog: cancelling, a whole edit saved at the other
// release's table, and the failures the error box reports.

#include <filesystem>

#include "app/tests/window_fixture.h"
#include "platform/window/application.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using testing_support::Bytes;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::timesAt;

class RomDialogs : public WindowWithFiles {
 protected:
  // Clicks Open ROM and types the name into the real dialog's name box; returns what the name
  // box held when the dialog opened.
  std::string typeIntoOpenDialog(const std::string& name) {
    std::string offered;
    driver::answerOpenDialog(name, driver::Entry::Typed, &offered);
    click(form->Button1);
    return offered;
  }

  TempFolder folder;
};

TEST_F(RomDialogs, CancellingTheDialogChangesNothing) {
  const Bytes bytes = randomBytes(16 * 1024);
  const auto path = folder.write("rom.nes", bytes);
  typeIntoOpenDialog(path);
  form->StaticText1->setCaption("42");
  openThroughDialog(std::nullopt);
  EXPECT_EQ(form->StaticText1->caption(), "42");
  EXPECT_EQ(form->OpenDialog1->fileName(), path);
  click(form->Button2);  // still saves to the file opened before
  EXPECT_EQ(readAll(path)[kTableOffsetU], 42);
  EXPECT_EQ(boxes.takeTexts(), "");
}

TEST_F(RomDialogs, AFullEditThroughTheWindow) {
  const Bytes original = randomBytes(16 * 1024, 11);
  const auto path = folder.write("rom.nes", original);
  EXPECT_EQ(typeIntoOpenDialog(path), "");
  EXPECT_EQ(times(), timesAt(original, kTableOffsetU));
  EXPECT_TRUE(form->Button2->enabled());

  showTimes({"50", "50", "50", "50", "50", "50"});
  click(form->Button14);
  click(form->Button17);
  click(form->Button17);
  click(form->CheckBox1);  // save at the other release's table
  click(form->Button2);

  Bytes expected = original;
  const std::uint8_t table[] = {55, 50, 40, 50, 50, 50};
  std::copy(std::begin(table), std::end(table), expected.begin() + kTableOffsetE);
  EXPECT_EQ(readAll(path), expected);
  // The name box starts with the whole name chosen last, folder and file.
  EXPECT_EQ(typeIntoOpenDialog(path), path);
  EXPECT_EQ(times(), timesAt(expected, kTableOffsetE));
  EXPECT_EQ(boxes.takeTexts(), "");
}

TEST_F(RomDialogs, FailuresReachTheErrorBoxAndTheProgramGoesOn) {
  const struct {
    const char* what;
    std::string name;
    const char* text;
  } cases[] = {
      {"typed name that does not exist", folder.file("missing.nes"), "File not found."},
      {"folder that does not exist", folder.file("none/rom.nes"), "Invalid filename."},
      {"file shorter than the table", folder.write("short.nes", Bytes(9025, 7)),
       "Read beyond end of file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    typeIntoOpenDialog(c.name);
    const auto shown = boxes.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, platform::TApplication::instance().title());
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_TRUE(shown[0].icon);
    EXPECT_EQ(shown[0].buttons, 1);
  }
  EXPECT_EQ(times(), (Times{"7", "7", "7", "0", "0", "0"}));
  click(form->Button14);
  EXPECT_EQ(form->StaticText1->caption(), "12");
}

// A name longer than the 260 characters of old, in folders of names the system takes, opens as
// any other: the command line opens it too.
TEST_F(RomDialogs, ARomNamedInThreeHundredCharactersOpens) {
  if (const auto reason = driver::longNamesCannotBeTyped()) GTEST_SKIP() << *reason;
  const std::string folders =
      std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
  std::filesystem::create_directories(testing_support::fromUtf8(folder.file(folders)));
  const Bytes bytes = randomBytes(16 * 1024, 14);
  const auto path = folder.write(folders + "/rom.nes", bytes);
  ASSERT_GT(path.size(), 300u);
  typeIntoOpenDialog(path);
  EXPECT_EQ(boxes.takeTexts(), "");
  EXPECT_EQ(times(), timesAt(bytes, kTableOffsetU));
  EXPECT_EQ(form->OpenDialog1->fileName(), path);
}

// Longer than any name the system takes, and than the dialog can hand back.
TEST_F(RomDialogs, ANameOfThreeHundredCharactersIsAnInvalidFilename) {
  if (const auto reason = driver::overlongNamesCannotBeTyped()) GTEST_SKIP() << *reason;
  const Bytes bytes = randomBytes(16 * 1024, 13);
  const auto path = folder.write("rom.nes", bytes);
  typeIntoOpenDialog(path);
  const Times shown = times();
  typeIntoOpenDialog(folder.file(std::string(296, 'n') + ".nes"));
  EXPECT_EQ(boxes.takeTexts(), "Invalid filename.");
  EXPECT_EQ(times(), shown);
  EXPECT_EQ(form->OpenDialog1->fileName(), path);
}

TEST_F(RomDialogs, SaveAfterAFailedOpenReportsNoOpenFile) {
  const Bytes bytes = randomBytes(16 * 1024, 12);
  const auto path = folder.write("rom.nes", bytes);
  typeIntoOpenDialog(path);
  typeIntoOpenDialog(folder.file("missing.nes"));
  ASSERT_EQ(boxes.takeTexts(), "File not found.");
  ASSERT_TRUE(form->Button2->enabled());
  click(form->Button2);
  EXPECT_EQ(boxes.takeTexts(), "I/O error 103.");
  EXPECT_EQ(readAll(path), bytes);
}

}  // namespace
