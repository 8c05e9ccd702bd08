#pragma once

// What only a page's window asks of the browser's file layer: to take the file its chooser
// picked, and to end one event's writes.

#include <emscripten/val.h>

#include <string>

namespace platform::chosen_files {

// Takes what the chooser picked, a FileSystemFileHandle or a File, and gives the name the file
// is opened by: its own name. A later choice of the same name takes its place.
std::string choose(const emscripten::val& picked);

// Commits the writes made since the last commit to every chosen file, together: a save is
// one commit, however many writes it makes. 0, or the code of the failure, the file then
// left as it was before them. The html window calls it once each event's handler is done.
int finishWrites();

}  // namespace platform::chosen_files
