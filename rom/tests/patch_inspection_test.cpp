// What the patch reader tells of the writers' own patches and of patches made by hand, the one
// reason it gives for each broken, cut, bloated or lying one, and that no claim makes it hang.

#include "rom/patch_inspection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rom/bps_patch.h"
#include "rom/ips_patch.h"
#include "rom/patch_formats.h"
#include "tests/support/oracles.h"
#include "tests/support/patch_images.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using namespace testing_support;

// Both references count on the order of kReleases, (U) first and (E) second. The tests compare a
// found release by its address, so these must refer to the table's own rows, not to copies.
const rom::Release& kU = rom::kReleases[0];
const rom::Release& kE = rom::kReleases[1];

// Each lookup is dereferenced at once, so both names must be in the table of formats.
// KnowsAPatchByItsFirstBytes compares addresses, which is why these too are references to the
// rows.
const rom::PatchFormat& kBps = *rom::patchFormatNamed("bps");
const rom::PatchFormat& kIps = *rom::patchFormatNamed("ips");

// The patch written as a file and inspected through its one open file, by the format's own
// inspector or, given none, by the one its row holds.
template <class Inspect>
auto inspected(const Bytes& patch, const rom::PatchFormat& format, Inspect inspect) {
  // Declared before the file, so it is destroyed after it: the folder outlives the file opened in
  // it.
  TempFolder folder;
  platform::ByteFile file;
  file.assign(folder.write("patch", patch));
  file.reset(platform::file_backend::Access::ReadOnly);
  // A failed opening shows here, before the inspector runs, so that it is not taken for something
  // the reader says of the patch.
  file.check();
  // The format comes first, then the file and its size: rom::inspectBps and rom::inspectIps are
  // called in that order as they are, while refusal() passes a lambda that goes through the row's
  // own function.
  return inspect(format, file, static_cast<std::int64_t>(patch.size()));
}

// Why the reader of the format's row refuses the patch, or "not refused".
std::string refusal(const Bytes& patch, const rom::PatchFormat& format) {
  // BrokenPatch alone is caught. Another exception, such as a failed opening, leaves this function
  // and fails the test instead of passing for a refusal.
  try {
    inspected(patch, format,
              [](const rom::PatchFormat& row, platform::ByteFile& file, std::int64_t size) {
                return row.inspect(file, size);
              });
  } catch (const rom::BrokenPatch& broken) {
    return broken.what();
  }
  return "not refused";
}

// " headerless", " trainer", or nothing for a program ROM behind a header.
std::string placeTold(rom::ProgramPlace place) {
  // The leading space lets the text follow a release's letter directly, as in "U trainer:". The
  // text of a source's layout cuts it off again.
  switch (place) {
    case rom::ProgramPlace::Headerless:
      return " headerless";
    case rom::ProgramPlace::BehindTrainer:
      return " trainer";
    case rom::ProgramPlace::Headered:
      break;
  }
  return "";
}

// A table as "U: 60 - 70 @500 end ...": a byte set, kept (-), copied from the ROM's byte (@), or
// past the patched ROM's end.
std::string told(const rom::TableChange& table) {
  std::string text(1, table.release->letter);
  text += placeTold(table.place) + ":";
  for (const rom::LevelChange& level : table.levels) {
    text += ' ';
    // The value shows for a set level and the source offset for a copied one. For the other two
    // kinds neither is printed, so a comparison of texts says nothing of what those fields hold
    // there.
    switch (level.kind) {
      case rom::LevelChange::Kind::Set:
        text += std::to_string(level.value);
        break;
      case rom::LevelChange::Kind::Kept:
        text += '-';
        break;
      case rom::LevelChange::Kind::Copied:
        text += '@';
        text += std::to_string(level.from);
        break;
      case rom::LevelChange::Kind::Missing:
        text += "end";
        break;
    }
  }
  return text;
}

std::string told(const std::vector<rom::TableChange>& tables) {
  // Tables are joined in the order the reader gives them, so an expected text fixes that order as
  // well. No tables make an empty text.
  std::string text;
  for (const auto& table : tables) text += (text.empty() ? "" : "; ") + told(table);
  return text;
}

Bytes tableIn(const Bytes& rom, std::size_t offset) {
  // The end is held to the ROM's size: 9024 bytes and offset 9022 give two bytes. A ROM that ends
  // at or before the offset gives none, and the comparison below keeps the iterators from being
  // formed past its end.
  const std::size_t end = std::min(rom.size(), offset + 6);
  return offset < end
             ? Bytes(rom.begin() + static_cast<long>(offset), rom.begin() + static_cast<long>(end))
             : Bytes{};
}

Bytes writtenBps(const Bytes& rom, const rom::TimeTable& to, std::size_t offset) {
  TempFolder folder;
  platform::ByteFile file;
  file.assign(folder.write("rom.nes", rom));
  file.reset(platform::file_backend::Access::ReadOnly);
  const auto opened = file.state();
  file.check();
  // The writer works from the open ROM file and is told separately which table bytes it holds,
  // fewer than six when the ROM ends early. Folder and file both last until the patch has been
  // made.
  return rom::bpsPatch(
      {file, opened, tableIn(rom, offset), to, static_cast<std::uint32_t>(offset)});
}

// The seed varies the program's bytes while its CRC-32 stays the one asked for, so a release can
// be recognised here by checksum and size, not by content. The mirroring is bit 0 of header byte
// 6; it changes the whole file's CRC-32 but not the program's.
Bytes cleanHeadered(std::uint32_t crc, unsigned seed, bool verticalMirroring = false) {
  Bytes header = inesHeader();
  header[6] |= verticalMirroring ? 1 : 0;
  return joined(header, programWithCrc32(crc, seed));
}

// A source's layout as "headered 131072+1000": where its program ROM lies, its size and the
// bytes after it; "none" where the patch does not tell it.
std::string told(const std::optional<rom::SourceLayout>& layout) {
  if (!layout) return "none";
  // An empty place means a program ROM behind a plain header, which this text names in full; for
  // the other two the first character, a space, is dropped.
  const std::string place = placeTold(layout->place);
  return (place.empty() ? "headered" : place.substr(1)) + " " +
         std::to_string(layout->programSize) + "+" + std::to_string(layout->bytesAfter);
}

// The writers' patches of each ROM: the table written, what the reader finds of the source.
struct Written {
  const char* what;
  Bytes rom;
  // Counted in this very file: the release's offset as it is behind a header, 16 less without one,
  // 512 more behind a trainer. expectedAtOffset finds the release and the place from this number
  // alone.
  std::size_t offset;
  const rom::Release* release;  // the clean dump the BPS source is, if known
  const char* layout;           // the source's, as the BPS patch tells it
  bool sameTimes = false;       // the times the ROM holds already
};

// The ROMs range over both releases, the three places a program ROM can have, bytes after it, an
// edited table and a ROM cut short. Both format tests go through the same list, so a ROM added
// here is tried with each writer.
std::vector<Written> writtenCases() {
  const Bytes programU = programWithCrc32(kCleanCrc32U, 21);
  const Bytes cleanU = joined(inesHeader(), programU);
  const Bytes cleanE = programWithCrc32(kCleanCrc32E, 23);
  // Layout sizes leave out the header and a trainer. The last ROM has 9024 bytes, so its program
  // ROM is told as 9024 - 16 = 9008 bytes, with nothing after it.
  return {
      {"clean (U), headered", cleanU, kTableOffsetU, &kU, "headered 131072+0"},
      {"clean (E), headered, vertical mirroring", cleanHeadered(kCleanCrc32E, 22, true),
       kTableOffsetE, &kE, "headered 131072+0"},
      {"clean (E), headerless", cleanE, kTableOffsetE - 16, &kE, "headerless 131072+0"},
      {"clean (U), headerless, the times it holds", programWithCrc32(kCleanCrc32U, 24),
       kTableOffsetU - 16, &kU, "headerless 131072+0", true},
      // Only the plain header is known before a clean dump; behind another, its source is not,
      // but where the patch writes tells where the source holds its program ROM.
      {"clean (U) behind an old header",
       joined(inesHeader(7, 8, 0, {'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'}), programU),
       kTableOffsetU, nullptr, "headered 131072+0"},
      {"clean (E) behind a NES 2.0 header", joined(inesHeader(7, 8, 0, {0x08}), cleanE),
       kTableOffsetE, nullptr, "headered 131072+0"},
      {"clean (U) behind a trainer",
       joined(joined(withTrainer(inesHeader()), randomBytes(512, 26)), programU),
       kTableOffsetU + 512, nullptr, "trainer 131072+0"},
      {"clean (U), overdumped", joined(cleanU, randomBytes(1000, 27)), kTableOffsetU, nullptr,
       "headered 131072+1000"},
      {"clean (E), headerless, overdumped", joined(cleanE, randomBytes(1000, 28)),
       kTableOffsetE - 16, nullptr, "headerless 131072+1000"},
      {"(U), edited once", withTable(cleanU, kTableOffsetU, {1, 2, 3, 4, 5, 6}), kTableOffsetU,
       nullptr, "headered 131072+0"},
      {"ends inside the (U) table", randomBytes(kTableOffsetU + 2, 25), kTableOffsetU, nullptr,
       "headered 9008+0"},
  };
}

rom::TimeTable timesFor(const Written& c) {
  rom::TimeTable to{60, 55, 70, 80, 90, 95};
  // Copies six bytes without a check of the size, so a case with sameTimes set must hold its whole
  // table.
  if (c.sameTimes) std::copy_n(c.rom.begin() + static_cast<long>(c.offset), 6, to.begin());
  // Keeping the second level gives the writers an unchanged byte between others that mostly
  // differ. The ROM of 9024 bytes still holds it, at 9023; one that ended earlier would leave the
  // 55 in place.
  to[1] = c.offset + 1 < c.rom.size() ? c.rom[c.offset + 1] : to[1];  // one level kept
  return to;
}

// What saving the times makes of each table byte: set where it differs or is missing, else kept.
std::string expectedTable(const Written& c, const rom::TimeTable& to, const rom::Release& release,
                          rom::ProgramPlace place) {
  // Levels start out empty, which must read as kept, and the loop then marks those that saving has
  // to write. A level past the ROM's end is set whatever its value, since the patch must supply
  // the byte.
  rom::TableChange table{&release, place, static_cast<std::int64_t>(c.offset), {}};
  for (std::size_t level = 0; level < 6; ++level)
    if (c.offset + level >= c.rom.size() || c.rom[c.offset + level] != to[level])
      table.levels[level] = {rom::LevelChange::Kind::Set, to[level], 0};
  // The text carries release, place and levels. The offset given to the table above does not
  // appear in it, so it is not compared.
  return told(table);
}

// The same, at the table that lies at the case's offset: a write at 9022 is to the headered (U)
// table, whatever the ROM, and one 512 bytes later to the (U) table behind a trainer.
std::string expectedAtOffset(const Written& c, const rom::TimeTable& to) {
  const auto header = static_cast<std::size_t>(kHeaderSize);
  // The six offsets all differ: 9022, 9006 and 9534 for (U), 8993, 8977 and 9505 for (E). One
  // offset therefore names one release and one place, and the order of the rows does not matter.
  const struct {
    std::size_t offset;
    const rom::Release& release;
    rom::ProgramPlace place;
  } places[] = {
      {kTableOffsetU, kU, rom::ProgramPlace::Headered},
      {kTableOffsetU - header, kU, rom::ProgramPlace::Headerless},
      {kTableOffsetU + 512, kU, rom::ProgramPlace::BehindTrainer},
      {kTableOffsetE, kE, rom::ProgramPlace::Headered},
      {kTableOffsetE - header, kE, rom::ProgramPlace::Headerless},
      {kTableOffsetE + 512, kE, rom::ProgramPlace::BehindTrainer},
  };
  for (const auto& place : places)
    if (place.offset == c.offset) return expectedTable(c, to, place.release, place.place);
  // Reached when a case's offset is that of no table. ADD_FAILURE is used because the fatal
  // assertions cannot stand in a function that returns a value.
  ADD_FAILURE() << "no table at " << c.offset;
  return {};
}

std::uint64_t changedIn(const Written& c, const rom::TimeTable& to) {
  // Each comparison adds 0 or 1. A byte the ROM lacks counts as changed, and the order of the two
  // conditions keeps the ROM from being read past its end.
  std::uint64_t changed = 0;
  for (std::size_t level = 0; level < 6; ++level)
    changed += c.offset + level >= c.rom.size() || c.rom[c.offset + level] != to[level];
  return changed;
}

TEST(PatchInspection, TellsWhatTheWritersBpsPatchesDo) {
  for (const Written& c : writtenCases()) {
    SCOPED_TRACE(c.what);
    const rom::TimeTable to = timesFor(c);
    const Bytes patch = writtenBps(c.rom, to, c.offset);
    const auto bps = inspected(patch, kBps, rom::inspectBps);
    EXPECT_EQ(bps.sourceSize, c.rom.size());
    // Saving lengthens a ROM that ends inside its table: 9024 bytes become 9028. Any ROM that
    // already reaches the table's end keeps its size.
    EXPECT_EQ(bps.targetSize, std::max(c.rom.size(), c.offset + 6));
    EXPECT_EQ(bps.sourceCrc32, bitwiseCrc32(c.rom.data(), c.rom.size()));
    // A BPS patch ends in three CRC-32s of four bytes each, of the source, the target and the
    // patch itself, so the target's starts eight bytes before the end.
    EXPECT_EQ(bps.targetCrc32, littleEndian32Of(patch, patch.size() - 8));
    EXPECT_EQ(bps.metadataSize, 0u);
    EXPECT_EQ(bps.sourceRelease, c.release);
    // A known source's table is told whatever the patch does there; another source's tables,
    // only where the patch writes, and its layout only from them.
    const bool tells = c.release || changedIn(c, to) > 0;
    // The headerless (U) ROM written with the times it holds changes nothing, yet its release is
    // known, so its table is still told, as six kept levels.
    EXPECT_EQ(told(bps.tables), tells ? expectedAtOffset(c, to) : std::string());
    EXPECT_EQ(told(bps.sourceLayout), tells ? c.layout : "none");
    EXPECT_EQ(bps.changedElsewhere, 0u);
  }
}

TEST(PatchInspection, TellsWhatTheWritersIpsPatchesDo) {
  for (const Written& c : writtenCases()) {
    SCOPED_TRACE(c.what);
    const rom::TimeTable to = timesFor(c);
    // An IPS patch is made from the table's bytes alone and records nothing about its source. What
    // the reader tells must come from the offsets written, so no release or source layout is
    // checked here.
    const auto ips =
        inspected(rom::ipsPatch(tableIn(c.rom, c.offset), to, static_cast<std::uint32_t>(c.offset)),
                  kIps, rom::inspectIps);
    const std::uint64_t changed = changedIn(c, to);
    // Equality shows that the writer leaves unchanged bytes out of its records, even a single one
    // between two changed bytes.
    EXPECT_EQ(ips.bytesWritten, changed);
    EXPECT_EQ(ips.writtenElsewhere, 0u);
    EXPECT_EQ(ips.runRecords, 0u);
    EXPECT_FALSE(ips.truncatedTo);
    // Without a change the patch has no record, and so no table to tell, unlike a BPS patch of a
    // known source. The bounds of the written bytes mean nothing then and are passed over.
    if (changed == 0) {
      EXPECT_EQ(ips.records, 0u);
      EXPECT_TRUE(ips.tables.empty());
      continue;
    }
    EXPECT_EQ(told(ips.tables), expectedAtOffset(c, to));
    // These are bounds and not equalities, because the first or last level may already hold its
    // new value. The end is one past the last byte written, hence offset + 6 as its highest value.
    EXPECT_GE(ips.firstWritten, c.offset);
    EXPECT_LE(ips.endWritten, c.offset + 6);
  }
}

TEST(PatchInspection, FollowsCopiesAndRunsIntoTheTable) {
  // This ROM is not handed to the reader, which has just the patch. Its size and CRC-32, recorded
  // there, must be enough to recognise the clean dump, and so to tell its table even where a patch
  // writes nothing.
  const Bytes rom = cleanHeadered(kCleanCrc32U, 31);
  const std::uint64_t n = rom.size(), table = kTableOffsetU;
  const std::uint32_t crc = bitwiseCrc32(rom.data(), rom.size());
  // A copy this long has to be settled by arithmetic on its ends; a reader that went through it
  // byte by byte would not finish.
  const std::uint64_t huge = std::uint64_t{1} << 62;
  const struct {
    const char* what;
    std::uint64_t targetSize;
    Bytes actions;
    const char* table;
    std::uint64_t elsewhere;
    // In the first case six bytes are given at 100, source bytes follow up to 100 + 6 + (9022 -
    // 106) = 9022, and the target copy brings the six into the table. The rest is a source copy
    // from the position it is written to, which counts as unchanged, so just the six at 100 are
    // changed elsewhere. In the run, the copy starts one byte before the table and reads each byte
    // it has just written, so the 45 spreads over all six levels.
    Bytes metadata = {};
  } cases[] = {
      {"bytes it gave earlier, copied in", n,
       joined(joined(joined(bpsAction(kSourceRead, 100),
                            bpsAction(kTargetRead, 6, 0, {11, 22, 33, 44, 55, 66})),
                     joined(bpsAction(kSourceRead, table - 106), bpsAction(kTargetCopy, 6, 100))),
              bpsAction(kSourceCopy, n - table - 6, static_cast<std::int64_t>(table + 6))),
       "U: 11 22 33 44 55 66", 6},
      {"a run, each byte copied from the one before", n,
       joined(joined(bpsAction(kSourceRead, table - 1), bpsAction(kTargetRead, 1, 0, {45})),
              joined(bpsAction(kTargetCopy, 6, static_cast<std::int64_t>(table - 1)),
                     bpsAction(kSourceRead, n - table - 6))),
       "U: 45 45 45 45 45 45", 1},
      {"the ROM's bytes from elsewhere", n,
       joined(joined(bpsAction(kSourceRead, table), bpsAction(kSourceCopy, 6, 500)),
              bpsAction(kSourceRead, n - table - 6)),
       "U: @500 @501 @502 @503 @504 @505", 0},
      {"a run of 2^62 bytes past the ROM", huge,
       joined(joined(bpsAction(kSourceRead, n), bpsAction(kTargetRead, 1, 0, {0})),
              bpsAction(kTargetCopy, huge - n - 1, static_cast<std::int64_t>(n))),
       "U: - - - - - -", huge - n},
      {"a ROM cut inside its table", table + 2, bpsAction(kSourceRead, table + 2),
       "U: - - end end end end", 0},
      {"metadata", n, bpsAction(kSourceRead, n), "U: - - - - - -", 0, {'<', 'x', '/', '>'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bps = inspected(bpsPatchOf(n, c.targetSize, c.actions, crc, 0, c.metadata), kBps,
                               rom::inspectBps);
    EXPECT_EQ(told(bps.tables), c.table);
    // In the run of 2^62 bytes, every byte past the ROM's n counts: the one given plus the huge -
    // n - 1 copied make huge - n. Bytes that fall in the told table are left out of this count.
    EXPECT_EQ(bps.changedElsewhere, c.elsewhere);
    EXPECT_EQ(bps.targetSize, c.targetSize);
    EXPECT_EQ(bps.metadataSize, c.metadata.size());
  }
}

TEST(PatchInspection, TellsTheTablesIpsRecordsWrite) {
  // The loop's number is cut to a byte, so the last record holds 9999 - 39 x 256 = 15. That is the
  // value the table must end with, however many records came before.
  Bytes rewrites;
  for (int i = 0; i < 10000; ++i)
    rewrites = joined(rewrites, ipsRecord(kTableOffsetU, {static_cast<std::uint8_t>(i)}));
  // The long run covers six tables of six bytes that do not overlap, hence 65535 - 36 elsewhere.
  // The record across two tables covers 8980 to 8995: the last three levels of the headerless (E)
  // table, the first three of the headered one, and ten bytes outside both.
  const struct {
    const char* what;
    Bytes patch;
    const char* tables;
    // Bytes written are counted per write, not per place: one byte rewritten 10000 times counts
    // 10000, and a record of six with one byte written over counts 7.
    std::uint64_t records, runs, written, elsewhere;
    // The size held by three bytes after the EOF marker, high byte first: 02 00 00 is 0x020000, or
    // 131072 bytes.
    std::optional<std::uint32_t> truncatedTo = std::nullopt;
  } cases[] = {
      {"a run of 65535 bytes over every table", ipsPatchOf(ipsRun(0, 65535, 5)),
       "U: 5 5 5 5 5 5; U headerless: 5 5 5 5 5 5; U trainer: 5 5 5 5 5 5; E: 5 5 5 5 5 5; "
       "E headerless: 5 5 5 5 5 5; E trainer: 5 5 5 5 5 5",
       1, 1, 65535, 65535 - 36},
      {"one byte rewritten 10000 times", ipsPatchOf(rewrites), "U: 15 - - - - -", 10000, 0, 10000,
       0},
      {"a later record over an earlier one",
       ipsPatchOf(
           joined(ipsRecord(kTableOffsetU, {1, 2, 3, 4, 5, 6}), ipsRecord(kTableOffsetU + 2, {9}))),
       "U: 1 2 9 4 5 6", 2, 0, 7, 0},
      {"one record across two tables", ipsPatchOf(ipsRecord(kTableOffsetE - 13, Bytes(16, 7))),
       "E: 7 7 7 - - -; E headerless: - - - 7 7 7", 1, 0, 16, 10},
      {"the headerless (U) table, then a truncation",
       ipsPatchOf(ipsRecord(kTableOffsetU - 16, {1, 2, 3, 4, 5, 6}), {0x02, 0x00, 0x00}),
       "U headerless: 1 2 3 4 5 6", 1, 0, 6, 0, 0x020000},
      {"no table", ipsPatchOf(ipsRecord(0x10, {1, 2})), "", 1, 0, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ips = inspected(c.patch, kIps, rom::inspectIps);
    // Tables come by release, (U) before (E), and within one as headered, headerless and behind a
    // trainer. Tables that no record touches are absent.
    EXPECT_EQ(told(ips.tables), c.tables);
    EXPECT_EQ(ips.records, c.records);
    EXPECT_EQ(ips.runRecords, c.runs);
    EXPECT_EQ(ips.bytesWritten, c.written);
    EXPECT_EQ(ips.writtenElsewhere, c.elsewhere);
    EXPECT_EQ(ips.truncatedTo, c.truncatedTo);
  }
}

// Patches no patcher could apply, each with the reason the reader must give.
struct Broken {
  const char* what;
  Bytes patch;
  // The reason alone: expectRefused puts the format's name and the common beginning before it.
  std::string why;
};

// Each broken patch refused with its reason, and `real`, refused at no length shorter than its own.
void expectRefused(const std::vector<Broken>& cases, const Bytes& real,
                   const rom::PatchFormat& kind) {
  const std::string broken = "a broken " + std::string(kind.displayName) + " patch: ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusal(c.patch, kind), broken + c.why);
  }
  // The whole patch must pass first, or the refusals of its cut versions would prove nothing. A
  // fatal assertion, so the loop is not run otherwise.
  ASSERT_EQ(refusal(real, kind), "not refused");
  for (std::size_t size = 0; size < real.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    const auto cut = Bytes(real.begin(), real.begin() + static_cast<long>(size));
    // Finding the beginning at position 0 makes this a test of how the message starts. The reason
    // itself is left open, since it depends on where the cut falls.
    EXPECT_EQ(refusal(cut, kind).rfind(broken, 0), 0u) << refusal(cut, kind);
  }
}

// Every patch here is broken; each gets its one reason, in bounded time and memory whatever it
// claims.
TEST(PatchInspection, RefusesBrokenBpsPatches) {
  const Bytes real = writtenBps(cleanHeadered(kCleanCrc32U, 41), {1, 2, 3, 4, 5, 6}, kTableOffsetU);
  Bytes damaged = real;
  // One bit changes while the recorded CRC-32 stays, so the reason expected is the mismatch and
  // not whatever the altered byte would lead to.
  damaged[8] ^= 0x10;
  Bytes crcWrong = real;
  // The last byte belongs to the patch's own CRC-32, so here everything it covers is intact and
  // the record is what differs.
  crcWrong.back() ^= 0x01;
  // Computes the CRC-32 of all but the patch's last four bytes, where its own is recorded. Eight
  // hexadecimal digits, padded with zeros as in the message, and the closing null fill the nine
  // characters.
  const auto crcOf = [](const Bytes& patch) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", bitwiseCrc32(patch.data(), patch.size() - 4));
    return std::string(text);
  };
  const auto recordedOf = [](const Bytes& patch) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", littleEndian32Of(patch, patch.size() - 4));
    return std::string(text);
  };
  // Adds twelve bytes for the three CRC-32s of the footer and makes the patch's own one match.
  // Without that the reader would report damage and the fault under test would not be reached.
  const auto raw = [](const Bytes& body) { return withPatchCrc(joined(body, Bytes(12, 0))); };
  const Bytes mark{'B', 'P', 'S', '1'};
  const std::uint64_t huge = std::uint64_t{1} << 40;
  // A BPS number ends at the first byte with its high bit set, so 0x80 is a whole zero and a row
  // of 0x00 does not end. The "BPS2" patch has 4 + 3 + 12 = 19 bytes, enough for a mark, three
  // sizes and a footer, so its mark is the one fault. A source copy of 4 bytes from 8 in a source
  // of 10 would need bytes 8 to 11; a target copy from 1 after one byte would read the byte it is
  // about to write.
  const std::vector<Broken> cases = {
      {"shorter than any",
       {'B', 'P', 'S', '1', 0x80, 0x80},
       "it is 6 bytes, shorter than any BPS patch"},
      {"damaged in its actions", damaged,
       "its CRC-32 is " + crcOf(damaged) + ", not the " + recordedOf(damaged) +
           " it records: the patch is damaged"},
      {"its own CRC-32 wrong", crcWrong,
       "its CRC-32 is " + crcOf(crcWrong) + ", not the " + recordedOf(crcWrong) +
           " it records: the patch is damaged"},
      {"a number that never ends", raw(joined(mark, Bytes(16, 0x00))),
       "a number in it does not fit in 64 bits"},
      {"a number past 64 bits", raw(joined(joined(mark, Bytes(10, 0x7F)), Bytes{0x80})),
       "a number in it does not fit in 64 bits"},
      {"a number cut by the footer", raw(joined(mark, Bytes{0x00, 0x00, 0x00})),
       "it ends inside its header"},
      {"metadata past its end",
       raw(joined(mark, joined(joined(bpsNumber(4), bpsNumber(4)), bpsNumber(1000)))),
       "its metadata runs past its end"},
      {"an action cut by the footer", bpsPatchOf(4, 4, {0x00}), "an action runs into its footer"},
      {"an action past the target", bpsPatchOf(8, 4, bpsAction(kTargetRead, 8, 0, Bytes(8, 1))),
       "its actions run past the 4 bytes of its target"},
      {"a source read past the source", bpsPatchOf(4, 8, bpsAction(kSourceRead, 8)),
       "it reads past the end of its source"},
      {"a target read of 2^40 bytes, 2 given",
       bpsPatchOf(0, huge, bpsAction(kTargetRead, huge, 0, {1, 2})),
       "it gives more bytes than it holds"},
      {"a source copy past the source", bpsPatchOf(10, 4, bpsAction(kSourceCopy, 4, 20)),
       "a source copy reaches outside its source"},
      {"a source copy before the source", bpsPatchOf(10, 4, bpsAction(kSourceCopy, 4, -1)),
       "a source copy reaches outside its source"},
      {"a source copy running off its end", bpsPatchOf(10, 4, bpsAction(kSourceCopy, 4, 8)),
       "a source copy reaches outside its source"},
      {"a target copy before anything is written", bpsPatchOf(0, 4, bpsAction(kTargetCopy, 4, 0)),
       "a target copy reaches bytes not yet written"},
      {"a target copy before the target's start",
       bpsPatchOf(0, 4,
                  joined(bpsAction(kTargetRead, 2, 0, {1, 2}), bpsAction(kTargetCopy, 2, -1))),
       "a target copy reaches before the start of its target"},
      {"a target copy of the byte being written",
       bpsPatchOf(0, 4, joined(bpsAction(kTargetRead, 1, 0, {1}), bpsAction(kTargetCopy, 3, 1))),
       "a target copy reaches bytes not yet written"},
      {"fewer bytes than its target", bpsPatchOf(0, 10, bpsAction(kTargetRead, 2, 0, {1, 2})),
       "its actions make 2 bytes, not the 10 of its target"},
      {"a target of 2^63 bytes and no actions", bpsPatchOf(0, std::uint64_t{1} << 63, {}),
       "its actions make 0 bytes, not the 9223372036854775808 of its target"},
      {"not a BPS patch", raw(Bytes{'B', 'P', 'S', '2', 0x80, 0x80, 0x80}),
       "it does not start with \"BPS1\""},
  };
  expectRefused(cases, real, kBps);
}

TEST(PatchInspection, RefusesBrokenIpsPatches) {
  // The third byte stays 0, which splits the change into two records, of two bytes at 9022 and
  // three at 9025. The cuts then fall between records as well as inside them, and each of those
  // patches must be refused.
  const Bytes real = rom::ipsPatch(Bytes(6, 0), {1, 2, 0, 4, 5, 6}, kTableOffsetU);
  const Bytes mark{'P', 'A', 'T', 'C', 'H'};
  // Nothing or exactly three bytes may follow the EOF marker, so two and four are both tried. A
  // record of size 0 is a run, which needs a two-byte length and a value; the cut one has a single
  // byte left for them.
  const std::vector<Broken> cases = {
      {"no EOF", joined(mark, ipsRecord(kTableOffsetU, {1})), "it ends without its EOF marker"},
      {"EOF cut short", joined(mark, Bytes{'E', 'O'}), "it ends without its EOF marker"},
      {"a record's bytes past its end", joined(mark, Bytes{0x00, 0x23, 0x3E, 0x00, 0x06, 1, 2, 3}),
       "a record of 6 bytes at byte 9022 runs past its end"},
      {"a record's size cut", joined(mark, Bytes{0x00, 0x23, 0x3E, 0x00}),
       "it ends inside a record"},
      {"a run cut", joined(mark, Bytes{0x00, 0x00, 0x10, 0x00, 0x00, 0xFF}),
       "it ends inside a record"},
      {"two bytes after EOF", ipsPatchOf({}, {1, 2}), "2 bytes follow its EOF marker"},
      {"four bytes after EOF", ipsPatchOf({}, {1, 2, 3, 4}), "4 bytes follow its EOF marker"},
      {"not an IPS patch", Bytes{'P', 'A', 'T', 'C', 'X', 'E', 'O', 'F'},
       "it does not start with \"PATCH\""},
  };
  expectRefused(cases, real, kIps);
}

// Five bytes are enough to know either format, and the result is the address of the table's own
// row. Marks a byte short, another format's mark, a ROM's header and an empty start all give no
// format.
TEST(PatchInspection, KnowsAPatchByItsFirstBytes) {
  EXPECT_EQ(rom::patchFormatOfStart(Bytes{'B', 'P', 'S', '1', 0x80}), &kBps);
  EXPECT_EQ(rom::patchFormatOfStart(Bytes{'P', 'A', 'T', 'C', 'H'}), &kIps);
  for (const Bytes& other : {Bytes{'B', 'P', 'S'}, Bytes{'P', 'A', 'T', 'C'},
                             Bytes{'U', 'P', 'S', '1', 0}, Bytes{'N', 'E', 'S', 0x1A, 8}, Bytes{}})
    EXPECT_FALSE(rom::patchFormatOfStart(other));
}

}  // namespace
