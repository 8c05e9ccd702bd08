#pragma once

// Memory a file is read into, aligned to the page, and the size of the chunks files are read in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// Large enough that reading costs little more than the system's copy; small beside a ROM.
inline constexpr std::size_t kReadChunkSize = 1 << 20;

// Room for bytes read from a file, starting on a page: Linux copies a read into memory that
// starts elsewhere in a page several times slower (where std::vector's large allocations land,
// 16 bytes past a page). Aligned to the largest page the systems use, so to any of theirs.
class ReadBuffer {
 public:
  explicit ReadBuffer(std::size_t capacity);

  // All the room, to read into.
  std::span<std::uint8_t> room() { return {data_.get(), capacity_}; }
  // The bytes kept: the first `size` of the room.
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }
  // Keeps the first `size` bytes of the room, at most all of it.
  void keep(std::size_t size);

 private:
  struct Release {
    void operator()(std::uint8_t* data) const;
  };
  std::unique_ptr<std::uint8_t[], Release> data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace platform
