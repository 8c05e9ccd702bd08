#pragma once

// What info prints of a ROM, and the notes show, set and patch add about it.

#include <cstdint>
#include <span>
#include <string>

#include "rom/releases.h"
#include "rom/rom_identity.h"

namespace cli {

// "not a Marble Madness ROM (why)", for a file not of the game's layout.
std::string notOfLayoutText(const rom::RomIdentity& identity);

// What set and patch say of a clean dump behind a header that does not describe it; else nothing.
std::string headerNote(const rom::RomIdentity& identity);

// The line show adds about the ROM: that it is not of the layout, headerless, or behind a header
// that does not describe it; else nothing.
std::string layoutNote(const rom::RomIdentity& identity);

// What info prints of a ROM: its size, header, mapper and ROM sizes, hashes, release and the
// times at the table of `release`, or that no table is known, a "label: value" line each.
std::string romReport(std::span<const std::uint8_t> file, const rom::RomIdentity& identity,
                      const rom::Release* release);

}  // namespace cli
