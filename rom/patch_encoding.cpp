// What the patch writers share: the saved ROM, a piece at a time, and BPS's numbers.

#include "rom/patch_encoding.h"

#include <algorithm>

namespace rom {
namespace {

constexpr auto kPlainHeader = plainGameHeader(false);

}  // namespace

PatchSource patchSourceFor(const RomLayout& layout, bool headerless, RomLayout& made) {
  made = layout;
  if (layout.headerless() == headerless) return {};
  made = {};
  made.romsSize = layout.romsSize;
  if (!headerless) {
    made.header = readINesHeader(kPlainHeader);
    made.programOffset = static_cast<std::int64_t>(kPlainHeader.size());
  }
  return {headerless ? std::span<const std::uint8_t>() : std::span(kPlainHeader),
          layout.programOffset, layout.romsSize};
}

std::uint64_t SavedRom::size(std::uint64_t romSize) const {
  return std::max<std::uint64_t>(romSize, offset_ + to_.size());
}

void SavedRom::replaceTable(std::span<std::uint8_t> bytes, std::uint64_t at) const {
  const std::uint64_t end = at + bytes.size();
  for (std::uint64_t position = std::max(at, offset_);
       position < std::min<std::uint64_t>(end, offset_ + to_.size()); ++position)
    bytes[position - at] = to_[position - offset_];
}

std::uint8_t SavedRom::byteAt(std::uint64_t position) const {
  return inTable(position) ? to_[position - offset_] : 0;
}

void putVariableNumber(std::vector<std::uint8_t>& out, std::uint64_t number) {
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

void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace rom
