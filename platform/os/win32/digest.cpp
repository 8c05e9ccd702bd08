// MD5 and SHA-1 by BCrypt.

#include "platform/os/digest.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace platform {
namespace {

// The two algorithms are part of every Windows since Vista.
void check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("the system's hash failed");
}

}  // namespace

// BCrypt's hash object, through the calls Windows 7 has (BCryptHash itself came with Windows 10).
struct Digest::State {
  BCRYPT_ALG_HANDLE provider = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // Digest length in bytes, asked of the provider: 16 for MD5, 20 for SHA-1.
  ULONG size = 0;

  ~State() {
    // The hash was made from the provider, so it goes first. Either handle is still null if the
    // constructor threw before getting it.
    if (hash) BCryptDestroyHash(hash);
    if (provider) BCryptCloseAlgorithmProvider(provider, 0);
  }
};

Digest::Digest(DigestAlgorithm algorithm) : state_(std::make_unique<State>()) {
  const wchar_t* name =
      algorithm == DigestAlgorithm::Md5 ? BCRYPT_MD5_ALGORITHM : BCRYPT_SHA1_ALGORITHM;
  check(BCryptOpenAlgorithmProvider(&state_->provider, name, nullptr, 0));
  // With no buffer given, BCrypt allocates the hash object's memory itself and frees it in
  // BCryptDestroyHash.
  check(BCryptCreateHash(state_->provider, &state_->hash, nullptr, 0, nullptr, 0, 0));
  ULONG written = 0;
  check(BCryptGetProperty(state_->provider, BCRYPT_HASH_LENGTH,
                          reinterpret_cast<PUCHAR>(&state_->size), sizeof state_->size, &written,
                          0));
}

// Defaulted here, where State is a complete type that can be destroyed.
Digest::~Digest() = default;
Digest::Digest(Digest&&) noexcept = default;
Digest& Digest::operator=(Digest&&) noexcept = default;

void Digest::update(std::span<const std::uint8_t> bytes) {
  // One call takes at most ULONG_MAX bytes: 5 GiB goes as 4294967295 and then 1073741825. An empty
  // span makes no call.
  for (std::size_t at = 0; at < bytes.size();) {
    const auto count = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, ULONG_MAX));
    check(BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes.data() + at), count, 0));
    at += count;
  }
}

// Ends the hash, which was not created reusable: a later update or finish fails and throws through
// check.
std::vector<std::uint8_t> Digest::finish() {
  std::vector<std::uint8_t> digest(state_->size);
  check(BCryptFinishHash(state_->hash, digest.data(), state_->size, 0));
  return digest;
}

}  // namespace platform
