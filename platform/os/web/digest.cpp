// MD5 and SHA-1 in the browser: MD5 by Debian's blueimp-md5 (md5_bytes.js.in), SHA-1 by the
// browser's SubtleCrypto, awaited through Asyncify. Neither takes bytes in pieces, so the pieces
// are kept until finish(): the files hashed here are ROMs, a few hundred KiB.

#include "platform/os/digest.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform {
namespace {

// clang-format off
// Writes the digest of `size` bytes at `bytes` into `out` (16 bytes for MD5, 20 for SHA-1).
EM_ASYNC_JS(void, jsDigest, (int sha1, const std::uint8_t* bytes, std::size_t size, std::uint8_t* out), {
  const data = HEAPU8.slice(bytes, bytes + size);
  let digest;
  if (sha1) {
    digest = new Uint8Array(await globalThis.crypto.subtle.digest('SHA-1', data));
  } else {
    let text = '';
    for (let at = 0; at < data.length; at += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
    const raw = Module['vellmarkMd5'](text, null, true);
    digest = Uint8Array.from(raw, (character) => character.charCodeAt(0));
  }
  HEAPU8.set(digest, out);
});
// clang-format on

}  // namespace

struct Digest::State {
  DigestAlgorithm algorithm;
  std::vector<std::uint8_t> bytes;
};

Digest::Digest(DigestAlgorithm algorithm) : state_(std::make_unique<State>(State{algorithm, {}})) {}

Digest::~Digest() = default;
Digest::Digest(Digest&&) noexcept = default;
Digest& Digest::operator=(Digest&&) noexcept = default;

void Digest::update(std::span<const std::uint8_t> bytes) {
  state_->bytes.insert(state_->bytes.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Digest::finish() {
  const bool sha1 = state_->algorithm == DigestAlgorithm::Sha1;
  std::vector<std::uint8_t> digest(sha1 ? 20 : 16);
  jsDigest(sha1 ? 1 : 0, state_->bytes.data(), state_->bytes.size(), digest.data());
  state_->bytes.clear();
  return digest;
}

}  // namespace platform
