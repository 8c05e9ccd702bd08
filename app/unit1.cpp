// The main window's handlers: the step buttons, the region switch, Open ROM, Save ROM and About,
// over the module's one ROM file.

#include "app/unit1.h"

#include <array>

#include "app/about.h"
#include "app/caption_table.h"
#include "edit/step_rule.h"
#include "platform/window/dialogs.h"
#include "rom/region.h"
#include "rom/time_table.h"

TForm1* Form1 = nullptr;

namespace {

// The ROM file and its buffers: one set for the program. Never destroyed, so the file stays
// open until the process ends and the system releases it; nothing closes it on the way out.
rom::RomFileVariables& romFile = *new rom::RomFileVariables;

// The window as the ROM operations see it.
class FormTimeTable : public CaptionTimeTable {
 public:
  explicit FormTimeTable(TForm1& form)
      : form_(form), displays_{form.StaticText1, form.StaticText2, form.StaticText3,
                               form.StaticText4, form.StaticText5, form.StaticText6} {}

  // The region label's caption names the release; a caption of neither leaves the file as it
  // stands.
  std::optional<std::int64_t> tableOffset() const override {
    return rom::timeTableOffset(form_.Label1->caption());
  }
  // Once the table is reached, Save ROM stays offered, whatever the reads then meet.
  void tableOpened() override {
    CaptionTimeTable::tableOpened();
    form_.Button2->setEnabled(true);
  }

 protected:
  std::string caption(int level) const override { return displays_.at(level)->caption(); }
  void setCaption(int level, const std::string& caption) override {
    displays_.at(level)->setCaption(caption);
  }

 private:
  TForm1& form_;
  std::array<platform::TStaticText*, rom::kLevelCount> displays_;
};

void step(platform::TStaticText* display, edit::Step direction) {
  if (const auto caption = edit::steppedCaption(display->caption(), direction))
    display->setCaption(*caption);
}

}  // namespace

void TForm1::Button13Click(platform::TObject*) { step(StaticText1, edit::Step::Lower); }
void TForm1::Button15Click(platform::TObject*) { step(StaticText2, edit::Step::Lower); }
void TForm1::Button17Click(platform::TObject*) { step(StaticText3, edit::Step::Lower); }
void TForm1::Button19Click(platform::TObject*) { step(StaticText4, edit::Step::Lower); }
void TForm1::Button21Click(platform::TObject*) { step(StaticText5, edit::Step::Lower); }
void TForm1::Button23Click(platform::TObject*) { step(StaticText6, edit::Step::Lower); }
void TForm1::Button14Click(platform::TObject*) { step(StaticText1, edit::Step::Raise); }
void TForm1::Button16Click(platform::TObject*) { step(StaticText2, edit::Step::Raise); }
void TForm1::Button18Click(platform::TObject*) { step(StaticText3, edit::Step::Raise); }
void TForm1::Button20Click(platform::TObject*) { step(StaticText4, edit::Step::Raise); }
void TForm1::Button22Click(platform::TObject*) { step(StaticText5, edit::Step::Raise); }
void TForm1::Button24Click(platform::TObject*) { step(StaticText6, edit::Step::Raise); }

void TForm1::Button1Click(platform::TObject*) {
  if (!OpenDialog1->execute()) return;
  FormTimeTable view(*this);
  rom::openRom(romFile, OpenDialog1->fileName(), view);
}

void TForm1::Button2Click(platform::TObject*) { rom::saveRom(romFile, FormTimeTable(*this)); }

void TForm1::Button3Click(platform::TObject*) { platform::showMessage(aboutText()); }

void TForm1::CheckBox1Click(platform::TObject*) {
  Label1->setCaption(rom::switchedRegion(Label1->caption()));
}
