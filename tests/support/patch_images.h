#pragma once

// BPS and IPS patches made by hand, from the formats' descriptions and apart from the program's
// writers: for patches no writer makes, cut short, bloated, looping or lying about their sizes.

#include <cstdint>
#include <string>

#include "tests/support/bps_reader.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

// A BPS number: seven bits a byte, the last flagged, each further byte counting past the
// shorter forms.
inline Bytes bpsNumber(std::uint64_t value) {
  Bytes bytes;
  while (true) {
    const auto low = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
    if (value == 0) {
      bytes.push_back(0x80 | low);
      return bytes;
    }
    bytes.push_back(low);
    --value;
  }
}

enum BpsAction : std::uint64_t {
  kSourceRead = 0,
  kTargetRead = 1,
  kSourceCopy = 2,
  kTargetCopy = 3
};

// One action of `length` bytes; a copy moves its place by `move` first.
inline Bytes bpsAction(BpsAction action, std::uint64_t length, std::int64_t move = 0,
                       const Bytes& given = {}) {
  Bytes bytes = bpsNumber((length - 1) << 2 | action);
  if (action == kSourceCopy || action == kTargetCopy) {
    const std::uint64_t distance =
        move < 0 ? static_cast<std::uint64_t>(-move) : static_cast<std::uint64_t>(move);
    bytes = joined(bytes, bpsNumber(distance << 1 | (move < 0 ? 1 : 0)));
  }
  return joined(bytes, given);
}

inline std::uint32_t littleEndian32Of(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                    bytes.at(at + 3) << 24);
}

inline void appendLittleEndian32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> 8 * i));
}

// "BPS1", the sizes, no metadata unless given, the actions, the source's and target's CRC-32s
// and the patch's own, right unless `patchCrc` is given.
inline Bytes bpsPatchOf(std::uint64_t sourceSize, std::uint64_t targetSize, const Bytes& actions,
                        std::uint32_t sourceCrc = 0, std::uint32_t targetCrc = 0,
                        const Bytes& metadata = {}) {
  Bytes patch{'B', 'P', 'S', '1'};
  for (const std::uint64_t number : {sourceSize, targetSize, std::uint64_t{metadata.size()}})
    patch = joined(patch, bpsNumber(number));
  patch = joined(joined(patch, metadata), actions);
  appendLittleEndian32(patch, sourceCrc);
  appendLittleEndian32(patch, targetCrc);
  appendLittleEndian32(patch, bitwiseCrc32(patch.data(), patch.size()));
  return patch;
}

// The patch with its own CRC-32 made right again, after a change to its bytes.
inline Bytes withPatchCrc(Bytes patch) {
  patch.resize(patch.size() - 4);
  appendLittleEndian32(patch, bitwiseCrc32(patch.data(), patch.size()));
  return patch;
}

// An IPS record: 3-byte big-endian offset, 2-byte big-endian size, the bytes.
inline Bytes ipsRecord(std::uint32_t offset, const Bytes& bytes) {
  Bytes record{static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 8),
               static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(bytes.size() >> 8),
               static_cast<std::uint8_t>(bytes.size())};
  return joined(record, bytes);
}

// An IPS run: size 0, then a 2-byte count and the byte written that many times.
inline Bytes ipsRun(std::uint32_t offset, std::uint16_t count, std::uint8_t value) {
  return {static_cast<std::uint8_t>(offset >> 16),
          static_cast<std::uint8_t>(offset >> 8),
          static_cast<std::uint8_t>(offset),
          0,
          0,
          static_cast<std::uint8_t>(count >> 8),
          static_cast<std::uint8_t>(count),
          value};
}

// "PATCH", the records, then "EOF" and whatever follows it.
inline Bytes ipsPatchOf(const Bytes& records, const Bytes& afterEnd = {}) {
  return joined(joined(joined(Bytes{'P', 'A', 'T', 'C', 'H'}, records), Bytes{'E', 'O', 'F'}),
                afterEnd);
}

}  // namespace testing_support
