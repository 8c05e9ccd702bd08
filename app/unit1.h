/*
 * The captions carry the working state. The step handlers rewrite one StaticText caption each, and
 * the open and save handlers reach the same six captions through a view built over the form.
 * Label1's caption selects the table offset for both, and CheckBox1's handler switches that
 * caption without touching the file. Button2 is enabled once an open has reached the table.
 */
#pragma once

// The main window TForm1, its controls and handlers, and its one instance Form1.

#include "platform/window/controls.h"
#include "platform/window/dialogs.h"
#include "platform/window/form.h"

// The main window: six level times with their step buttons, the region switch, and the
// Open ROM, Save ROM and About buttons.
class TForm1 : public platform::TForm {
 public:
  TForm1();

  platform::TGroupBox* GroupBox1;
  platform::TLabel* Label13;
  platform::TLabel* Label14;
  platform::TLabel* Label15;
  platform::TLabel* Label16;
  platform::TLabel* Label17;
  platform::TLabel* Label18;
  // Odd buttons lower and even ones raise, two per display: Button17 and Button18 both act on
  // StaticText3, since (17 - 13) / 2 + 1 = 3.
  platform::TButton* Button13;
  platform::TButton* Button14;
  platform::TButton* Button15;
  platform::TButton* Button16;
  platform::TButton* Button17;
  platform::TButton* Button18;
  platform::TButton* Button19;
  platform::TButton* Button20;
  platform::TButton* Button21;
  platform::TButton* Button22;
  platform::TButton* Button23;
  platform::TButton* Button24;
  platform::TStaticText* StaticText1;
  platform::TStaticText* StaticText2;
  platform::TStaticText* StaticText3;
  platform::TStaticText* StaticText4;
  platform::TStaticText* StaticText5;
  platform::TStaticText* StaticText6;
  platform::TButton* Button1;
  platform::TButton* Button2;
  platform::TOpenDialog* OpenDialog1;
  platform::TButton* Button3;
  // Its text is data: a caption that names neither release gives no table offset.
  platform::TLabel* Label1;
  platform::TCheckBox* CheckBox1;

  void Button13Click(platform::TObject* Sender);
  void Button15Click(platform::TObject* Sender);
  void Button17Click(platform::TObject* Sender);
  void Button19Click(platform::TObject* Sender);
  void Button21Click(platform::TObject* Sender);
  void Button23Click(platform::TObject* Sender);
  void Button14Click(platform::TObject* Sender);
  void Button16Click(platform::TObject* Sender);
  void Button18Click(platform::TObject* Sender);
  void Button20Click(platform::TObject* Sender);
  void Button22Click(platform::TObject* Sender);
  void Button24Click(platform::TObject* Sender);
  void Button1Click(platform::TObject* Sender);
  void Button2Click(platform::TObject* Sender);
  void Button3Click(platform::TObject* Sender);
  void CheckBox1Click(platform::TObject* Sender);
};

// Null at start, so it must be set before use.
extern TForm1* Form1;
