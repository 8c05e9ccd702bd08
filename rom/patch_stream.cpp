// A patch read a chunk at a time from its one open file, never beyond the limit set, with the
// CRC-32 of its bytes up to a chosen end.

#include "rom/patch_stream.h"

#include <algorithm>
#include <span>

namespace rom {

// Hands out a patch's bytes in order from one chunk buffer, which fill alone loads. Reading,
// skipping and draining all load through it, so the bytes they pass before crcEnd_ enter the
// CRC-32 once and in order. Going past the limit calls broken with the reason set alongside it.
PatchStream::PatchStream(platform::ByteFile& file, std::string_view format, std::int64_t size,
                         std::int64_t crcEnd)
    : file_(file),
      format_(format),
      size_(static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0))),
      crcEnd_(static_cast<std::uint64_t>(std::clamp<std::int64_t>(crcEnd, 0, size))),
      limit_(size_) {
  file_.seek(0);
  file_.check();
}

void PatchStream::limit(std::uint64_t end, std::string why) {
  limit_ = std::min(end, size_);
  why_ = std::move(why);
}

void PatchStream::fill() {
  chunkStart_ += chunkSize_;
  const auto wanted = std::min<std::uint64_t>(chunk_.room().size(), size_ - chunkStart_);
  std::size_t filled = 0;
  // One read may give fewer bytes than asked for; none at all before the chunk is full means the
  // file is now shorter than size_.
  while (filled < wanted) {
    const std::size_t count = file_.readChunk(chunk_.room().subspan(filled, wanted - filled));
    file_.check();
    if (count == 0) throw PatchChanged();
    filled += count;
  }
  chunkSize_ = filled;
  // With crcEnd_ at 5000, a chunk of 4096 bytes starting at 4096 adds only its first 904.
  if (chunkStart_ < crcEnd_)
    crc_.update(chunk_.room().first(std::min<std::uint64_t>(filled, crcEnd_ - chunkStart_)));
}

std::uint8_t PatchStream::byte() {
  if (at_ >= limit_) broken(why_);
  if (at_ >= chunkStart_ + chunkSize_) fill();
  return chunk_.room()[at_++ - chunkStart_];
}

void PatchStream::mark(std::string_view magic) {
  for (const char expected : magic)
    if (byte() != static_cast<std::uint8_t>(expected))
      broken("it does not start with \"" + std::string(magic) + "\"");
}

void PatchStream::skip(std::uint64_t count) {
  if (count > left()) broken(why_);
  const std::uint64_t end = at_ + count;
  while (chunkStart_ + chunkSize_ < end) fill();
  at_ = end;
}

// Loads up to size_, not just limit_, so that the CRC-32 covers everything before crcEnd_.
void PatchStream::drain() {
  while (chunkStart_ + chunkSize_ < size_) fill();
  at_ = limit_;
}

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace rom
