#pragma once

// The six captions a time table in some bytes shows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "tests/support/temp_folder.h"

namespace testing_support {

// The six captions a time table at offset in these bytes shows, Level 1 first.
inline std::array<std::string, 6> timesAt(const Bytes& bytes, std::size_t offset) {
  std::array<std::string, 6> times;
  for (std::size_t level = 0; level < times.size(); ++level)
    times[level] = std::to_string(bytes.at(offset + level));
  return times;
}

// The bytes with a time table written at offset.
inline Bytes withTable(Bytes bytes, std::size_t offset, const Bytes& table) {
  std::copy(table.begin(), table.end(), bytes.begin() + static_cast<long>(offset));
  return bytes;
}

}  // namespace testing_support
