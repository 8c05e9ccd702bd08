#pragma once

// What only a page's window asks of the browser's file layer: a file chosen with the browser's
// own chooser, and the end of one event's writes.

#include <string>

namespace platform::chosen_files {

// The browser's chooser, from the click being handled; the window stays inert meanwhile.
struct Choice {
  enum class Outcome { Chosen, Cancelled, Failed };
  Outcome outcome = Outcome::Cancelled;
  std::string name;  // chosen: the name the file opens by, its own; a later choice of it wins
  int failure = 0;   // failed: the code the error box reports
};
Choice choose();

// Commits the writes made since the last commit to every chosen file, together: a save is
// one commit, however many writes it makes. 0, or the code of the failure, the file then
// left as it was before them. The html window calls it once each event's handler is done.
int finishWrites();

}  // namespace platform::chosen_files
