// The patches that read the whole ROM, each writer of the format table that does: what its patch
// turns the ROM into, the ROMs it refuses, and the changes to the ROM that refuse the patch; what
// a BPS patch holds; and the saved ROM such a patch is made from, a piece at a time.

#include <map>

#include "rom/bps_patch.h"
#include "rom/patch_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/core/exceptions.h"
#include "tests/support/bps_cases.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::applyBps;
using testing_support::BpsCase;
using testing_support::Bytes;
using testing_support::kBpsCases;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;
using testing_support::randomBytes;
using testing_support::tableOffsetOf;
using testing_support::TempFolder;

// What saving the table makes of a ROM, worked out here: lengthened with zeros to its table's
// end where it is shorter, the six bytes replaced.
Bytes saved(Bytes rom, const rom::TimeTable& table, std::size_t offset) {
  if (rom.size() < offset + 6) rom.resize(offset + 6, 0);
  std::copy(table.begin(), table.end(), rom.begin() + static_cast<long>(offset));
  return rom;
}

// The bytes at the table that a ROM holds, as the table was read before the patch is made.
Bytes tableIn(const Bytes& rom, std::size_t offset) {
  const auto end = std::min(rom.size(), offset + 6);
  return offset < end
             ? Bytes(rom.begin() + static_cast<long>(offset), rom.begin() + static_cast<long>(end))
             : Bytes{};
}

// The patch of the format made from the ROM written as a file; `meanwhile` changes the file once
// it is open. The table and the start read before the pass are the ROM's unless given.
Bytes patchOf(const rom::PatchFormat& format, const Bytes& rom, const rom::TimeTable& table,
              std::size_t offset, const std::function<void(const std::string&)>& meanwhile = {},
              const Bytes* tableRead = nullptr, const Bytes* startRead = nullptr) {
  TempFolder folder;
  const auto path = folder.write("rom.nes", rom);
  platform::ByteFile file;
  file.assign(path);
  file.reset(platform::file_backend::Access::ReadOnly);
  const auto opened = file.state();
  file.check();
  const Bytes read = tableRead ? *tableRead : tableIn(rom, offset);
  const Bytes start =
      startRead ? *startRead
                : Bytes(rom.begin(), rom.begin() + static_cast<long>(std::min<std::size_t>(
                                                       rom.size(), 16 + 128 * 1024)));
  if (meanwhile) meanwhile(path);
  return format.write({file, opened, read, table, static_cast<std::uint32_t>(offset), start});
}

Bytes bpsPatchOf(const Bytes& rom, const rom::TimeTable& table, std::size_t offset) {
  return patchOf(*rom::patchFormatNamed("bps"), rom, table, offset);
}

// The tests' own applier of each whole-ROM format, apart from the program's code: the target, or
// why the patch is refused.
const std::map<std::string_view, testing_support::BpsResult (*)(const Bytes&, const Bytes&)>
    kAppliers{{"bps", applyBps}};

// The names of the table's formats whose writers read the whole ROM.
std::vector<std::string> wholeRomFormats() {
  std::vector<std::string> names;
  for (const rom::PatchFormat& format : rom::patchFormats())
    if (format.readsWholeRom) names.emplace_back(format.name);
  return names;
}

class WholeRomPatch : public testing::TestWithParam<std::string> {
 protected:
  const rom::PatchFormat& format() const { return *rom::patchFormatNamed(GetParam()); }
  // Applies the patch as a patcher of the format would; a format without one here fails.
  testing_support::BpsResult applied(const Bytes& rom, const Bytes& patch) const {
    const auto applier = kAppliers.find(format().name);
    if (applier == kAppliers.end()) {
      ADD_FAILURE() << "the tests have no applier of " << format().displayName << " patches";
      return {};
    }
    return applier->second(rom, patch);
  }
};

rom::TimeTable tableFor(const BpsCase& c, const Bytes& rom) {
  rom::TimeTable table{60, 0, 255, 95, 100, 5};
  const std::size_t offset = tableOffsetOf(c);
  if (c.sameValues)
    for (std::size_t level = 0; level < 6 && offset + level < rom.size(); ++level)
      table[level] = rom[offset + level];
  return table;
}

TEST_P(WholeRomPatch, TurnsTheRomIntoWhatSavingMakesOfIt) {
  for (const BpsCase& c : kBpsCases) {
    SCOPED_TRACE(c.what);
    const std::size_t offset = tableOffsetOf(c);
    const Bytes rom = randomBytes(c.size, static_cast<unsigned>(c.size));
    const rom::TimeTable table = tableFor(c, rom);
    const Bytes expected = saved(rom, table, offset);
    const auto result = applied(rom, patchOf(format(), rom, table, offset));
    ASSERT_TRUE(result.target) << result.refusal;
    EXPECT_EQ(*result.target, expected);
  }
}

// Unchanged runs are read from the ROM: a ROM that holds its whole table costs a few tens of
// bytes, whatever its size; one that does not costs the bytes it lacks.
TEST(BpsPatch, HoldsOnlyWhatChanges) {
  for (const BpsCase& c : kBpsCases) {
    SCOPED_TRACE(c.what);
    const std::size_t offset = tableOffsetOf(c);
    const Bytes rom = randomBytes(c.size, 3);
    const Bytes patch = bpsPatchOf(rom, tableFor(c, rom), offset);
    const std::size_t lacking = offset + 6 > c.size ? offset + 6 - c.size : 0;
    EXPECT_LE(patch.size(), 64 + lacking) << patch.size() << " bytes";
  }
  const Bytes rom = randomBytes(128 * 1024, 4);
  rom::TimeTable same;
  std::copy_n(rom.begin() + kTableOffsetU, 6, same.begin());
  // "BPS1", three sizes, one source read of the whole ROM, three CRC-32s.
  EXPECT_EQ(bpsPatchOf(rom, same, kTableOffsetU).size(), 4u + 3 + 3 + 1 + 3 + 12);
}

// A patch of the whole ROM names it: a patcher refuses any other, and a damaged patch.
TEST_P(WholeRomPatch, AnotherRomIsRefused) {
  const Bytes rom = randomBytes(128 * 1024, 5);
  const Bytes patch = patchOf(format(), rom, {10, 20, 30, 40, 50, 60}, kTableOffsetU);
  Bytes other = rom;
  other[100] ^= 1;
  EXPECT_FALSE(applied(other, patch).target);
  Bytes longer = rom;
  longer.push_back(0);
  EXPECT_FALSE(applied(longer, patch).target);
  Bytes damaged = patch;
  damaged[damaged.size() / 2] ^= 0x40;
  EXPECT_FALSE(applied(rom, damaged).target);
  EXPECT_TRUE(applied(rom, patch).target);
}

TEST(BpsPatch, AnotherRomIsRefusedForItsCrc32) {
  const Bytes rom = randomBytes(128 * 1024, 5);
  Bytes other = rom;
  other[100] ^= 1;
  EXPECT_EQ(applyBps(other, bpsPatchOf(rom, {10, 20, 30, 40, 50, 60}, kTableOffsetU)).refusal,
            "the source has another CRC-32");
}

// A writer is told the saved ROM a piece at a time: pieces of any size, the table's among them
// split anywhere, give what saving makes of the whole.
TEST(SavedRom, PiecesOfAnySizeMakeTheSavedRom) {
  for (const BpsCase& c : kBpsCases) {
    SCOPED_TRACE(c.what);
    const std::size_t offset = tableOffsetOf(c);
    const Bytes rom = randomBytes(c.size, 6);
    const rom::TimeTable table = tableFor(c, rom);
    const rom::SavedRom savedRom(table, static_cast<std::uint32_t>(offset));
    const Bytes expected = saved(rom, table, offset);
    ASSERT_EQ(savedRom.size(rom.size()), expected.size());
    for (const std::size_t piece : {std::size_t{1}, std::size_t{4}, std::size_t{4096}}) {
      Bytes made = rom;
      for (std::size_t at = 0; at < made.size(); at += piece)
        savedRom.replaceTable(std::span(made).subspan(at, std::min(piece, made.size() - at)), at);
      for (std::size_t at = rom.size(); at < expected.size(); ++at)
        made.push_back(savedRom.byteAt(at));
      EXPECT_EQ(made, expected) << "pieces of " << piece;
    }
  }
}

// The ROM read for the patch must be the ROM whose table was read: any change between the open
// and the end of the pass refuses the patch.
TEST_P(WholeRomPatch, AChangeWhileTheRomIsReadIsRefused) {
  const Bytes rom = randomBytes(128 * 1024, 7);
  const rom::TimeTable table{10, 20, 30, 40, 50, 60};
  const auto writeAt = [](const std::string& path, std::int64_t at, std::uint8_t byte) {
    // Past the clock's grain, so that the change time moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    platform::ByteFile writer;
    writer.assign(path);
    writer.reset();
    writer.seek(at);
    writer.write(byte);
    writer.check();
  };
  const Bytes otherTable{1, 2, 3, 4, 5, 6};
  // As a write through a shared memory map leaves it: other bytes, and no new change time.
  Bytes otherStart = rom;
  otherStart[70000] ^= 1;
  const struct {
    const char* what;
    std::function<void(const std::string&)> meanwhile;
    const Bytes* tableRead;
    const Bytes* startRead = nullptr;
  } cases[] = {
      {"rewritten in place, outside the table",
       [&](const std::string& path) { writeAt(path, 100, rom[100] ^ 1); }, nullptr},
      {"lengthened", [&](const std::string& path) { writeAt(path, 128 * 1024, 0); }, nullptr},
      {"shortened",
       [](const std::string& path) {
         std::filesystem::resize_file(testing_support::fromUtf8(path), 64 * 1024);
       },
       nullptr},
      {"its table other than was read first", {}, &otherTable},
      {"its start other than was read to tell what it is", {}, nullptr, &otherStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(
        patchOf(format(), rom, table, kTableOffsetU, c.meanwhile, c.tableRead, c.startRead),
        rom::RomChanged);
  }
  EXPECT_NO_THROW(patchOf(format(), rom, table, kTableOffsetU));
}

INSTANTIATE_TEST_SUITE_P(EveryWholeRomFormat, WholeRomPatch, testing::ValuesIn(wholeRomFormats()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
