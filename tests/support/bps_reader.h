#pragma once

// A BPS patcher written for the tests from the format's description, apart from the program's
// writer: all four actions, the sizes and the three CRC-32s checked.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/temp_folder.h"

namespace testing_support {

// CRC-32 bit by bit, the slow way, so as not to share the program's table; `previous`
// continues a CRC over more bytes.
inline std::uint32_t bitwiseCrc32(const std::uint8_t* bytes, std::size_t size,
                                  std::uint32_t previous = 0) {
  std::uint32_t crc = ~previous;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// The target the patch makes of the source; the reason it refuses otherwise.
struct BpsResult {
  std::optional<Bytes> target;
  std::string refusal;
};

inline BpsResult applyBps(const Bytes& source, const Bytes& patch) {
  struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  std::size_t at = 0;
  const std::size_t footer = patch.size() >= 12 ? patch.size() - 12 : 0;
  const auto byte = [&] {
    if (at >= footer) throw Malformed("the actions run into the footer");
    return patch[at++];
  };
  const auto number = [&] {
    std::uint64_t value = 0, shift = 1;
    while (true) {
      const std::uint8_t x = byte();
      value += (x & 0x7F) * shift;
      if (x & 0x80) return value;
      shift <<= 7;
      value += shift;
    }
  };
  const auto word = [&](std::size_t from) {
    return static_cast<std::uint32_t>(patch[from] | patch[from + 1] << 8 | patch[from + 2] << 16 |
                                      patch[from + 3] << 24);
  };
  try {
    if (patch.size() < 4 + 3 + 12 || std::string(patch.begin(), patch.begin() + 4) != "BPS1")
      throw Malformed("no BPS1 marker");
    if (bitwiseCrc32(patch.data(), patch.size() - 4) != word(patch.size() - 4))
      return {std::nullopt, "the patch is damaged"};
    at = 4;
    const std::uint64_t sourceSize = number(), targetSize = number(), metadata = number();
    at += metadata;
    if (sourceSize != source.size()) return {std::nullopt, "the source has another size"};
    if (bitwiseCrc32(source.data(), source.size()) != word(footer))
      return {std::nullopt, "the source has another CRC-32"};
    Bytes target;
    std::int64_t sourceRelative = 0, targetRelative = 0;
    const auto signedNumber = [&] {
      const std::uint64_t data = number();
      const auto magnitude = static_cast<std::int64_t>(data >> 1);
      return (data & 1) ? -magnitude : magnitude;
    };
    while (at < footer) {
      const std::uint64_t data = number();
      const std::uint64_t length = (data >> 2) + 1;
      for (std::uint64_t i = 0; i < length; ++i) {
        switch (data & 3) {
          case 0:  // source read: the source's byte at the same place
            if (target.size() >= source.size()) throw Malformed("a source read past the source");
            target.push_back(source[target.size()]);
            break;
          case 1:  // target read: the patch's own byte
            target.push_back(byte());
            break;
          case 2:  // source copy
            if (i == 0) sourceRelative += signedNumber();
            if (sourceRelative < 0 || sourceRelative >= static_cast<std::int64_t>(source.size()))
              throw Malformed("a source copy outside the source");
            target.push_back(source[sourceRelative++]);
            break;
          case 3:  // target copy, which may overlap what it writes
            if (i == 0) targetRelative += signedNumber();
            if (targetRelative < 0 || targetRelative >= static_cast<std::int64_t>(target.size()))
              throw Malformed("a target copy outside the target");
            target.push_back(target[targetRelative++]);
            break;
        }
      }
    }
    if (target.size() != targetSize) return {std::nullopt, "the target has another size"};
    if (bitwiseCrc32(target.data(), target.size()) != word(footer + 4))
      return {std::nullopt, "the target has another CRC-32"};
    return {target, ""};
  } catch (const Malformed& malformed) {
    return {std::nullopt, std::string("malformed: ") + malformed.what()};
  }
}

}  // namespace testing_support
