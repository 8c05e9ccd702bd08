#pragma once

// The codes a ByteFile's operations leave, for the file-layer tests.

#include <string>

#include "platform/core/exceptions.h"
#include "platform/os/byte_file.h"

namespace byte_file_codes {

// The code check() raises for the operations just done, 0 when nothing is pending.
inline int pendingCode(platform::ByteFile& file) {
  try {
    file.check();
    return 0;
  } catch (const platform::EInOutError& error) {
    return error.errorCode();
  }
}

// Binds and opens the file; the code the open is reported with, 0 when it opened.
inline int openCode(platform::ByteFile& file, const std::string& path) {
  file.assign(path);
  file.reset();
  return pendingCode(file);
}

}  // namespace byte_file_codes
