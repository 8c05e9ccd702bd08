#include "platform/os/file_hashes.h"

#include <algorithm>

#include "platform/core/read_buffer.h"

namespace platform {

void Hasher::update(std::span<const std::uint8_t> bytes) {
  crc32_.update(bytes);
  md5_.update(bytes);
  sha1_.update(bytes);
}

Hashes Hasher::finish() { return {crc32_.value(), md5_.finish(), sha1_.finish()}; }

FileHashes hashOpenFile(ByteFile& file, std::optional<ByteRange> part) {
  file.seek(0);
  file.check();
  ReadBuffer chunk(kReadChunkSize);
  Hasher whole;
  std::optional<Hasher> ofPart;
  if (part) ofPart.emplace();
  for (std::uint64_t at = 0;;) {
    const std::size_t count = file.readChunk(chunk.room());
    file.check();
    if (count == 0) break;
    chunk.keep(count);
    const auto bytes = chunk.bytes();
    whole.update(bytes);
    if (part && part->from < at + count && at < part->to) {
      const std::uint64_t from = std::max(part->from, at), to = std::min(part->to, at + count);
      ofPart->update(bytes.subspan(from - at, to - from));
    }
    at += count;
  }
  FileHashes hashes{whole.finish(), std::nullopt};
  if (ofPart) hashes.part = ofPart->finish();
  return hashes;
}

}  // namespace platform
