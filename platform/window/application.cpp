// The application object: the toolkit started or refused in one line, the forms, the message
// loop, and the error box for what escapes a handler.

#include "platform/window/application.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/exceptions.h"
#include "platform/os/descriptor_reserve.h"
#include "platform/os/file_name.h"
#include "platform/os/process_start.h"

namespace platform {
namespace wb = window_backend;
namespace {

TApplication* current = nullptr;
char fallbackName[] = "vellmark";

// A toolkit that runs out of descriptors while it starts aborts, or shows a window that cannot
// open its dialog; under too low a limit the program says so in one line instead.
void refuseWithoutDescriptors(const char* programName) {
  const int toStart = wb::descriptorNeeds().toStart;
  if (DescriptorReserve(toStart).complete()) return;
  std::fprintf(stderr,
               "%s: too few file descriptors for the window (%d must be free; see ulimit -n)\n",
               fileNameOf(programName).c_str(), toStart);
  std::exit(1);
}

// Starts the toolkit, the process made safe before it opens its first file or connection, and
// gives the application's title, which the toolkit can tell only once started.
std::string startToolkit(char* programName) {
  startProcess();
  refuseWithoutDescriptors(programName);
  keepDescriptorsFree(wb::descriptorNeeds().alwaysFree);
  wb::start(programName);
  return applicationTitleFor(wb::executablePath());
}

}  // namespace

TApplication::TApplication(int argc, char** argv)
    : title_(startToolkit(argc > 0 ? argv[0] : fallbackName)) {
  current = this;
}

TApplication::~TApplication() {
  forms_.clear();
  wb::stop();
  current = nullptr;
}

TApplication& TApplication::instance() { return *current; }

void TApplication::setIcon(const char* const* xpm) { wb::setApplicationIcon(xpm); }

void TApplication::setDesktopEntry(const std::string& id) { wb::setDesktopEntry(id); }

void TApplication::adoptForm(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

int TApplication::run() {
  if (mainForm_) mainForm_->show();
  return wb::runMessageLoop();
}

void TApplication::handleException(const std::exception& error) {
  // The box needs descriptors of its own, also when every other one is in use.
  reserve_.release();
  wb::showMessageBox(title_, errorBoxText(error.what()), wb::Icon::Stop);
  reserve_.restore();
}

std::string applicationTitleFor(const std::string& executablePath) {
  std::string name = fileNameOf(executablePath);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return name;
  // The first character keeps its case, however many bytes it takes in UTF-8.
  std::size_t first = 1;
  while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
  return name.substr(0, first) + wb::lowerCase(name.substr(first));
}

void runGuarded(const TNotifyEvent& handler, TObject* sender) {
  try {
    handler(sender);
  } catch (const std::exception& error) {
    TApplication::instance().handleException(error);
  } catch (...) {
    TApplication::instance().handleException(Exception("Unknown error"));
  }
}

}  // namespace platform
