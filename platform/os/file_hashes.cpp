#include "platform/os/file_hashes.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <variant>

#include "platform/core/read_buffer.h"

namespace platform {
namespace {

constexpr ByteRange kWhole{0, UINT64_MAX};

// One of the hashes, of the bytes of its range.
class RangeHash {
 public:
  RangeHash(ByteRange range, DigestAlgorithm algorithm) : range_(range), hash_(Digest(algorithm)) {}
  explicit RangeHash(ByteRange range) : range_(range), hash_(Crc32()) {}

  // A chunk read from `at`: the part of it in the range.
  void update(std::span<const std::uint8_t> chunk, std::uint64_t at) {
    const std::uint64_t from = std::max(range_.from, at),
                        to = std::min(range_.to, at + chunk.size());
    if (from >= to) return;
    const auto bytes = chunk.subspan(from - at, to - from);
    std::visit([&](auto& hash) { hash.update(bytes); }, hash_);
  }
  std::uint32_t crc32() const { return std::get<Crc32>(hash_).value(); }
  std::vector<std::uint8_t> digest() { return std::get<Digest>(hash_).finish(); }

 private:
  ByteRange range_;
  std::variant<Crc32, Digest> hash_;
};

// The end of a step, which every thread reaches before any goes on. Not std::barrier: built by
// mingw-w64's GCC 12, it hung here under Wine (atomic waits without a futex).
class StepEnd {
 public:
  explicit StepEnd(std::size_t threads) : expected_(threads) {}

  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    const std::size_t step = step_;
    if (++arrived_ == expected_) return endStep();
    ended_.wait(lock, [&] { return step_ != step; });
  }
  // One thread fewer at the end of this step and of every later one.
  void leave() {
    std::lock_guard lock(mutex_);
    if (--expected_ == arrived_ && arrived_ > 0) endStep();
  }

 private:
  void endStep() {
    arrived_ = 0;
    ++step_;
    ended_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  std::size_t expected_;
  std::size_t arrived_ = 0;
  std::size_t step_ = 0;
};

// A chunk and where in the file it was read from.
struct Chunk {
  ReadBuffer buffer{kReadChunkSize};
  std::uint64_t at = 0;
};

// The hashes side by side, a thread each, while the next chunk is read into the other buffer:
// the whole takes as long as the slowest hash, not as the sum of them.
class SideBySide {
 public:
  explicit SideBySide(std::vector<RangeHash>& hashes)
      : hashes_(hashes), failures_(hashes.size()), step_(hashes.size() + 1) {}

  // Reads the file to its end, the hashes taking each chunk; a failure of the reading or of a
  // hash is raised once every thread has ended.
  void run(ByteFile& file) {
    std::vector<std::thread> threads;
    try {
      while (threads.size() < hashes_.size())
        threads.emplace_back([this, i = threads.size()] { hashChunks(i); });
    } catch (const std::system_error&) {
      // No more threads (a process limit, the address space): the rest are taken here.
    } catch (const std::bad_alloc&) {
    }
    for (std::size_t i = threads.size(); i < hashes_.size(); ++i) step_.leave();
    std::exception_ptr readFailure;
    std::uint64_t at = 0;
    bool ended = false;
    for (std::size_t step = 0; !ended; ++step) {
      Chunk& chunk = chunks_[step % 2];
      try {
        const std::size_t count = file.readChunk(chunk.buffer.room());
        file.check();
        chunk.buffer.keep(count);
      } catch (...) {
        readFailure = std::current_exception();
        chunk.buffer.keep(0);
      }
      chunk.at = at;
      at += chunk.buffer.bytes().size();
      ended = chunk.buffer.bytes().empty();
      for (std::size_t i = threads.size(); i < hashes_.size(); ++i) hash(i, chunk);
      step_.arriveAndWait();
    }
    for (auto& thread : threads) thread.join();
    if (readFailure) std::rethrow_exception(readFailure);
    for (const auto& failure : failures_)
      if (failure) std::rethrow_exception(failure);
  }

 private:
  // At each step, the chunk the step before read; it ends after the step whose reading found
  // nothing more. That chunk is not read into again before this thread's next arrival.
  void hashChunks(std::size_t which) {
    for (std::size_t step = 0;; ++step) {
      if (step > 0) hash(which, chunks_[(step + 1) % 2]);
      step_.arriveAndWait();
      if (chunks_[step % 2].buffer.bytes().empty()) return;
    }
  }

  // A failure is kept until the reading ends, the hash left as it is.
  void hash(std::size_t which, const Chunk& chunk) {
    if (failures_[which]) return;
    try {
      hashes_[which].update(chunk.buffer.bytes(), chunk.at);
    } catch (...) {
      failures_[which] = std::current_exception();
    }
  }

  std::vector<RangeHash>& hashes_;
  std::vector<std::exception_ptr> failures_;
  std::array<Chunk, 2> chunks_;
  StepEnd step_;
};

Hashes hashesFrom(std::vector<RangeHash>& hashes, std::size_t first) {
  return {hashes[first].crc32(), hashes[first + 1].digest(), hashes[first + 2].digest()};
}

}  // namespace

FileHashes hashOpenFile(ByteFile& file, std::optional<ByteRange> part) {
  file.seek(0);
  file.check();
  std::vector<RangeHash> hashes;
  for (const ByteRange& range : part ? std::vector{kWhole, *part} : std::vector{kWhole}) {
    hashes.emplace_back(range);
    hashes.emplace_back(range, DigestAlgorithm::Md5);
    hashes.emplace_back(range, DigestAlgorithm::Sha1);
  }
  SideBySide(hashes).run(file);
  FileHashes result{hashesFrom(hashes, 0), std::nullopt};
  if (part) result.part = hashesFrom(hashes, 3);
  return result;
}

}  // namespace platform
