#include "rom/bps_patch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::applyBps;
using testing_support::Bytes;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;
using testing_support::randomBytes;

// What saving the table makes of a ROM, worked out here: lengthened with zeros to its table's
// end where it is shorter, the six bytes replaced.
Bytes saved(Bytes rom, const rom::TimeTable& table, std::size_t offset) {
  if (rom.size() < offset + 6) rom.resize(offset + 6, 0);
  std::copy(table.begin(), table.end(), rom.begin() + static_cast<long>(offset));
  return rom;
}

struct Case {
  const char* what;
  std::size_t size;
  std::size_t offset;
  bool sameValues;  // the table written holds what the ROM holds already
};

const Case kCases[] = {
    {"empty, (U)", 0, kTableOffsetU, false},
    {"empty, (E)", 0, kTableOffsetE, false},
    {"ends inside the (U) table", kTableOffsetU + 3, kTableOffsetU, false},
    {"ends inside the (E) table", kTableOffsetE + 2, kTableOffsetE, false},
    {"ends inside the (U) table, same values", kTableOffsetU + 3, kTableOffsetU, true},
    {"ends at the (U) table's end", kTableOffsetU + 6, kTableOffsetU, false},
    {"ends at the (E) table's end", kTableOffsetE + 6, kTableOffsetE, false},
    {"128 KiB, (U)", 128 * 1024, kTableOffsetU, false},
    {"128 KiB, (E)", 128 * 1024, kTableOffsetE, false},
    {"128 KiB, same values", 128 * 1024, kTableOffsetU, true},
    {"1 MiB, (U)", 1024 * 1024, kTableOffsetU, false},
};

rom::TimeTable tableFor(const Case& c, const Bytes& rom) {
  rom::TimeTable table{60, 0, 255, 95, 100, 5};
  if (c.sameValues)
    for (std::size_t level = 0; level < 6 && c.offset + level < rom.size(); ++level)
      table[level] = rom[c.offset + level];
  return table;
}

TEST(BpsPatch, TurnsTheRomIntoWhatSavingMakesOfIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Bytes rom = randomBytes(c.size, static_cast<unsigned>(c.size));
    const rom::TimeTable table = tableFor(c, rom);
    const Bytes expected = saved(rom, table, c.offset);
    EXPECT_EQ(rom::savedRom(rom, table, static_cast<std::uint32_t>(c.offset)), expected);
    const Bytes patch = rom::bpsPatch(rom, table, static_cast<std::uint32_t>(c.offset));
    const auto applied = applyBps(rom, patch);
    ASSERT_TRUE(applied.target) << applied.refusal;
    EXPECT_EQ(*applied.target, expected);
  }
}

// Unchanged runs are read from the ROM: a ROM that holds its whole table costs a few tens of
// bytes, whatever its size; one that does not costs the bytes it lacks.
TEST(BpsPatch, HoldsOnlyWhatChanges) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Bytes rom = randomBytes(c.size, 3);
    const Bytes patch = rom::bpsPatch(rom, tableFor(c, rom), static_cast<std::uint32_t>(c.offset));
    const std::size_t lacking = c.offset + 6 > c.size ? c.offset + 6 - c.size : 0;
    EXPECT_LE(patch.size(), 64 + lacking) << patch.size() << " bytes";
  }
  const Bytes rom = randomBytes(128 * 1024, 4);
  rom::TimeTable same;
  std::copy_n(rom.begin() + kTableOffsetU, 6, same.begin());
  // "BPS1", three sizes, one source read of the whole ROM, three CRC-32s.
  EXPECT_EQ(rom::bpsPatch(rom, same, kTableOffsetU).size(), 4u + 3 + 3 + 1 + 3 + 12);
}

TEST(BpsPatch, AnotherRomIsRefused) {
  const Bytes rom = randomBytes(128 * 1024, 5);
  const Bytes patch = rom::bpsPatch(rom, {10, 20, 30, 40, 50, 60}, kTableOffsetU);
  Bytes other = rom;
  other[100] ^= 1;
  EXPECT_FALSE(applyBps(other, patch).target);
  EXPECT_EQ(applyBps(other, patch).refusal, "the source has another CRC-32");
  Bytes longer = rom;
  longer.push_back(0);
  EXPECT_FALSE(applyBps(longer, patch).target);
  Bytes damaged = patch;
  damaged[damaged.size() / 2] ^= 0x40;
  EXPECT_FALSE(applyBps(rom, damaged).target);
}

}  // namespace
