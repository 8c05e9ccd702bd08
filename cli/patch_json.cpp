// What info --json prints of a BPS or IPS patch: what it is for, and what it makes of the tables.

#include "cli/patch_json.h"

#include <string>

namespace cli {
namespace {

// A time the patch sets, null for one it leaves, a byte copied from elsewhere in the ROM, or
// "past_end" where the patched ROM ends before it.
json levelJson(const rom::LevelChange& change) {
  // A reader tells the cases apart by JSON type: a number is a time set, an object a copy, a
  // string a missing byte, and null a time left alone.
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

json tablesJson(const std::vector<rom::TableChange>& tables) {
  // Made an array explicitly, since a default JSON value is null: with no tables the result is [],
  // not null.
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
  // Stays null when the inspection found no layout, so the key is present either way.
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
  // With nothing written there is no first or last byte to name, so both become null. Otherwise
  // endWritten is one past the last byte: writes from 16 with an end of 22 give first_written 16
  // and last_written 21.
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

}  // namespace

json patchJson(const PatchFacts& facts) {
  json patch{{"kind", std::string(facts.format->name)}, {"name", facts.name}, {"size", facts.size}};
  // The visit picks the inspectionJson() overload for the kind of patch held, so a new kind of
  // inspection needs an overload before this compiles. Its keys are added after kind, name and
  // size; one with the same name as any of these would replace its value.
  patch.update(std::visit([](const auto& inspection) { return inspectionJson(inspection); },
                          facts.inspection));
  return patch;
}

}  // namespace cli
