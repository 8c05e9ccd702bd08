// What info --json prints of the ROMs and patches it read, through nlohmann-json, whose keys keep
// the order the man page lists them in.

#include "cli/rom_json.h"

#include <string>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using json = nlohmann::ordered_json;

// A CRC-32 as 8 lower-case hexadecimal digits, high byte first.
json crc32Json(std::uint32_t crc) { return crc32Text(crc, Letters::Lower); }

// {"letter": "E", "name": "Marble Madness (Europe)"}; null for none.
json releaseJson(const rom::Release* release) {
  if (!release) return nullptr;
  // The letter is a char, which nlohmann-json would store as a number, 69 for 'E'; a string of
  // length one keeps it a letter.
  return {{"letter", std::string(1, release->letter)}, {"name", std::string(release->dumpName)}};
}

// "headered", "headerless" or "trainer".
json placeJson(rom::ProgramPlace place) {
  // There is no default case, so a compiler that warns about switches can name an enumerator added
  // later and not handled here. Headered breaks out to the final return, which also ends the
  // function on every path.
  switch (place) {
    case rom::ProgramPlace::Headerless:
      return "headerless";
    case rom::ProgramPlace::BehindTrainer:
      return "trainer";
    case rom::ProgramPlace::Headered:
      break;
  }
  return "headered";
}

// A time the patch sets, null for one it leaves, a byte copied from elsewhere in the ROM, or
// "past_end" where the patched ROM ends before it.
json levelJson(const rom::LevelChange& change) {
  // A reader tells the kinds apart by what the value is: a number, an object, the string
  // "past_end" or null.
  switch (change.kind) {
    case rom::LevelChange::Kind::Set:
      return change.value;
    case rom::LevelChange::Kind::Copied:
      return {{"copied_from", change.from}};
    case rom::LevelChange::Kind::Missing:
      return "past_end";
    case rom::LevelChange::Kind::Kept:
      break;
  }
  return nullptr;
}

// Both arrays start as json::array() because a default json is null: with no tables this prints
// []. Each table must carry a release, whose letter is read without a null check.
json tablesJson(const std::vector<rom::TableChange>& tables) {
  json array = json::array();
  for (const rom::TableChange& table : tables) {
    json levels = json::array();
    for (const rom::LevelChange& level : table.levels) levels.push_back(levelJson(level));
    array.push_back({{"release", std::string(1, table.release->letter)},
                     {"place", placeJson(table.place)},
                     {"offset", table.offset},
                     {"levels", levels}});
  }
  return array;
}

json inspectionJson(const rom::BpsInspection& bps) {
  // Stays null when the inspection holds no layout, so the key is printed either way.
  json sourceLayout = nullptr;
  if (const auto& layout = bps.sourceLayout)
    sourceLayout = {{"place", placeJson(layout->place)},
                    {"program_offset", rom::programOffsetAt(layout->place)},
                    {"program_size", layout->programSize},
                    {"bytes_after", layout->bytesAfter}};
  return {{"source", {{"size", bps.sourceSize}, {"crc32", crc32Json(bps.sourceCrc32)}}},
          {"target", {{"size", bps.targetSize}, {"crc32", crc32Json(bps.targetCrc32)}}},
          {"metadata_size", bps.metadataSize},
          {"source_release", releaseJson(bps.sourceRelease)},
          {"source_layout", sourceLayout},
          {"tables", tablesJson(bps.tables)},
          {"changed_elsewhere", bps.changedElsewhere}};
}

json inspectionJson(const rom::IpsInspection& ips) {
  // With no bytes written there is no first or last one, and both keys are null. endWritten is one
  // past the last byte: a patch writing bytes 100 to 105 has endWritten 106 and prints 105. The
  // json(...) wrappers give both arms of ?: one type.
  const bool wrote = ips.bytesWritten > 0;
  return {{"records", ips.records},
          {"rle_records", ips.runRecords},
          {"bytes_written", ips.bytesWritten},
          {"first_written", wrote ? json(ips.firstWritten) : json(nullptr)},
          {"last_written", wrote ? json(ips.endWritten - 1) : json(nullptr)},
          {"truncates_to", ips.truncatedTo ? json(*ips.truncatedTo) : json(nullptr)},
          {"tables", tablesJson(ips.tables)},
          {"written_elsewhere", ips.writtenElsewhere}};
}

// A patch's object, its keys those the man page lists as stable for its format.
json patchJson(const PatchFacts& facts) {
  json patch{{"kind", std::string(facts.format->name)}, {"name", facts.name}, {"size", facts.size}};
  // The visitor picks the inspectionJson overload for the format's own type, so a new alternative
  // in the variant needs an overload before this compiles. update() appends its keys after kind,
  // name and size, and would overwrite one of the same name.
  patch.update(std::visit([](const auto& inspection) { return inspectionJson(inspection); },
                          facts.inspection));
  return patch;
}

json hashesJson(const platform::Hashes& hashes) {
  return {{"crc32", crc32Json(hashes.crc32)},
          {"md5", hexText(hashes.md5, Letters::Lower)},
          {"sha1", hexText(hashes.sha1, Letters::Lower)}};
}

// The header's kind as a fixed token.
const char* headerToken(const std::optional<rom::INesHeader>& header) {
  // A header cut short by the end of the file gives "none" as well; romReport words that case
  // apart.
  if (!header) return "none";
  switch (header->kind) {
    case rom::HeaderKind::INes:
      return "ines";
    case rom::HeaderKind::Nes2:
      return "nes2";
    case rom::HeaderKind::OldINes:
      return "ines-old";
  }
  return "none";
}

const char* timingToken(rom::Timing timing) {
  switch (timing) {
    case rom::Timing::Ntsc:
      return "ntsc";
    case rom::Timing::Pal:
      return "pal";
    case rom::Timing::MultipleRegion:
      return "multiple-region";
    case rom::Timing::Dendy:
      break;
  }
  return "dendy";
}

const char* chosenToken(TableChosen by) {
  switch (by) {
    case TableChosen::Given:
      return "given";
    case TableChosen::Suggested:
      return "suggested";
    case TableChosen::Identified:
      break;
  }
  return "identified";
}

json romJson(const RomFacts& facts) {
  const auto& identity = facts.identity;
  const auto& header = identity.layout.header;
  // The program ROM's size is the header's claim where there is one, else the measured size of a
  // headerless ROM, else null. The header is tested before each field read through it, and its
  // optional fields are tested in turn.
  json rom{
      {"kind", "rom"},
      {"name", facts.name},
      {"size", facts.size},
      {"header", headerToken(header)},
      {"mapper", header ? json(header->mapper) : json(nullptr)},
      {"program_rom_size", header                         ? json(header->programRomSize)
                           : identity.layout.headerless() ? json(identity.layout.romsSize)
                                                          : json(nullptr)},
      {"character_rom_size", header ? json(header->characterRomSize) : json(nullptr)},
      {"character_ram_size",
       header && header->characterRamSize ? json(*header->characterRamSize) : json(nullptr)},
      {"timing", header && header->timing ? json(timingToken(*header->timing)) : json(nullptr)},
      {"timing_disagrees", timingDisagrees(facts)},
      {"trainer", identity.layout.trainer},
      {"bytes_after_roms", identity.layout.bytesAfterRoms},
  };
  // The whole file's hashes become keys of the ROM object itself. The statements from here on must
  // keep their order, since each new key is printed where it was added.
  rom.update(hashesJson(facts.hashes.whole));
  // Present for every ROM: where nothing was left out of the hashing, it repeats the whole file's
  // hashes.
  rom["without_header"] = hashesJson(romHashes(facts));
  rom["release"] = releaseJson(identity.release);
  const auto confirmed = sha1Confirmed(facts);
  // Tests whether there is an answer, not what it is: null means no clean dump to check against,
  // false a SHA-1 that differs.
  rom["sha1_confirmed"] = confirmed ? json(*confirmed) : json(nullptr);
  rom["clean"] = identity.release != nullptr;
  rom["game_layout"] = identity.layout.notOfLayout.empty();
  // How the table was chosen means something only beside a release, so both keys are null
  // together.
  rom["table_release"] =
      facts.table.release ? json(std::string(1, facts.table.release->letter)) : json(nullptr);
  rom["table_release_from"] =
      facts.table.release ? json(chosenToken(facts.table.by)) : json(nullptr);
  rom["table_offset"] = facts.tableOffset ? json(*facts.tableOffset) : json(nullptr);
  json times = json::array();
  for (const auto& time : facts.times)
    if (time) times.push_back(*time);
  // The list is given whole or not at all. Times past the end of the file were skipped above, so a
  // shorter list would not say which levels it holds: a file ending two bytes into the table
  // yields two times, and null is printed.
  rom["times"] = times.size() == facts.times.size() ? times : json(nullptr);
  return rom;
}

}  // namespace

std::string infoJson(std::span<const InfoFacts> files) {
  json array = json::array();
  for (const InfoFacts& facts : files) {
    if (const auto* rom = std::get_if<RomFacts>(&facts))
      array.push_back(romJson(*rom));
    else
      array.push_back(patchJson(std::get<PatchFacts>(facts)));
  }
  // Indents by two spaces and leaves non-ASCII letters as UTF-8. The replace handler matters for
  // file names: the default one throws on bytes that are not UTF-8, which would lose the whole
  // report.
  return array.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace cli
