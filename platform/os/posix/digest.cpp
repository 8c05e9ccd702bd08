// MD5 and SHA-1 by Nettle.

#include "platform/os/digest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

namespace platform {

// Hashes a message fed in pieces, with the algorithm picked at construction held beside a union of
// the two Nettle contexts. That tag alone tells which context is live, so updating and finishing
// both branch on it.
struct Digest::State {
  DigestAlgorithm algorithm;
  union {
    md5_ctx md5;
    sha1_ctx sha1;
  };
};

Digest::Digest(DigestAlgorithm algorithm) : state_(std::make_unique<State>()) {
  state_->algorithm = algorithm;
  if (algorithm == DigestAlgorithm::Md5)
    md5_init(&state_->md5);
  else
    sha1_init(&state_->sha1);
}

// Defaulted here, where State is complete, as unique_ptr needs to delete it. A moved-from Digest
// holds no state and must not be updated or finished.
Digest::~Digest() = default;
Digest::Digest(Digest&&) noexcept = default;
Digest& Digest::operator=(Digest&&) noexcept = default;

void Digest::update(std::span<const std::uint8_t> bytes) {
  if (state_->algorithm == DigestAlgorithm::Md5)
    md5_update(&state_->md5, bytes.size(), bytes.data());
  else
    sha1_update(&state_->sha1, bytes.size(), bytes.data());
}

// Nettle's digest call also resets the context, so a later update starts a new message.
std::vector<std::uint8_t> Digest::finish() {
  if (state_->algorithm == DigestAlgorithm::Md5) {
    std::vector<std::uint8_t> digest(MD5_DIGEST_SIZE);
    md5_digest(&state_->md5, digest.size(), digest.data());
    return digest;
  }
  std::vector<std::uint8_t> digest(SHA1_DIGEST_SIZE);
  sha1_digest(&state_->sha1, digest.size(), digest.data());
  return digest;
}

}  // namespace platform
