// The BPS writer: the actions worked out from the ROM's size and table, the ROM read once, in the
// shared checked pass, for its CRC-32s.

#include "rom/bps_patch.h"

#include <algorithm>
#include <set>

#include "platform/os/crc32.h"

namespace rom {
namespace {

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1 };

// The actions, from what is known before the pass: a byte is read from the source where the
// source has it unchanged at the same place, which is everywhere but at the table and past the
// source's end.
void putActions(std::vector<std::uint8_t>& patch, const PatchInput& input,
                std::uint64_t sourceSize) {
  const SavedRom saved(input.to, input.offset);
  const std::uint64_t targetSize = saved.size(sourceSize);
  const auto fromSource = [&](std::uint64_t at) {
    if (at >= sourceSize) return false;
    if (!saved.inTable(at)) return true;
    return input.table[at - input.offset] == input.to[at - input.offset];
  };
  // Where a run may change: the ends of the source and of the table, and each byte of the table.
  std::set<std::uint64_t> edges{0, sourceSize, targetSize};
  for (std::uint64_t at = input.offset; at <= input.offset + input.to.size(); ++at)
    edges.insert(at);
  std::uint64_t start = 0;
  for (auto edge = edges.upper_bound(0); edge != edges.end() && start < targetSize; ++edge) {
    const bool reading = fromSource(start);
    if (*edge < targetSize && fromSource(*edge) == reading) continue;
    const std::uint64_t end = std::min(*edge, targetSize);
    putVariableNumber(patch, ((end - start - 1) << 2) | (reading ? kSourceRead : kTargetRead));
    if (!reading)
      for (std::uint64_t at = start; at < end; ++at) patch.push_back(saved.byteAt(at));
    start = end;
  }
}

}  // namespace

std::vector<std::uint8_t> bpsPatch(const PatchInput& input) {
  const auto sourceSize = static_cast<std::uint64_t>(input.source.sizeOf(input.opened.size));
  const SavedRom saved(input.to, input.offset);
  std::vector<std::uint8_t> patch(kBpsMark.begin(), kBpsMark.end());
  putVariableNumber(patch, sourceSize);
  putVariableNumber(patch, saved.size(sourceSize));
  putVariableNumber(patch, 0);  // no metadata
  putActions(patch, input, sourceSize);

  platform::Crc32 source, target;
  passOverWholeRom(input, {[&](std::span<const std::uint8_t> held) { source.update(held); },
                           [&](std::span<const std::uint8_t> made) { target.update(made); }});
  putLittleEndian32(patch, source.value());
  putLittleEndian32(patch, target.value());
  putLittleEndian32(patch, platform::crc32(patch));
  return patch;
}

}  // namespace rom
