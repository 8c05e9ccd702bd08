#pragma once

// The code the error box reports for what the last call of files.js threw.

namespace platform::web_files {

int failureCode();

}  // namespace platform::web_files
