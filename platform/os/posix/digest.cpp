// MD5 and SHA-1 by Nettle.

#include "platform/os/digest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

namespace platform {

Md5 md5(std::span<const std::uint8_t> bytes) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), bytes.data());
  Md5 digest;
  md5_digest(&context, digest.size(), digest.data());
  return digest;
}

Sha1 sha1(std::span<const std::uint8_t> bytes) {
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, bytes.size(), bytes.data());
  Sha1 digest;
  sha1_digest(&context, digest.size(), digest.data());
  return digest;
}

}  // namespace platform
