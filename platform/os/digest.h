#pragma once

// MD5 and SHA-1, by each system's own library, of bytes given at once or in pieces.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

using Md5 = std::array<std::uint8_t, 16>;
using Sha1 = std::array<std::uint8_t, 20>;

enum class DigestAlgorithm { Md5, Sha1 };

// A digest of bytes given in pieces of any size, the same as of the bytes given at once.
// finish() gives it (16 bytes for MD5, 20 for SHA-1) and takes no more bytes after.
class Digest {
 public:
  explicit Digest(DigestAlgorithm algorithm);
  ~Digest();
  Digest(Digest&&) noexcept;
  Digest& operator=(Digest&&) noexcept;

  void update(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> finish();

 private:
  struct State;  // the system library's
  std::unique_ptr<State> state_;
};

template <class Value>
Value digestOf(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
  Digest digest(algorithm);
  digest.update(bytes);
  const auto finished = digest.finish();
  Value value{};
  std::copy(finished.begin(), finished.end(), value.begin());
  return value;
}

inline Md5 md5(std::span<const std::uint8_t> bytes) {
  return digestOf<Md5>(DigestAlgorithm::Md5, bytes);
}
inline Sha1 sha1(std::span<const std::uint8_t> bytes) {
  return digestOf<Sha1>(DigestAlgorithm::Sha1, bytes);
}

}  // namespace platform
