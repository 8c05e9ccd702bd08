#pragma once

// What only a page's window asks of the browser's file layer: the end of one event's writes.

namespace platform::chosen_files {

// Commits the writes made since the last commit to every chosen file, together: a save is
// one commit, however many writes it makes. 0, or the code of the failure, the file then
// left as it was before them. The html window calls it once each event's handler is done.
int finishWrites();

}  // namespace platform::chosen_files
