// The last word on a failure nothing else caught.

#include "cli/failure_line.h"

#include <exception>
#include <new>

#include "cli/commands.h"

namespace cli {
namespace {

// Made before anything can run out of memory, so that saying so needs none.
const std::string kOutOfMemory = "vellmark-cli: out of memory\n";
const std::string kUnknown = "vellmark-cli: a failure of no known kind\n";

// Says a line; where even that fails, there is nowhere left to say so.
void trySaying(void (*say)(const std::string&), const std::string& line) {
  try {
    say(line);
  } catch (...) {
  }
}

}  // namespace

int runToOneLine(const std::function<int()>& body, void (*say)(const std::string& line)) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    trySaying(say, kOutOfMemory);
  } catch (const std::exception& failure) {
    try {
      trySaying(say, "vellmark-cli: " + std::string(failure.what()) + "\n");
    } catch (const std::bad_alloc&) {
      trySaying(say, kOutOfMemory);
    }
  } catch (...) {
    trySaying(say, kUnknown);
  }
  return kFileFailure;
}

}  // namespace cli
