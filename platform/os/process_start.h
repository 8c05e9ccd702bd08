#pragma once

// What the process makes safe before it opens any file, and what it remembers of its start.

namespace platform {

// Makes the process safe to run under whatever its starter left it with, before it opens any
// file: descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that no ROM or patch
// ever becomes standard input, output or error; and a write past the file-size limit fails
// with an error instead of killing the process with SIGXFSZ.
void startProcess();
// Whether standard input, output or error (0, 1, 2) was closed when the process started: its
// /dev/null keeps any file off the descriptor, but what the program writes there is lost, and
// writing must fail.
bool standardStreamWasClosed(int stream);

}  // namespace platform
