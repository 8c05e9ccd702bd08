#pragma once

// The exceptions the error box shows: I/O errors by their code, and text that is no integer.

#include <stdexcept>
#include <string>

namespace platform {

// Base of every failure the program reports through the error box.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed open, position, read or write; the code picks the message.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
  int errorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

// Text that is not a decimal integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The message an EInOutError carries for a code.
std::string ioErrorMessage(int errorCode);
// Whether the code has a message of its own, not "I/O error n".
bool hasOwnMessage(int errorCode);

// The error box's text: a full stop is appended unless the message is empty or ends in a
// character whose code is not above the full stop's.
std::string errorBoxText(const std::string& message);

}  // namespace platform
