// The IPS patch of a table: one record per run of changed bytes, and the bytes a short ROM lacks.

#include <gtest/gtest.h>

#include "rom/ips_patch.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IpsPatch, OneRecordPerRunOfChangedBytes) {
  const struct {
    const char* what;
    Bytes from;  // what the ROM holds of its table: fewer than six bytes when it ends early
    rom::TimeTable to;
    std::uint32_t offset;
    Bytes records;
  } cases[] = {
      {"nothing changed", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 9022, {}},
      {"one byte at the (U) table",
       {60, 60, 60, 60, 60, 60},
       {60, 65, 60, 60, 60, 60},
       9022,
       {0x00, 0x23, 0x3F, 0x00, 0x01, 65}},
      {"two runs at the (E) table",
       {1, 2, 3, 4, 5, 6},
       {9, 9, 3, 4, 9, 6},
       8993,
       {0x00, 0x23, 0x21, 0x00, 0x02, 9, 9, 0x00, 0x23, 0x25, 0x00, 0x01, 9}},
      {"the whole table",
       {0, 0, 0, 0, 0, 0},
       {10, 20, 30, 40, 50, 255},
       9022,
       {0x00, 0x23, 0x3E, 0x00, 0x06, 10, 20, 30, 40, 50, 255}},
      {"offset above 16 bits",
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 7},
       0x123456,
       {0x12, 0x34, 0x5B, 0x00, 0x01, 7}},
      {"a ROM that ends inside the table: the bytes past its end are written too",
       {1, 2, 3},
       {1, 9, 3, 4, 5, 6},
       9022,
       {0x00, 0x23, 0x3F, 0x00, 0x01, 9, 0x00, 0x23, 0x41, 0x00, 0x03, 4, 5, 6}},
      {"a ROM that ends before the table",
       {},
       {1, 2, 3, 4, 5, 6},
       8993,
       {0x00, 0x23, 0x21, 0x00, 0x06, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    Bytes expected{'P', 'A', 'T', 'C', 'H'};
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    expected.insert(expected.end(), {'E', 'O', 'F'});
    EXPECT_EQ(rom::ipsPatch(c.from, c.to, c.offset), expected) << c.what;
  }
}

}  // namespace
