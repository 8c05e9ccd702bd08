#include "platform/core/read_buffer.h"

#include <algorithm>
#include <new>

namespace platform {
namespace {

// 64 KiB: the largest page of the systems Vellmark runs on (4 KiB on x86, up to 64 KiB on ARM).
constexpr std::align_val_t kPageAlignment{64 * 1024};

}  // namespace

ReadBuffer::ReadBuffer(std::size_t capacity)
    : data_(static_cast<std::uint8_t*>(
          ::operator new[](std::max<std::size_t>(capacity, 1), kPageAlignment))),
      capacity_(capacity) {}

void ReadBuffer::keep(std::size_t size) { size_ = std::min(size, capacity_); }

void ReadBuffer::Release::operator()(std::uint8_t* data) const {
  ::operator delete[](data, kPageAlignment);
}

}  // namespace platform
