// What info --json prints of the ROMs it read, through nlohmann-json.

#include "cli/rom_json.h"

#include <nlohmann/json.hpp>

namespace cli {
namespace {

// Keys in the order the man page lists them.
using json = nlohmann::ordered_json;

json hashesJson(const platform::Hashes& hashes) {
  return {{"crc32", crc32Text(hashes.crc32, Letters::Lower)},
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

json romJson(const RomFacts& facts) {
  const auto& identity = facts.identity;
  const auto& header = identity.layout.header;
  json rom{
      {"name", facts.name},
      {"size", facts.size},
      {"header", headerToken(header)},
      {"mapper", header ? json(header->mapper) : json(nullptr)},
      {"program_rom_size", header                         ? json(header->programRomSize)
                           : identity.layout.headerless() ? json(identity.layout.romsSize)
                                                          : json(nullptr)},
      {"character_rom_size", header ? json(header->characterRomSize) : json(nullptr)},
      {"trainer", identity.layout.trainer},
      {"bytes_after_roms", identity.layout.bytesAfterRoms},
  };
  rom.update(hashesJson(facts.hashes.whole));
  rom["without_header"] = facts.hashes.part ? hashesJson(*facts.hashes.part) : json(nullptr);
  rom["release"] = identity.release ? json{{"letter", std::string(1, identity.release->letter)},
                                           {"name", std::string(identity.release->dumpName)}}
                                    : json(nullptr);
  rom["clean"] = identity.release != nullptr;
  rom["table_offset"] = facts.tableOffset ? json(*facts.tableOffset) : json(nullptr);
  json times = json::array();
  for (const auto& time : facts.times)
    if (time) times.push_back(*time);
  rom["times"] = times.size() == facts.times.size() ? times : json(nullptr);
  return rom;
}

}  // namespace

std::string romsJson(std::span<const RomFacts> roms) {
  json array = json::array();
  for (const RomFacts& facts : roms) array.push_back(romJson(facts));
  return array.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace cli
