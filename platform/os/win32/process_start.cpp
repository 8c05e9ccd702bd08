// The process's start on Windows: nothing to make safe.

#include "platform/os/process_start.h"

namespace platform {

// Windows has no SIGXFSZ, and a file opened by the program never takes a standard handle's
// place: there is nothing to make safe.
void startProcess() {}

// A closed standard handle has no handle here, and writing to it fails by itself.
bool standardStreamWasClosed(int) { return false; }

}  // namespace platform
