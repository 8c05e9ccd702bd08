#pragma once

// The codes a ByteFile's operations leave, for the file-layer tests.

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/os/byte_file.h"
#include "tests/support/temp_folder.h"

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

enum class At { Open, Seek, Read, Write };
struct Failure {
  At at;
  int code;
  bool operator==(const Failure&) const = default;
};
inline void PrintTo(const Failure& failure, std::ostream* out) {
  constexpr const char* kSteps[] = {"open", "seek", "read", "write"};
  *out << "code " << failure.code << " at the " << kSteps[static_cast<int>(failure.at)];
}

// Opens the path, positions at 0, reads a byte and writes one, up to the first failure: where it
// came and its code ({At::Write, 0} when none came).
inline Failure firstFailure(platform::ByteFile& file, const std::string& path) {
  if (const int code = openCode(file, path)) return {At::Open, code};
  file.seek(0);
  if (const int code = pendingCode(file)) return {At::Seek, code};
  std::uint8_t byte = 0;
  file.read(byte);
  if (const int code = pendingCode(file)) return {At::Read, code};
  file.write(byte);
  return {At::Write, pendingCode(file)};
}

// A name made in a fresh folder, and where and how the walk from its open to a write first fails.
struct FailureCase {
  const char* what;
  std::function<std::string(const testing_support::TempFolder&)> path;
  At at;
  int code;
};

// Each case's first failure, and a failed open leaves no file open.
inline void expectFirstFailures(std::span<const FailureCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    platform::ByteFile file;
    EXPECT_EQ(firstFailure(file, c.path(folder)), (Failure{c.at, c.code}));
    if (c.at == At::Open) {
      EXPECT_FALSE(file.isOpen());
    }
  }
}

}  // namespace byte_file_codes
