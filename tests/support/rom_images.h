#pragma once

// ROM files made by the tests: iNES headers of any cartridge, and program ROMs of random bytes
// whose CRC-32 is forced to a chosen value, such as a clean dump's.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

// An iNES header: mapper, 16 KiB program banks, 8 KiB character banks; `tail` for bytes 7 to 15.
inline Bytes inesHeader(int mapper = 7, int programBanks = 8, int characterBanks = 0,
                        const std::array<std::uint8_t, 9>& tail = {}) {
  Bytes header{'N',
               'E',
               'S',
               0x1A,
               static_cast<std::uint8_t>(programBanks),
               static_cast<std::uint8_t>(characterBanks),
               static_cast<std::uint8_t>((mapper & 0x0F) << 4)};
  header.resize(16);
  std::copy(tail.begin(), tail.end(), header.begin() + 7);
  header[7] |= static_cast<std::uint8_t>(mapper & 0xF0);
  return header;
}

// The header with its trainer flag set: 512 bytes lie between it and the program ROM.
inline Bytes withTrainer(Bytes header) {
  header.at(6) |= 0x04;
  return header;
}

inline Bytes joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The bytes with their last four chosen so that the CRC-32 of them all is `wanted`. The CRC of
// the last four bytes is affine in their 32 bits: the bits are solved for over GF(2). The CRC is
// the tests' own, so that a fixture never takes the program's word for its value.
inline Bytes withCrc32(Bytes bytes, std::uint32_t wanted) {
  const std::uint32_t before = bitwiseCrc32(bytes.data(), bytes.size() - 4);
  const auto crcWithTail = [&](std::uint32_t tail) {
    std::uint8_t* last = bytes.data() + bytes.size() - 4;
    for (int i = 0; i < 4; ++i) last[i] = static_cast<std::uint8_t>(tail >> 8 * i);
    return bitwiseCrc32(last, 4, before);
  };
  const std::uint32_t base = crcWithTail(0);
  // effect[bit]: what a combination of tail bits (mask[bit]) does to the CRC, `bit` its top bit.
  std::array<std::uint32_t, 32> effect{}, mask{};
  for (int i = 0; i < 32; ++i) {
    std::uint32_t e = crcWithTail(1u << i) ^ base, m = 1u << i;
    for (int bit = 31; bit >= 0 && e != 0; --bit) {
      if (!(e >> bit & 1)) continue;
      if (effect[bit] == 0) {
        effect[bit] = e;
        mask[bit] = m;
        break;
      }
      e ^= effect[bit];
      m ^= mask[bit];
    }
  }
  std::uint32_t left = wanted ^ base, tail = 0;
  for (int bit = 31; bit >= 0; --bit)
    if (left >> bit & 1) {
      left ^= effect[bit];
      tail ^= mask[bit];
    }
  if (left != 0) throw std::logic_error("no tail gives that CRC-32");
  crcWithTail(tail);
  return bytes;
}

// A program ROM of the game's size, random but for a CRC-32 of `crc`.
inline Bytes programWithCrc32(std::uint32_t crc, unsigned seed = 1) {
  return withCrc32(randomBytes(kProgramRomSize, seed), crc);
}

// Six times the window's step buttons could leave in a table.
inline const Bytes kSteppedTimes{60, 55, 70, 80, 90, 95};

// A headered clean dump of (U), as the commands write it without --region: its header, random
// program bytes with times the window could have left at the (U) table, and a CRC-32 of the
// clean dump's.
inline Bytes romOfLayout(unsigned seed = 1) {
  Bytes program = randomBytes(kProgramRomSize, seed);
  std::copy(kSteppedTimes.begin(), kSteppedTimes.end(),
            program.begin() + kTableOffsetU - kHeaderSize);
  return joined(inesHeader(), withCrc32(std::move(program), kCleanCrc32U));
}

// A headered ROM of the game's layout that is no known dump: the commands write it only at the
// table --region names.
inline Bytes romOfNoKnownDump(unsigned seed = 1) {
  return joined(inesHeader(), randomBytes(kProgramRomSize, seed));
}

}  // namespace testing_support
