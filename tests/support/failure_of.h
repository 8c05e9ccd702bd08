#pragma once

// The text of the I/O error an operation raises, for tests that hold it against what the error box
// would show.

#include <string>

#include "platform/core/exceptions.h"

namespace testing_support {

// The message of the EInOutError an operation raises, empty when it raises none.
template <class Operation>
std::string failureOf(Operation operation) {
  try {
    operation();
    return "";
  } catch (const platform::EInOutError& error) {
    return error.what();
  }
}

}  // namespace testing_support
