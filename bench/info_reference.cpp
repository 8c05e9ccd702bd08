// The least info needs of a large file: the file read once, a chunk at a time, feeding the
// CRC-32 (zlib), the MD5 and the SHA-1 (Nettle). Prints the three in lower-case hexadecimal.
//
//   info_reference [--misaligned] FILE

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <zlib.h>

#include <cstdio>

#include "bench/chunked_read.h"

namespace {

void printHex(const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) std::printf("%02x", bytes[i]);
}

}  // namespace

int main(int argc, char** argv) {
  const bool misaligned = bench::misalignedAsked(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: info_reference [--misaligned] FILE\n");
    return 2;
  }
  uLong crc = crc32(0, nullptr, 0);
  md5_ctx md5;
  sha1_ctx sha1;
  md5_init(&md5);
  sha1_init(&sha1);
  const bool read = bench::readChunks(argv[1], misaligned, [&](std::span<std::uint8_t> chunk) {
    crc = crc32_z(crc, chunk.data(), chunk.size());
    md5_update(&md5, chunk.size(), chunk.data());
    sha1_update(&sha1, chunk.size(), chunk.data());
  });
  if (!read) return 1;
  std::uint8_t md5Digest[MD5_DIGEST_SIZE], sha1Digest[SHA1_DIGEST_SIZE];
  md5_digest(&md5, sizeof md5Digest, md5Digest);
  sha1_digest(&sha1, sizeof sha1Digest, sha1Digest);
  std::printf("%08lx ", crc);
  printHex(md5Digest, sizeof md5Digest);
  std::printf(" ");
  printHex(sha1Digest, sizeof sha1Digest);
  std::printf("\n");
  return 0;
}
