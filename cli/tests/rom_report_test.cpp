// The SHA-1 a clean dump's row holds, weighed against the hashes info read: the bytes of the ROM
// alone, not the whole file's, and upper-case text against bytes.

#include "cli/rom_report.h"

#include <gtest/gtest.h>

namespace {

// The published SHA-1 of "abc", and of "abd".
const std::vector<std::uint8_t> kAbc{0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81, 0x6A, 0xBA, 0x3E,
                                     0x25, 0x71, 0x78, 0x50, 0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
const std::vector<std::uint8_t> kAbd{0xCB, 0x4C, 0xC2, 0x8D, 0xF0, 0xFD, 0xBE, 0x0E, 0xCF, 0x9D,
                                     0x96, 0x62, 0xE2, 0x94, 0xB1, 0x18, 0x09, 0x2A, 0x57, 0x35};

// A release whose clean dump's program ROM is "abc".
constexpr rom::Release kAbcRelease{'U',
                                   "Marble Madness (U)",
                                   0x233E,
                                   "Marble Madness (USA)",
                                   0,
                                   "A9993E364706816ABA3E25717850C26C9CD0D89D",
                                   rom::Timing::Ntsc};

cli::RomFacts factsOf(const rom::Release* release, std::vector<std::uint8_t> whole,
                      std::optional<std::vector<std::uint8_t>> alone) {
  cli::RomFacts facts;
  facts.identity.release = release;
  facts.hashes.whole.sha1 = std::move(whole);
  if (alone) facts.hashes.part = platform::Hashes{0, {}, std::move(*alone)};
  return facts;
}

TEST(CleanDumpSha1, IsWeighedAgainstTheRomAlone) {
  const struct {
    const char* what;
    cli::RomFacts facts;
    std::optional<bool> confirmed;
  } cases[] = {
      {"headerless: the whole file", factsOf(&kAbcRelease, kAbc, std::nullopt), true},
      {"headered: the ROM alone", factsOf(&kAbcRelease, kAbd, kAbc), true},
      {"headered, the whole file the dump's", factsOf(&kAbcRelease, kAbc, kAbd), false},
      {"headerless, other bytes", factsOf(&kAbcRelease, kAbd, std::nullopt), false},
      {"no clean dump", factsOf(nullptr, kAbc, std::nullopt), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cli::sha1Confirmed(c.facts), c.confirmed);
    const std::string report = cli::romReport(c.facts);
    EXPECT_EQ(report.find("clean dump's SHA-1: matches\n") != std::string::npos,
              c.confirmed == true)
        << report;
  }
}

}  // namespace
