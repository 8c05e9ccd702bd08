#include "platform/os/process_start.h"

namespace platform {

// A page has no standard descriptors for a file to take, and no file-size signal: nothing to
// make safe.
void startProcess() {}

// Standard output and error are the browser's console, which cannot be closed.
bool standardStreamWasClosed(int) { return false; }

}  // namespace platform
