// The IPS writer: one record per run of changed table bytes.

#include "rom/ips_patch.h"

namespace rom {

// Scans the table once, skipping the bytes that stay and copying each unbroken run of changed ones
// behind its offset and size.
std::vector<std::uint8_t> ipsPatch(std::span<const std::uint8_t> from, const TimeTable& to,
                                   std::uint32_t offset) {
  // The size test comes first, so that from is not read past its end where the ROM cuts the table
  // short.
  const auto changed = [&](std::size_t i) { return i >= from.size() || from[i] != to[i]; };
  std::vector<std::uint8_t> patch(kIpsMark.begin(), kIpsMark.end());
  for (std::size_t start = 0; start < to.size();) {
    if (!changed(start)) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < to.size() && changed(end)) ++end;
    const std::uint32_t at = offset + static_cast<std::uint32_t>(start);
    // At least one, since the byte at start has changed; a size of zero would read as a run
    // record.
    const auto size = static_cast<std::uint16_t>(end - start);
    patch.insert(patch.end(),
                 {static_cast<std::uint8_t>(at >> 16), static_cast<std::uint8_t>(at >> 8),
                  static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(size >> 8),
                  static_cast<std::uint8_t>(size)});
    patch.insert(patch.end(), to.begin() + static_cast<long>(start),
                 to.begin() + static_cast<long>(end));
    start = end;
  }
  patch.insert(patch.end(), {'E', 'O', 'F'});
  return patch;
}

}  // namespace rom
