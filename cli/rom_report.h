#pragma once

// What info prints of a ROM, and the notes show, set and patch add about it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/release_choice.h"
#include "platform/os/file_hashes.h"
#include "rom/releases.h"
#include "rom/rom_identity.h"
#include "rom/time_table.h"

namespace cli {

enum class Letters { Upper, Lower };

// Bytes in hexadecimal, two digits each; a CRC-32 as its value is written, high byte first.
std::string hexText(std::span<const std::uint8_t> bytes, Letters letters);
std::string crc32Text(std::uint32_t crc, Letters letters);

// "not a Marble Madness ROM (why)", for a file not of the game's layout.
std::string notOfLayoutText(const rom::RomIdentity& identity);

// What set and patch say of a ROM behind a header that does not describe it; else nothing.
std::string headerNote(const rom::RomIdentity& identity);

// The line show adds about the ROM: that it is not of the layout, headerless, or behind a header
// that does not describe it; else nothing.
std::string layoutNote(const rom::RomIdentity& identity);

// The bytes hashed "without header": the ROMs alone, where a header, a trainer or bytes after
// them are not.
std::optional<platform::ByteRange> withoutHeader(const rom::RomIdentity& identity);

// What info tells of one ROM.
struct RomFacts {
  std::string name;  // as given
  std::int64_t size = 0;
  rom::RomIdentity identity;
  platform::FileHashes hashes;  // of the whole file, and without the header
  TableChoice table;            // the release whose table the times are read at, if one is known
  std::optional<std::int64_t> tableOffset;  // where that table lies in this file
  // Each level's time, where the file holds it.
  std::array<std::optional<std::uint8_t>, rom::kLevelCount> times;
};

// The facts, the times read from the file's first bytes `start`.
RomFacts romFacts(std::string name, std::span<const std::uint8_t> start, std::int64_t size,
                  const rom::RomIdentity& identity, platform::FileHashes hashes, TableChoice table);

// The hashes of the ROMs alone: those without the header, or the whole file's where there is
// nothing to leave out.
const platform::Hashes& romHashes(const RomFacts& facts);

// For a clean dump: whether its ROM alone has the SHA-1 of the dump its CRC-32 names, too.
std::optional<bool> sha1Confirmed(const RomFacts& facts);

// The release whose clock a header's timing is weighed against: the clean dump's, else the one
// whose table is read.
const rom::Release* timedRelease(const RomFacts& facts);
// Whether a NES 2.0 header's timing is another console's than the one the release counts for.
bool timingDisagrees(const RomFacts& facts);

// What info prints of a ROM: its size, header, mapper, ROM and RAM sizes, timing, hashes,
// release and the times at the table of the release it is taken for, or that no table is known,
// a "label: value" line each.
std::string romReport(const RomFacts& facts);

}  // namespace cli
