// The system's words for an errno: strerror's.

#include "platform/os/error_words.h"

#include <cstring>

#include "platform/core/io_codes.h"

namespace platform {

// Every errno without a row of its own is kept apart, above kSystemErrorBase.
std::string systemErrorWords(int errorCode) {
  if (errorCode < kSystemErrorBase) return {};
  return std::strerror(errorCode - kSystemErrorBase);
}

}  // namespace platform
