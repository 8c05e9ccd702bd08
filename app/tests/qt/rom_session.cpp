// Opens the ROM named on the command line through the real window and its Open dialog, saves it,
// and quits: one Open ROM and one Save ROM, for tracing the system calls they make.

#include <iostream>

#include "app/unit1.h"
#include "platform/window/application.h"
#include "platform/window/test_driver.h"

namespace driver = platform::test_driver;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: rom_session ROM\n";
    return 2;
  }
  driver::prepareDisplay();
  int toolkitArgc = 1;
  platform::TApplication application(toolkitArgc, argv);
  application.createForm(Form1);
  driver::showAndActivate(*Form1);
  driver::answerOpenDialog(std::string(argv[1]));
  driver::click(*Form1->Button1);
  driver::click(*Form1->Button2);
  return 0;
}
