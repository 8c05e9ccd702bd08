// The BPS writer: the actions worked out from the ROM's size and table, the ROM read once for its
// CRC-32s.

#include "rom/bps_patch.h"

#include <algorithm>
#include <set>

#include "platform/core/read_buffer.h"
#include "platform/os/crc32.h"
#include "rom/rom_identity.h"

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
  std::vector<std::uint8_t> patch{'B', 'P', 'S', '1'};
  putVariableNumber(patch, sourceSize);
  putVariableNumber(patch, saved.size(sourceSize));
  putVariableNumber(patch, 0);  // no metadata
  putActions(patch, input, sourceSize);

  std::vector<std::uint8_t> tableStreamed;
  platform::Crc32 source, target;
  const std::uint64_t tableEnd = input.offset + input.to.size();
  // The source's bytes from `at` on, into both CRC-32s.
  const auto take = [&](std::span<std::uint8_t> bytes, std::uint64_t at) {
    source.update(bytes);
    for (std::uint64_t position = std::max<std::uint64_t>(at, input.offset);
         position < std::min(at + bytes.size(), tableEnd); ++position)
      tableStreamed.push_back(bytes[position - at]);
    saved.replaceTable(bytes, at);
    target.update(bytes);
  };
  std::vector<std::uint8_t> header(input.source.header.begin(), input.source.header.end());
  take(header, 0);

  platform::ByteFile& file = input.file;
  file.seek(input.source.from);
  file.check();
  platform::ReadBuffer chunk(platform::kReadChunkSize);
  for (std::uint64_t at = header.size(); at < sourceSize;) {
    const std::size_t count = file.readChunk(
        chunk.room().first(std::min<std::uint64_t>(platform::kReadChunkSize, sourceSize - at)));
    file.check();
    if (count == 0) throw RomChanged();  // shorter than it was
    const auto bytes = chunk.room().first(count);
    // A change made through a shared memory map gives the file no new change time: what the pass
    // reads of the ROM's start must be what told what it is.
    const auto inFile = static_cast<std::uint64_t>(input.source.from) + (at - header.size());
    if (inFile < input.start.size()) {
      const auto known =
          input.start.subspan(inFile, std::min<std::size_t>(count, input.start.size() - inFile));
      if (!std::equal(known.begin(), known.end(), bytes.begin())) throw RomChanged();
    }
    take(bytes, at);
    at += count;
  }
  const auto after = file.state();
  file.check();
  if (after != input.opened || !std::equal(tableStreamed.begin(), tableStreamed.end(),
                                           input.table.begin(), input.table.end()))
    throw RomChanged();
  // Read a third time, the start must not have moved on meanwhile: two reads that a writer cut at
  // the same place are far rarer than one.
  const auto again = readRomStart(file, static_cast<std::int64_t>(input.start.size()));
  if (!std::equal(again.bytes().begin(), again.bytes().end(), input.start.begin(),
                  input.start.end()))
    throw RomChanged();
  std::vector<std::uint8_t> beyondSource;  // at most the table's offset and the table
  for (std::uint64_t at = sourceSize; at < saved.size(sourceSize); ++at)
    beyondSource.push_back(saved.byteAt(at));
  target.update(beyondSource);
  putLittleEndian32(patch, source.value());
  putLittleEndian32(patch, target.value());
  putLittleEndian32(patch, platform::crc32(patch));
  return patch;
}

}  // namespace rom
