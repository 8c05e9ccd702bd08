// The main window as designed: every control's place, size, caption, font, tab order and
// click handler.

#include <string>
#include <string_view>

#include "app/unit1.h"
#include "rom/region.h"

using platform::TButton;
using platform::TCheckBox;
using platform::TControl;
using platform::TFont;
using platform::TGroupBox;
using platform::TLabel;
using platform::TObject;
using platform::TOpenDialog;
using platform::TStaticText;

namespace {

// The second value is a pixel height written as a negative number; the layout tests expect 11
// pixels for the window font. Both fonts live as long as the program, so the pointers that the
// rows below keep to them stay valid.
const TFont kWindowFont{"MS Sans Serif", -11};
const TFont kLargeFont{"MS Sans Serif", -19};
// Given to the seven labels, which take no place in the tab order.
constexpr int kNoTabOrder = -1;

// The control rows are brace lists that fill these fields by position, so moving a field here
// changes the meaning of each row.
struct Design {
  int left, top, width, height;
  // Only a view: the text must outlive the row, and designed() copies it into a string of its own.
  std::string_view caption;
  int tabOrder = kNoTabOrder;
  const TFont* font = nullptr;  // the parent's when none
};

// Returns the control in its own type, so that one expression can create it, place it and store it
// in the form's member.
template <class Control>
Control* designed(Control* control, const Design& design) {
  control->setBounds(design.left, design.top, design.width, design.height);
  control->setCaption(std::string(design.caption));
  control->setTabOrder(design.tabOrder);
  // Without a font of its own, the control is left with its parent's.
  if (design.font) control->setFont(*design.font);
  return control;
}

// The lambda keeps plain copies of the form pointer and the method pointer, so the form has to
// exist whenever a click arrives. The clicked control is passed on as the sender.
template <class Control>
void bind(Control* control, TForm1* form, void (TForm1::*handler)(TObject*)) {
  control->setOnClick([form, handler](TObject* sender) { (form->*handler)(sender); });
}

// The step buttons show only "<" and ">"; a screen reader says what they do to which level. The
// value display's number is its value where screen readers have values, else its name.
void describeLevel(int level, TButton* lower, TButton* raise, TStaticText* display) {
  // For level 1 this gives "Lower Level 1 time", "Raise Level 1 time" and "Level 1 time in
  // seconds".
  const std::string time = "Level " + std::to_string(level) + " time";
  lower->setAccessibleName("Lower " + time);
  raise->setAccessibleName("Raise " + time);
  display->setAccessibleValueName(time);
  display->setAccessibleDescription(time + " in seconds");
}

}  // namespace

// Parents come before their children: GroupBox1 is created first because the later rows pass it to
// add().
TForm1::TForm1() : TForm("Form1") {
  setCaption("Vellmark");
  // With auto size on, the client area ends up as large as the group box, 361 by 257 at the
  // designed text height.
  setBounds(301, 245, 377, 295);
  setAutoSize(true);
  setFont(kWindowFont);

  // Held in a named variable because the check box's row only views its caption.
  const std::string regionSwitch = rom::regionSwitchCaption();
  // One row per control, as in a form description.
  // clang-format off
  GroupBox1 = designed(add<TGroupBox>(this, "GroupBox1"), {0, 0, 361, 257, "Time (sec)", 0});
  // Rows are 24 pixels apart, so level n has its top at 24 * n: level 3 is at 72.
  Label13 = designed(add<TLabel>(GroupBox1, "Label13"), {40, 24, 60, 24, "Level 1", kNoTabOrder, &kLargeFont});
  Label14 = designed(add<TLabel>(GroupBox1, "Label14"), {40, 48, 60, 24, "Level 2", kNoTabOrder, &kLargeFont});
  Label15 = designed(add<TLabel>(GroupBox1, "Label15"), {40, 72, 60, 24, "Level 3", kNoTabOrder, &kLargeFont});
  Label16 = designed(add<TLabel>(GroupBox1, "Label16"), {40, 96, 60, 24, "Level 4", kNoTabOrder, &kLargeFont});
  Label17 = designed(add<TLabel>(GroupBox1, "Label17"), {40, 120, 60, 24, "Level 5", kNoTabOrder, &kLargeFont});
  Label18 = designed(add<TLabel>(GroupBox1, "Label18"), {40, 144, 60, 24, "Level 6", kNoTabOrder, &kLargeFont});
  // Level n has tab orders 2n - 2 for "<" and 2n - 1 for ">", so level 4 has 6 and 7.
  Button13 = designed(add<TButton>(GroupBox1, "Button13"), {152, 24, 33, 25, "<", 0});
  Button14 = designed(add<TButton>(GroupBox1, "Button14"), {264, 24, 33, 25, ">", 1});
  Button15 = designed(add<TButton>(GroupBox1, "Button15"), {152, 48, 33, 25, "<", 2});
  Button16 = designed(add<TButton>(GroupBox1, "Button16"), {264, 48, 33, 25, ">", 3});
  Button17 = designed(add<TButton>(GroupBox1, "Button17"), {152, 72, 33, 25, "<", 4});
  Button18 = designed(add<TButton>(GroupBox1, "Button18"), {264, 72, 33, 25, ">", 5});
  Button19 = designed(add<TButton>(GroupBox1, "Button19"), {152, 96, 33, 25, "<", 6});
  Button20 = designed(add<TButton>(GroupBox1, "Button20"), {264, 96, 33, 25, ">", 7});
  Button21 = designed(add<TButton>(GroupBox1, "Button21"), {152, 120, 33, 25, "<", 8});
  Button22 = designed(add<TButton>(GroupBox1, "Button22"), {264, 120, 33, 25, ">", 9});
  Button23 = designed(add<TButton>(GroupBox1, "Button23"), {152, 144, 33, 25, "<", 10});
  Button24 = designed(add<TButton>(GroupBox1, "Button24"), {264, 144, 33, 25, ">", 11});
  // Orders 12 to 17 put the displays between the last step button and Open ROM for the arrow keys;
  // Tab passes over them.
  StaticText1 = designed(add<TStaticText>(GroupBox1, "StaticText1"), {208, 24, 14, 28, "5", 12, &kLargeFont});
  StaticText2 = designed(add<TStaticText>(GroupBox1, "StaticText2"), {208, 48, 14, 28, "5", 13, &kLargeFont});
  StaticText3 = designed(add<TStaticText>(GroupBox1, "StaticText3"), {208, 72, 14, 28, "5", 14, &kLargeFont});
  StaticText4 = designed(add<TStaticText>(GroupBox1, "StaticText4"), {208, 96, 14, 28, "5", 15, &kLargeFont});
  StaticText5 = designed(add<TStaticText>(GroupBox1, "StaticText5"), {208, 120, 14, 28, "5", 16, &kLargeFont});
  StaticText6 = designed(add<TStaticText>(GroupBox1, "StaticText6"), {208, 144, 14, 28, "5", 17, &kLargeFont});
  Button1 = designed(add<TButton>(GroupBox1, "Button1"), {32, 216, 89, 25, "Open ROM...", 18});
  Button2 = designed(add<TButton>(GroupBox1, "Button2"), {128, 216, 89, 25, "Save ROM", 19});
  // The dialog has no place in the window, so it does not go through designed().
  OpenDialog1 = add<TOpenDialog>(this, "OpenDialog1");
  Button3 = designed(add<TButton>(GroupBox1, "Button3"), {224, 216, 89, 25, "About...", 20});
  // The caption has to agree with the unticked check box below. Naming the font matters although
  // it equals the window's: the layout tests expect a font named here to scale with the text
  // height, while an inherited one stays at 11 pixels.
  Label1 = designed(add<TLabel>(GroupBox1, "Label1"), {184, 185, 95, 13, rom::kRegionU, kNoTabOrder, &kWindowFont});
  CheckBox1 = designed(add<TCheckBox>(GroupBox1, "CheckBox1"), {40, 184, 97, 17, regionSwitch, 21});
  // clang-format on
  Button2->setEnabled(false);
  // Each call must pair a level with the two buttons and the display of its own row.
  describeLevel(1, Button13, Button14, StaticText1);
  describeLevel(2, Button15, Button16, StaticText2);
  describeLevel(3, Button17, Button18, StaticText3);
  describeLevel(4, Button19, Button20, StaticText4);
  describeLevel(5, Button21, Button22, StaticText5);
  describeLevel(6, Button23, Button24, StaticText6);

  // Handlers are attached once all controls exist, so a handler finds the members it uses already
  // set.
  bind(Button13, this, &TForm1::Button13Click);
  bind(Button14, this, &TForm1::Button14Click);
  bind(Button15, this, &TForm1::Button15Click);
  bind(Button16, this, &TForm1::Button16Click);
  bind(Button17, this, &TForm1::Button17Click);
  bind(Button18, this, &TForm1::Button18Click);
  bind(Button19, this, &TForm1::Button19Click);
  bind(Button20, this, &TForm1::Button20Click);
  bind(Button21, this, &TForm1::Button21Click);
  bind(Button22, this, &TForm1::Button22Click);
  bind(Button23, this, &TForm1::Button23Click);
  bind(Button24, this, &TForm1::Button24Click);
  bind(Button1, this, &TForm1::Button1Click);
  bind(Button2, this, &TForm1::Button2Click);
  bind(Button3, this, &TForm1::Button3Click);
  bind(CheckBox1, this, &TForm1::CheckBox1Click);

  // Stays last, when bounds, fonts, tab orders and handlers are in place.
  loaded();
}
