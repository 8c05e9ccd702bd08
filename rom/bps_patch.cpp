#include "rom/bps_patch.h"

#include <algorithm>

#include "platform/os/crc32.h"

namespace rom {
namespace {

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1 };

// The format's variable-length number: seven bits a byte, the last one flagged, each further
// byte counting from where the shorter forms end, so that every number has one encoding.
void putNumber(std::vector<std::uint8_t>& out, std::uint64_t number) {
  while (true) {
    const auto low = static_cast<std::uint8_t>(number & 0x7F);
    number >>= 7;
    if (number == 0) {
      out.push_back(0x80 | low);
      return;
    }
    out.push_back(low);
    --number;
  }
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> savedRom(std::span<const std::uint8_t> source, const TimeTable& to,
                                   std::uint32_t offset) {
  std::vector<std::uint8_t> target(source.begin(), source.end());
  target.resize(std::max<std::size_t>(target.size(), offset + to.size()));
  std::copy(to.begin(), to.end(), target.begin() + offset);
  return target;
}

std::vector<std::uint8_t> bpsPatch(std::span<const std::uint8_t> source, const TimeTable& to,
                                   std::uint32_t offset) {
  const std::vector<std::uint8_t> target = savedRom(source, to, offset);
  std::vector<std::uint8_t> patch{'B', 'P', 'S', '1'};
  putNumber(patch, source.size());
  putNumber(patch, target.size());
  putNumber(patch, 0);  // no metadata
  // A byte is read from the source where the source has it unchanged at the same place.
  const auto fromSource = [&](std::size_t at) {
    return at < source.size() && source[at] == target[at];
  };
  for (std::size_t start = 0; start < target.size();) {
    const bool reading = fromSource(start);
    std::size_t end = start + 1;
    while (end < target.size() && fromSource(end) == reading) ++end;
    putNumber(patch, ((end - start - 1) << 2) | (reading ? kSourceRead : kTargetRead));
    if (!reading) patch.insert(patch.end(), target.begin() + start, target.begin() + end);
    start = end;
  }
  putLittleEndian(patch, platform::crc32(source));
  putLittleEndian(patch, platform::crc32(target));
  putLittleEndian(patch, platform::crc32(patch));
  return patch;
}

}  // namespace rom
