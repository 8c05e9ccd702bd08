// info for scripts: --json read back by a JSON parser, and several ROMs in one call, some of
// them unreadable. The same cases on every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/tests/cli_program.h"
#include "tests/support/oracles.h"
#include "tests/support/patch_images.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_program::cli;
using nlohmann::json;
using namespace testing_support;

// The one object info --json gives of a ROM, parsed; what it says on standard error.
json infoJson(const std::vector<std::string>& arguments, const std::string& err = "") {
  // The checks here are EXPECT, since gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one. A failed check therefore goes on to the end, and the
  // callers decide whether to stop.
  const auto result = cli(arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, err);
  // The parser throws on text that is not JSON, which gtest reports as a failure of the calling
  // test.
  const json array = json::parse(result.out);
  EXPECT_TRUE(array.is_array());
  EXPECT_EQ(array.size(), 1u) << result.out;
  // Anything but exactly one object gives a null value, so callers that assert is_object() stop
  // there instead of reading keys from a wrong element.
  return array.size() == 1 ? array[0] : json();
}

// Eight digits and the terminating zero fill the nine characters. Leading zeros are kept, so 0x1a
// gives "0000001a", as info writes a CRC-32 in text of a fixed width.
std::string lowerHex(std::uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", crc);
  return text;
}

// Every key the man page lists as stable, with its value for each kind of ROM.
TEST(RomInfoJson, GivesTheStableKeysOfEachKindOfRom) {
  // Both programs are built to have a clean dump's CRC-32, which is what lets info name their
  // release. They are the bare 131072 bytes of program ROM; the cases add headers, trainers and
  // trailing bytes around them.
  const Bytes cleanU = programWithCrc32(kCleanCrc32U, 21);
  const Bytes cleanE = programWithCrc32(kCleanCrc32E, 22);
  // The table offsets count from the start of a file with a 16-byte header, so in a bare program
  // the table lies 16 bytes earlier. Writing new times changes the CRC-32: the release can no
  // longer be identified, and the table is found by --region or by the times it holds.
  const Bytes edited = withTable(cleanU, kTableOffsetU - 16, {5, 10, 15, 20, 25, 30});
  // These nine bytes fill the header from byte 7 to byte 15. The D that lands in byte 7 is 0x44,
  // whose bits 2 and 3 are neither zero, as in a plain iNES header, nor the 0x08 of NES 2.0; the
  // case that uses it expects "ines-old".
  const std::array<std::uint8_t, 9> diskDude{'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'};
  // Expected times are read out of the very image a case writes, at the offset the case expects,
  // because the test does not choose the table's bytes in the unedited programs.
  const auto timesAt = [](const Bytes& file, std::size_t offset) {
    // Going through int makes each byte a JSON number. The range is six bytes, one for each level,
    // and the file must reach that far past the offset.
    return json(std::vector<int>(file.begin() + static_cast<long>(offset),
                                 file.begin() + static_cast<long>(offset) + 6));
  };
  const json europe = {{"letter", "E"}, {"name", "Marble Madness (Europe)"}};
  // 16 bytes of header and 131072 of program make the 131088 that the size key is expected to
  // give.
  const Bytes headeredU = joined(inesHeader(), cleanU);
  // The 0x08 in byte 7 marks NES 2.0 and the bytes after it stay zero. Byte 11 then gives no
  // character RAM and byte 12 says NTSC, which disagrees with the European release's PAL timing.
  const Bytes nes2E = joined(inesHeader(7, 8, 0, {0x08}), cleanE);
  // A case lists only the keys it is about; the loop below checks the presence of the whole set
  // for each case. The offsets follow the layout: a headerless file has its table 16 bytes before
  // the headered place, and a trainer moves it 512 bytes after.
  const struct {
    const char* name;
    Bytes file;
    std::vector<std::string> options;
    json expected;
    std::string said = {};  // on standard error, after the name
  } cases[] = {
      {"u.nes",
       headeredU,
       {},
       {{"size", 131088},
        {"header", "ines"},
        {"mapper", 7},
        {"release", {{"letter", "U"}, {"name", "Marble Madness (USA)"}}},
        {"sha1_confirmed", false},  // a stand-in has the dump's CRC-32 alone
        {"clean", true},
        {"game_layout", true},
        {"table_release", "U"},
        {"table_release_from", "identified"},
        {"table_offset", kTableOffsetU},
        {"times", timesAt(headeredU, kTableOffsetU)}}},
      {"e-headerless.nes",
       cleanE,
       {},
       {{"size", 131072},
        {"header", "none"},
        {"mapper", nullptr},
        {"program_rom_size", 131072},
        {"timing", nullptr},
        {"character_ram_size", nullptr},
        {"without_header", {{"crc32", lowerHex(kCleanCrc32E)}}},
        {"crc32", lowerHex(kCleanCrc32E)},
        {"release", europe},
        {"clean", true},
        {"table_offset", kTableOffsetE - 16},
        {"times", timesAt(cleanE, kTableOffsetE - 16)}}},
      // A headerless program ROM is the game's, whatever follows it.
      {"edited-headerless-overdump.nes",
       joined(edited, Bytes(7)),
       {"--region", "U"},
       {{"program_rom_size", 131072},
        {"bytes_after_roms", 7},
        {"clean", false},
        {"table_offset", kTableOffsetU - 16}}},
      {"e-nes2.nes",
       nes2E,
       {},
       {{"header", "nes2"},
        {"character_ram_size", 0},
        {"timing", "ntsc"},
        {"timing_disagrees", true},
        {"release", europe}}},
      // --region picks the table, not the release the dump is, and that is said.
      {"e-asked-u.nes",
       nes2E,
       {"--region", "U"},
       {{"release", europe},
        {"table_release", "U"},
        {"table_release_from", "given"},
        {"table_offset", kTableOffsetU}},
       ": the ROM is Marble Madness (Europe), not of --region U; the times shown are the U "
       "table's"},
      {"old.nes",
       joined(inesHeader(7, 8, 0, diskDude), edited),
       {},
       {{"header", "ines-old"},
        {"release", nullptr},
        {"sha1_confirmed", nullptr},
        {"clean", false},
        {"game_layout", true},
        {"table_release", "U"},
        {"table_release_from", "suggested"},
        {"times", {5, 10, 15, 20, 25, 30}}}},
      {"mmc1.nes", joined(inesHeader(1), cleanU), {}, {{"mapper", 1}, {"clean", true}}},
      // The ROMs alone behind a trainer and before an overdump's junk: the clean dump's CRC-32.
      {"trainer.nes",
       joined(joined(withTrainer(inesHeader()), randomBytes(512, 26)), cleanE),
       {},
       {{"trainer", true},
        {"bytes_after_roms", 0},
        {"without_header", {{"crc32", lowerHex(kCleanCrc32E)}}},
        {"release", europe},
        {"table_offset", kTableOffsetE + 512}}},
      {"overdump.nes",
       joined(headeredU, randomBytes(1000, 27)),
       {},
       {{"size", 131088 + 1000},
        {"trainer", false},
        {"bytes_after_roms", 1000},
        {"without_header", {{"crc32", lowerHex(kCleanCrc32U)}}},
        {"clean", true}}},
      // Neither table holds times the window could have left: no release, so no table.
      {"unknown.nes",
       joined(inesHeader(), withTable(withTable(randomBytes(128 * 1024, 28), kTableOffsetU - 16,
                                                {1, 2, 3, 4, 5, 6}),
                                      kTableOffsetE - 16, {7, 8, 9, 10, 11, 12})),
       {},
       {{"release", nullptr},
        {"clean", false},
        {"game_layout", true},
        {"table_release", nullptr},
        {"table_release_from", nullptr},
        {"table_offset", nullptr},
        {"times", nullptr}}},
      // Another cartridge's ROMs, all in the file: not the game's.
      {"mmc3.nes",
       joined(inesHeader(4, 16, 16), randomBytes(384 * 1024, 29)),
       {},
       {{"mapper", 4},
        {"program_rom_size", 262144},
        {"character_rom_size", 131072},
        {"clean", false},
        {"game_layout", false}}},
      // The published values of "abc"; three bytes hold no table.
      {"abc.txt",
       {'a', 'b', 'c'},
       {},
       {{"size", 3},
        {"header", "none"},
        {"crc32", "352441c2"},
        {"md5", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // The ROM alone is the whole file.
        {"without_header",
         {{"crc32", "352441c2"},
          {"md5", "900150983cd24fb0d6963f7d28e17f72"},
          {"sha1", "a9993e364706816aba3e25717850c26c9cd0d89d"}}},
        {"release", nullptr},
        {"clean", false},
        {"game_layout", false},
        {"times", nullptr}}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.file);
    std::vector<std::string> arguments{"info", "--json", file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // The message names the file by the full path it was given on the command line, which is known
    // only once the folder exists, so the cases hold just the part that follows it.
    const json rom =
        infoJson(arguments, c.said.empty() ? "" : "vellmark-cli: " + file + c.said + "\n");
    // Reading a key from a null value would throw, so a ROM that infoJson could not return ends
    // the test here.
    ASSERT_TRUE(rom.is_object());
    // A key whose value is null still counts as present. Scripts may thus read any of these for
    // any kind of ROM, and a fact that does not apply, such as the mapper of a headerless file, is
    // null and not left out.
    for (const char* key : {"kind",
                            "name",
                            "size",
                            "header",
                            "mapper",
                            "program_rom_size",
                            "character_rom_size",
                            "character_ram_size",
                            "timing",
                            "timing_disagrees",
                            "trainer",
                            "bytes_after_roms",
                            "crc32",
                            "md5",
                            "sha1",
                            "without_header",
                            "release",
                            "sha1_confirmed",
                            "clean",
                            "game_layout",
                            "table_release",
                            "table_release_from",
                            "table_offset",
                            "times"})
      EXPECT_TRUE(rom.contains(key)) << key;
    EXPECT_EQ(rom["kind"], "rom");
    EXPECT_EQ(rom["name"], file);
    for (const auto& [key, value] : c.expected.items()) {
      // Most cases name only the CRC-32 of the ROM without its header. Comparing the whole object
      // would fail on the hashes they leave out, so each named hash is compared by itself.
      if (key == "without_header" && value.is_object()) {
        for (const auto& [hash, text] : value.items()) EXPECT_EQ(rom[key][hash], text) << hash;
        continue;
      }
      // Other objects are compared whole: a release must have exactly its letter and its name.
      EXPECT_EQ(rom[key], value) << key;
    }
    // Scripts may compare hashes as text, so capitals or a 0x prefix would break them.
    for (const char* key : {"crc32", "md5", "sha1"}) {
      const std::string hash = rom[key];
      EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
    }
  }
}

// With a header, the hashes without it are those of the same ROM given headerless: the program
// ROM's CRC-32 the clean dump's.
TEST(RomInfoJson, HashesWithoutTheHeaderAreThoseOfTheHeaderlessRom) {
  TempFolder folder;
  const Bytes program = programWithCrc32(kCleanCrc32U, 23);
  const json headered =
      infoJson({"info", "--json", folder.write("h.nes", joined(inesHeader(), program))});
  // Here --json follows the file, where the call above has it first: the option is taken in either
  // place.
  const json headerless = infoJson({"info", folder.write("n.nes", program), "--json"});
  const json& without = headered["without_header"];
  ASSERT_TRUE(without.is_object()) << headered.dump();
  // Tying the CRC-32 to the known value keeps the loop below from passing on two reports that
  // agree on a wrong one.
  EXPECT_EQ(without["crc32"], lowerHex(kCleanCrc32U));
  for (const char* key : {"crc32", "md5", "sha1"}) {
    EXPECT_EQ(without[key], headerless[key]) << key;
    // The plain hashes cover the whole file, header included, so those of the two files must
    // differ although the program inside is the same.
    EXPECT_NE(headered[key], headerless[key]) << key;
  }
}

// Several ROMs: each read, in order, though one between them cannot be; the one that cannot is
// named on standard error and makes the exit status 1; a device in their place makes it 2; a
// patch among them is told as a patch.
TEST(RomInfoJson, SeveralRomsAreEachReportedThoughOneCannotBeRead) {
  TempFolder folder;
  // The two ROMs are of different releases, so a swapped or repeated entry shows in the letters
  // below.
  const auto first =
      folder.write("first.nes", joined(inesHeader(), programWithCrc32(kCleanCrc32U, 24)));
  const auto second = folder.write("second.nes", programWithCrc32(kCleanCrc32E, 25));
  // Only the path is made here; nothing is written to it.
  const auto missing = folder.file("missing.nes");
  const std::string notFound = "vellmark-cli: " + missing + ": File not found.\n";

  // The missing file stands between the others, so the second ROM is reported only if reading goes
  // on after the failure.
  const auto asJson = cli({"info", "--json", first, missing, second});
  EXPECT_EQ(asJson.status, 1);
  EXPECT_EQ(asJson.err, notFound);
  const json array = json::parse(asJson.out);
  // The unreadable file leaves no entry in the array, not even a null one, so the second ROM is at
  // index 1. The assertion guards the indexing that follows.
  ASSERT_EQ(array.size(), 2u) << asJson.out;
  EXPECT_EQ(array[0]["name"], first);
  EXPECT_EQ(array[0]["release"]["letter"], "U");
  EXPECT_EQ(array[1]["name"], second);
  EXPECT_EQ(array[1]["release"]["letter"], "E");

  const auto asText = cli({"info", first, missing, second});
  EXPECT_EQ(asText.status, 1);
  EXPECT_EQ(asText.err, notFound);
  // Each ROM's report when asked for alone is what the joined output is checked against: with
  // several files each report gets a title, with an empty line between reports and no title for
  // the missing file.
  const auto one = cli({"info", first}), other = cli({"info", second});
  EXPECT_EQ(asText.out,
            "==> " + first + " <==\n" + one.out + "\n==> " + second + " <==\n" + other.out);

  // With nothing to report the output is still an empty array, so a script can parse it whatever
  // the status.
  const auto allMissing = cli({"info", "--json", missing});
  EXPECT_EQ(allMissing.status, 1);
  EXPECT_EQ(json::parse(allMissing.out), json::array());

  // A device, which is no file on any system, is refused: exit status 2 beats 1.
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  // The device comes after a failure worth 1 and before a ROM that reads well, so the 2 must
  // outlast both and the last ROM must still be reported.
  const auto withDevice = cli({"info", missing, device, first});
  EXPECT_EQ(withDevice.status, 2);
  // A search that may match only at position 0 is a test of the beginning: the messages must come
  // in the order of the arguments, and the wording after "is not a file" is left open.
  EXPECT_EQ(withDevice.err.rfind(notFound + "vellmark-cli: " + device + " is not a file", 0), 0u)
      << withDevice.err;
  // One report is left, yet it keeps its title, since several files were asked for.
  EXPECT_EQ(withDevice.out, "==> " + first + " <==\n" + one.out);

  // A patch among the ROMs is told as info tells a patch, as text or as its own object.
  const auto patch = folder.file("edit.bps");
  // No --region is needed, because the ROM's release is identified, and the .bps ending chooses
  // the format.
  ASSERT_EQ(cli({"patch", first, "60", "55", "70", "80", "90", "95", "-o", patch}).status, 0);
  const auto patchText = cli({"info", patch});
  ASSERT_EQ(patchText.status, 0) << patchText.err;
  const auto withPatch = cli({"info", patch, first});
  EXPECT_EQ(withPatch.status, 0) << withPatch.err;
  EXPECT_EQ(withPatch.out,
            "==> " + patch + " <==\n" + patchText.out + "\n==> " + first + " <==\n" + one.out);
  const auto patchJson = cli({"info", "--json", patch, first});
  EXPECT_EQ(patchJson.status, 0) << patchJson.err;
  EXPECT_EQ(patchJson.err, "");
  const json both = json::parse(patchJson.out);
  ASSERT_EQ(both.size(), 2u);
  // For a patch, kind is the patch's format, which is how a script tells it from a ROM in the same
  // array.
  EXPECT_EQ(both[0]["kind"], "bps");
  EXPECT_EQ(both[0]["name"], patch);
  EXPECT_EQ(both[1]["kind"], "rom");
  EXPECT_EQ(both[1]["name"], first);
}

// Every key the man page lists as stable for a patch, with its values, for the writers' patches
// of dumps of each layout and for patches made by hand.
TEST(PatchInfoJson, GivesTheStableKeysOfEachKindOfPatch) {
  TempFolder folder;
  const Bytes programU = programWithCrc32(kCleanCrc32U, 71);
  const Bytes headeredU = joined(inesHeader(), programU);
  // The program begins at 16 + 512 = 528, the program_offset expected of patches of this ROM, and
  // its table lies 512 bytes after the headered place.
  const Bytes trainerE = joined(joined(withTrainer(inesHeader()), randomBytes(512, 72)),
                                programWithCrc32(kCleanCrc32E, 73));
  // Runs the program's own patch command on a ROM and returns the patch's bytes. The ROM is
  // written under the patch's name with .nes added, so that the cases do not overwrite each other.
  // The release is identified from the ROM, so a ROM of no known release would need more
  // arguments.
  const auto made = [&](const std::string& name, const Bytes& rom) {
    const auto patch = folder.file(name);
    EXPECT_EQ(cli({"patch", folder.write(name + ".nes", rom), "60", "55", "70", "80", "90", "95",
                   "-o", patch})
                  .status,
              0);
    return readAll(patch);
  };
  const json set = {60, 55, 70, 80, 90, 95};
  // The offset is the table's place in the patched file, counted from the file's start, so the
  // same table has a different one in each layout.
  const auto table = [](const char* release, const char* place, std::size_t offset,
                        const json& levels) {
    return json{{"release", release}, {"place", place}, {"offset", offset}, {"levels", levels}};
  };
  // In copies.bps the first SourceCopy takes the byte at 500 and leaves the copy position at 501.
  // The second moves it by at - 500, to at + 1, which is the byte's own place, so that level is
  // unchanged and given as null. TargetRead then writes 7 and 8, and the target ends at at + 4,
  // before the last two levels.
  const std::uint64_t n = programU.size(), at = kTableOffsetU - 16;
  // In run.ips the 600 bytes cover four tables of six bytes, so 600 - 24 count as written
  // elsewhere. The three bytes 02 00 00 are read with the highest first, which makes the
  // truncation 0x020000, or 131072 bytes.
  const struct {
    const char* name;
    Bytes patch;
    json expected;
  } cases[] = {
      {"u.bps",
       made("u.bps", headeredU),
       {{"kind", "bps"},
        {"source", {{"size", 131088}, {"crc32", lowerHex(bitwiseCrc32(headeredU.data(), 131088))}}},
        {"metadata_size", 0},
        {"source_release", {{"letter", "U"}, {"name", "Marble Madness (USA)"}}},
        {"source_layout",
         {{"place", "headered"},
          {"program_offset", 16},
          {"program_size", 131072},
          {"bytes_after", 0}}},
        {"tables", {table("U", "headered", kTableOffsetU, set)}},
        {"changed_elsewhere", 0}}},
      {"e-trainer.bps",
       made("e-trainer.bps", trainerE),
       {{"kind", "bps"},
        {"source_release", nullptr},
        {"source_layout",
         {{"place", "trainer"},
          {"program_offset", 528},
          {"program_size", 131072},
          {"bytes_after", 0}}},
        {"tables", {table("E", "trainer", kTableOffsetE + 512, set)}}}},
      {"e-trainer.ips",
       made("e-trainer.ips", trainerE),
       {{"kind", "ips"},
        {"records", 1},
        {"rle_records", 0},
        {"bytes_written", 6},
        {"first_written", kTableOffsetE + 512},
        {"last_written", kTableOffsetE + 517},
        {"truncates_to", nullptr},
        {"tables", {table("E", "trainer", kTableOffsetE + 512, set)}},
        {"written_elsewhere", 0}}},
      // A byte copied in, one kept, and the patched ROM cut inside its table.
      {"copies.bps",
       bpsPatchOf(n, at + 4,
                  joined(joined(bpsAction(kSourceRead, at), bpsAction(kSourceCopy, 1, 500)),
                         joined(bpsAction(kSourceCopy, 1, static_cast<std::int64_t>(at) - 500),
                                bpsAction(kTargetRead, 2, 0, {7, 8}))),
                  bitwiseCrc32(programU.data(), n)),
       {{"source_release", {{"letter", "U"}, {"name", "Marble Madness (USA)"}}},
        {"source_layout",
         {{"place", "headerless"},
          {"program_offset", 0},
          {"program_size", 131072},
          {"bytes_after", 0}}},
        {"tables",
         {table("U", "headerless", at,
                {{{"copied_from", 500}}, nullptr, 7, 8, "past_end", "past_end"})}},
        {"target", {{"size", at + 4}, {"crc32", "00000000"}}}}},
      // A run over the (U) tables of every layout and the (E) one behind a trainer, and a
      // truncation.
      {"run.ips",
       ipsPatchOf(ipsRun(kTableOffsetU - 16, 600, 5), {0x02, 0x00, 0x00}),
       {{"kind", "ips"},
        {"records", 1},
        {"rle_records", 1},
        {"truncates_to", 0x020000},
        {"tables",
         {table("U", "headered", kTableOffsetU, json(std::vector<int>(6, 5))),
          table("U", "headerless", kTableOffsetU - 16, json(std::vector<int>(6, 5))),
          table("U", "trainer", kTableOffsetU + 512, json(std::vector<int>(6, 5))),
          table("E", "trainer", kTableOffsetE + 512, json(std::vector<int>(6, 5)))}},
        {"written_elsewhere", 600 - 24}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.patch);
    const json patch = infoJson({"info", "--json", file});
    ASSERT_TRUE(patch.is_object());
    // These keys are common to both formats; the rest depend on the kind, since a BPS patch
    // describes its source and target while an IPS patch has only records of what it writes.
    std::vector<const char*> keys{"kind", "name", "size", "tables"};
    if (patch["kind"] == "bps")
      keys.insert(keys.end(), {"source", "target", "metadata_size", "source_release",
                               "source_layout", "changed_elsewhere"});
    else
      keys.insert(keys.end(), {"records", "rle_records", "bytes_written", "first_written",
                               "last_written", "truncates_to", "written_elsewhere"});
    for (const char* key : keys) EXPECT_TRUE(patch.contains(key)) << key;
    EXPECT_EQ(patch["name"], file);
    // This is the size of the patch file itself; the ROM's size is under source.
    EXPECT_EQ(patch["size"], c.patch.size());
    for (const auto& [key, value] : c.expected.items()) {
      // Source and target are compared part by part, so a case can name only the parts it is
      // about.
      if ((key == "source" || key == "target") && value.is_object()) {
        for (const auto& [part, text] : value.items()) EXPECT_EQ(patch[key][part], text) << part;
        continue;
      }
      // Tables are compared whole and in order, so a table too many, one missing or two swapped
      // fail the case.
      EXPECT_EQ(patch[key], value) << key;
    }
  }
}

}  // namespace
