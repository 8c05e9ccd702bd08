#pragma once

// What the program must hold, written down apart from its code: where each release keeps its
// time table, and the project's version.

#include <cstddef>

namespace testing_support {

inline constexpr std::size_t kTableOffsetU = 9022;
inline constexpr std::size_t kTableOffsetE = 8993;
inline constexpr const char* kVersion = "1.00";

}  // namespace testing_support
