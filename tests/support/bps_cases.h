#pragma once

// The ROMs a BPS patch is made of in the tests, at the patch's level and the program's: empty,
// ending inside or at the end of either release's table, of the game's size and larger.

#include <cstddef>

#include "tests/support/oracles.h"

namespace testing_support {

struct BpsCase {
  const char* what;
  std::size_t size;
  const char* region;  // the release's letter, "U" or "E"
  bool sameValues;     // the table written holds what the ROM holds already
};

inline const BpsCase kBpsCases[] = {
    {"empty, (U)", 0, "U", false},
    {"empty, (E)", 0, "E", false},
    {"ends inside the (U) table", kTableOffsetU + 3, "U", false},
    {"ends inside the (E) table", kTableOffsetE + 2, "E", false},
    {"ends inside the (U) table, same values", kTableOffsetU + 3, "U", true},
    {"ends at the (U) table's end", kTableOffsetU + 6, "U", false},
    {"ends at the (E) table's end", kTableOffsetE + 6, "E", false},
    {"128 KiB, (U)", 128 * 1024, "U", false},
    {"128 KiB, (E)", 128 * 1024, "E", false},
    {"128 KiB, same values", 128 * 1024, "U", true},
    {"1 MiB, (E)", 1024 * 1024, "E", false},
};

// Where the case's release keeps its table.
constexpr std::size_t tableOffsetOf(const BpsCase& c) {
  return c.region[0] == 'E' ? kTableOffsetE : kTableOffsetU;
}

}  // namespace testing_support
