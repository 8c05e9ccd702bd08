#pragma once

// The releases of the game as one table, and their lookups by label and by letter.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/words.h"
#include "rom/ines_header.h"

namespace rom {

// One release of the game: how the command line names it, the region label's caption, where its
// six level times lie (counting the 16-byte iNES header), what identifies a clean dump of it, and
// the console its program is timed for.
struct Release {
  char letter;
  std::string_view label;        // exactly as the region label shows it
  std::int64_t tableOffset;      // from the start of a headered file
  std::string_view dumpName;     // the clean dump's name in the cartridge databases
  std::uint32_t programCrc32;    // of the clean dump's program ROM, header left out
  std::string_view programSha1;  // of the same bytes, in upper case: confirms what the CRC-32 finds
  Timing timing;                 // the console the program's clock counts for
};

// Every release the program knows, the command line's default first. The window's two are named
// in rom/region.h.
inline constexpr std::array kReleases{
    Release{'U', "Marble Madness (U)", 0x233E /* 9022 */, "Marble Madness (USA)", 0x09874777,
            "EAAA0F6D5D94EC692EAF9A61F593674829289914", Timing::Ntsc},
    Release{'E', "Marble Madness (E)", 0x2321 /* 8993 */, "Marble Madness (Europe)", 0x51BF28AF,
            "81721D79F99016672651CE58C2481D58B97C4522", Timing::Pal},
};

// The release whose label is exactly `label`, case included.
constexpr const Release* releaseLabelled(std::string_view label) {
  for (const Release& release : kReleases)
    if (release.label == label) return &release;
  return nullptr;
}

// The release the command line's letter names, in either case.
constexpr const Release* releaseLettered(char letter) {
  const char upper = platform::asciiUpper(letter);
  for (const Release& release : kReleases)
    if (release.letter == upper) return &release;
  return nullptr;
}

}  // namespace rom
