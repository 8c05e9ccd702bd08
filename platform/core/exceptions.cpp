// The I/O errors' messages, one per code.

#include "platform/core/exceptions.h"

#include "platform/core/io_codes.h"

namespace platform {

EInOutError::EInOutError(int errorCode)
    : Exception(ioErrorMessage(errorCode)), errorCode_(errorCode) {}

namespace {

// The message of a code that has a row of its own; empty for any other.
std::string rowMessage(int errorCode) {
  switch (errorCode) {
    case kFileNotFound:
      return "File not found";
    case kInvalidFilename:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kFileAccessDenied:
      return "File access denied";
    case kReadBeyondEndOfFile:
      return "Read beyond end of file";
    case kDiskFull:
      return "Disk full";
    case kTooManyLinks:
      return "Too many levels of symbolic links";
    default:
      return {};
  }
}

}  // namespace

bool hasOwnMessage(int errorCode) { return !rowMessage(errorCode).empty(); }

std::string ioErrorMessage(int errorCode) {
  if (std::string message = rowMessage(errorCode); !message.empty()) return message;
  return "I/O error " +
         std::to_string(errorCode >= kSystemErrorBase ? errorCode - kSystemErrorBase : errorCode);
}

std::string errorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

}  // namespace platform
