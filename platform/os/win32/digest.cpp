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

// BCrypt's hash through the calls Windows 7 has (BCryptHash itself came with Windows 10).
template <std::size_t Size>
std::array<std::uint8_t, Size> hashed(const wchar_t* algorithm,
                                      std::span<const std::uint8_t> bytes) {
  BCRYPT_ALG_HANDLE provider = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::array<std::uint8_t, Size> digest{};
  bool done = BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider, algorithm, nullptr, 0)) &&
              BCRYPT_SUCCESS(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0));
  for (std::size_t at = 0; done && at < bytes.size();) {
    const auto count = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, ULONG_MAX));
    done = BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(bytes.data() + at), count, 0));
    at += count;
  }
  done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), Size, 0));
  if (hash) BCryptDestroyHash(hash);
  if (provider) BCryptCloseAlgorithmProvider(provider, 0);
  // The two algorithms are part of every Windows since Vista.
  if (!done) throw std::runtime_error("the system's hash failed");
  return digest;
}

}  // namespace

Md5 md5(std::span<const std::uint8_t> bytes) { return hashed<16>(BCRYPT_MD5_ALGORITHM, bytes); }

Sha1 sha1(std::span<const std::uint8_t> bytes) { return hashed<20>(BCRYPT_SHA1_ALGORITHM, bytes); }

}  // namespace platform
