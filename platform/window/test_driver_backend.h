#pragma once

// What each backend's driver gives the toolkit-free part of the driver.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/test_driver.h"
#include "platform/window/window_backend.h"

namespace platform::test_driver {

// How long a dialog may wait for its answer, or an answer for its dialog, before the test fails.
inline constexpr std::chrono::milliseconds kPatience{5000};

// One answer to an Open dialog still to show, as answerOpenDialog was given it.
struct OpenAnswer {
  std::optional<std::string> name;
  Entry entry;
  std::string* offered;
  std::chrono::steady_clock::time_point asked;
};

// The toolkit-free part keeps the answers and the watch of the message boxes; the backend's
// watcher, started by startWatching, looks for dialogs inside their modal loops and takes from
// these as they show, until somethingToWatch is false.
std::optional<OpenAnswer> takeOpenAnswer();
// Where every message box that shows is read into, then closed; none while no box is watched.
std::vector<ShownBox>* watchedMessageBoxes();
// Drops the first answer if it has waited past kPatience for its dialog, and says so: the
// watcher, which asks while no dialog shows, then fails the test.
bool dropOverdueOpenAnswer();
bool somethingToWatch();
// The backend's: starts its watcher unless it runs already.
void startWatching();

// The toolkit's control that has the keyboard focus; none when none has it.
window_backend::Handle focusedHandle();

// Tells a test program run again at a resolution which one it is.
inline constexpr char kResolutionVariable[] = "VELLMARK_TEST_DPI";

}  // namespace platform::test_driver
