#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "app/tests/open_dialog_driver.h"
#include "app/tests/window_fixture.h"
#include "platform/application.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::timesAt;

constexpr std::size_t kU = 9022, kE = 8993;

// Types a name into the dialog's name box as a person does, over whatever it held.
void typeName(QFileDialog* dialog, const std::string& name) {
  QLineEdit* nameBox = focusedNameBox(dialog);
  nameBox->selectAll();
  QTest::keyClicks(nameBox, QString::fromStdString(name));
  while (QWidget* completions = QApplication::activePopupWidget()) completions->close();
}

struct ErrorBox {
  std::string title, text;
  bool critical = false;
  int buttons = 0;
};

class RomDialogs : public Window {
 protected:
  // Clicks Open ROM and types the name into the real dialog's name box; returns what the
  // dialog's name box held when it opened.
  std::string typeIntoOpenDialog(const std::string& name) {
    std::string offered;
    onNext<QFileDialog>([&, name](QFileDialog* dialog) {
      auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(nameBox, nullptr);
      offered = nameBox->text().toStdString();
      typeName(dialog, name);
      static_cast<QDialog*>(dialog)->accept();
    });
    click(form->Button1);
    return offered;
  }

  // Arms a catch for the error box that the next action raises.
  void expectErrorBox(ErrorBox& seen) {
    onNext<QMessageBox>([&seen](QMessageBox* box) {
      seen = {box->windowTitle().toStdString(), box->text().toStdString(),
              box->icon() == QMessageBox::Critical, static_cast<int>(box->buttons().size())};
      box->button(QMessageBox::Ok)->click();
    });
  }

  TempFolder folder;
};

TEST_F(RomDialogs, CancellingTheDialogChangesNothing) {
  const Bytes bytes = randomBytes(16 * 1024);
  const auto path = folder.write("rom.nes", bytes);
  typeIntoOpenDialog(path);
  form->StaticText1->setCaption("42");
  onNext<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  click(form->Button1);
  EXPECT_EQ(form->StaticText1->caption(), "42");
  EXPECT_EQ(form->OpenDialog1->fileName(), path);
  click(form->Button2);  // still saves to the file opened before
  EXPECT_EQ(readAll(path)[kU], 42);
}

TEST_F(RomDialogs, AFullEditThroughTheWindow) {
  const Bytes original = randomBytes(16 * 1024, 11);
  const auto path = folder.write("rom.nes", original);
  EXPECT_EQ(typeIntoOpenDialog(path), "");
  EXPECT_EQ(times(), timesAt(original, kU));
  EXPECT_TRUE(form->Button2->enabled());

  showTimes({"50", "50", "50", "50", "50", "50"});
  click(form->Button14);
  click(form->Button17);
  click(form->Button17);
  click(form->CheckBox1);  // save at the other release's table
  click(form->Button2);

  Bytes expected = original;
  const std::uint8_t table[] = {55, 50, 40, 50, 50, 50};
  std::copy(std::begin(table), std::end(table), expected.begin() + kE);
  EXPECT_EQ(readAll(path), expected);
  // The name box starts with the whole name chosen last, folder and file.
  EXPECT_EQ(typeIntoOpenDialog(path), path);
  EXPECT_EQ(times(), timesAt(expected, kE));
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
    ErrorBox seen;
    onNext<QFileDialog>([&](QFileDialog* dialog) {
      expectErrorBox(seen);
      typeName(dialog, c.name);
      static_cast<QDialog*>(dialog)->accept();
    });
    click(form->Button1);
    EXPECT_EQ(seen.title, platform::TApplication::instance().title());
    EXPECT_EQ(seen.text, c.text);
    EXPECT_TRUE(seen.critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(times(), (Times{"7", "7", "7", "0", "0", "0"}));
  click(form->Button14);
  EXPECT_EQ(form->StaticText1->caption(), "12");
}

// A name whose bytes are not valid UTF-8 reaches the dialog with a replacement character in
// their place; the file that name would give is another one, and it must not be opened.
TEST_F(RomDialogs, ANameTheDialogCannotGiveBackOpensNothing) {
  const auto chosen = folder.write("rom\xFF.nes", randomBytes(16 * 1024, 1));
  const auto lookalike = folder.write("rom\xEF\xBF\xBD.nes", randomBytes(16 * 1024, 2));
  const Bytes first = randomBytes(16 * 1024, 3);
  const auto firstPath = folder.write("first.nes", first);
  typeIntoOpenDialog(firstPath);
  const Times shown = times();

  ErrorBox seen;
  expectErrorBox(seen);
  onNext<QFileDialog>([&](QFileDialog* dialog) {
    // What the dialog shows for the chosen file.
    chooseName(dialog, QString::fromUtf8(folder.file("rom\xEF\xBF\xBD.nes")));
  });
  click(form->Button1);
  EXPECT_EQ(seen.text, "Invalid filename.");
  EXPECT_EQ(times(), shown);
  EXPECT_EQ(form->OpenDialog1->fileName(), firstPath);
  showTimes({"1", "2", "3", "4", "5", "6"});
  click(form->Button2);  // still the file opened before
  EXPECT_EQ(readAll(firstPath)[kU + 5], 6);
  EXPECT_EQ(readAll(lookalike), randomBytes(16 * 1024, 2));
  EXPECT_EQ(readAll(chosen), randomBytes(16 * 1024, 1));
}

TEST_F(RomDialogs, SaveAfterAFailedOpenReportsNoOpenFile) {
  const Bytes bytes = randomBytes(16 * 1024, 12);
  const auto path = folder.write("rom.nes", bytes);
  typeIntoOpenDialog(path);
  ErrorBox seen;
  expectErrorBox(seen);
  typeIntoOpenDialog(folder.file("missing.nes"));
  ASSERT_EQ(seen.text, "File not found.");
  ASSERT_TRUE(form->Button2->enabled());
  expectErrorBox(seen);
  click(form->Button2);
  EXPECT_EQ(seen.text, "I/O error 103.");
  EXPECT_EQ(readAll(path), bytes);
}

}  // namespace
