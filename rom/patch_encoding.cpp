// What the patch writers share: the saved ROM, a piece at a time, the checked pass over the whole
// ROM, and BPS's numbers.

#include "rom/patch_encoding.h"

#include <algorithm>

#include "platform/core/read_buffer.h"
#include "rom/rom_identity.h"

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

// Works by position in the whole file, so that the saved ROM can be made chunk by chunk, and
// appends numbers to a patch byte by byte.
std::uint64_t SavedRom::size(std::uint64_t romSize) const {
  return std::max<std::uint64_t>(romSize, offset_ + to_.size());
}

void SavedRom::replaceTable(std::span<std::uint8_t> bytes, std::uint64_t at) const {
  const std::uint64_t end = at + bytes.size();
  // Clamped to the overlap: 4 bytes from position 10, with the table at 12, get its first two;
  // without overlap nothing changes.
  for (std::uint64_t position = std::max(at, offset_);
       position < std::min<std::uint64_t>(end, offset_ + to_.size()); ++position)
    bytes[position - at] = to_[position - offset_];
}

std::uint8_t SavedRom::byteAt(std::uint64_t position) const {
  return inTable(position) ? to_[position - offset_] : 0;
}

void passOverWholeRom(const PatchInput& input, const RomPieces& pieces) {
  const auto sourceSize = static_cast<std::uint64_t>(input.source.sizeOf(input.opened.size));
  const SavedRom saved(input.to, input.offset);
  const std::uint64_t tableEnd = input.offset + input.to.size();
  std::vector<std::uint8_t> tableStreamed;
  // The source's bytes from `at` on, as held and as saved.
  const auto take = [&](std::span<std::uint8_t> bytes, std::uint64_t at) {
    pieces.asHeld(bytes);
    for (std::uint64_t position = std::max<std::uint64_t>(at, input.offset);
         position < std::min(at + bytes.size(), tableEnd); ++position)
      tableStreamed.push_back(bytes[position - at]);
    saved.replaceTable(bytes, at);
    pieces.asSaved(bytes);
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
  std::vector<std::uint8_t> beyond;  // at most the table's offset and the table
  for (std::uint64_t at = sourceSize; at < saved.size(sourceSize); ++at)
    beyond.push_back(saved.byteAt(at));
  if (!beyond.empty()) pieces.asSaved(beyond);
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
    // The reader adds this 1 back: 128 leaves 1 after the shift, then 0, and is written 0x00 0x80.
    --number;
  }
}

void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace rom
