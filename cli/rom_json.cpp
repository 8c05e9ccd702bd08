// What info --json prints of the ROMs and patches it read, through nlohmann-json.

#include "cli/rom_json.h"

#include "cli/json_parts.h"
#include "cli/patch_json.h"

namespace cli {
namespace {

json hashesJson(const platform::Hashes& hashes) {
  return {{"crc32", crc32Json(hashes.crc32)},
          {"md5", hexText(hashes.md5, Letters::Lower)},
          {"sha1", hexText(hashes.sha1, Letters::Lower)}};
}

// The header's kind as a fixed token.
const char* headerToken(const std::optional<rom::INesHeader>& header) {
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
  rom.update(hashesJson(facts.hashes.whole));
  rom["without_header"] = hashesJson(romHashes(facts));
  rom["release"] = releaseJson(identity.release);
  const auto confirmed = sha1Confirmed(facts);
  rom["sha1_confirmed"] = confirmed ? json(*confirmed) : json(nullptr);
  rom["clean"] = identity.release != nullptr;
  rom["game_layout"] = identity.layout.notOfLayout.empty();
  rom["table_release"] =
      facts.table.release ? json(std::string(1, facts.table.release->letter)) : json(nullptr);
  rom["table_release_from"] =
      facts.table.release ? json(chosenToken(facts.table.by)) : json(nullptr);
  rom["table_offset"] = facts.tableOffset ? json(*facts.tableOffset) : json(nullptr);
  json times = json::array();
  for (const auto& time : facts.times)
    if (time) times.push_back(*time);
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
  return array.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace cli
