// The least a BPS patch of a table edit needs: the file read once, a chunk at a time, and the
// CRC-32 of the source and of the target (the source with the first release's six times
// replaced) taken by zlib. Prints both in hexadecimal, as the patch's footer holds them.
//
//   bps_reference [--misaligned] FILE T1 T2 T3 T4 T5 T6

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/chunked_read.h"
#include "rom/releases.h"

int main(int argc, char** argv) {
  const bool misaligned = bench::misalignedAsked(argc, argv);
  if (argc != 8) {
    std::fprintf(stderr, "usage: bps_reference [--misaligned] FILE T1 T2 T3 T4 T5 T6\n");
    return 2;
  }
  const auto offset = static_cast<std::uint64_t>(rom::kReleases[0].tableOffset);
  unsigned char table[6];
  for (int level = 0; level < 6; ++level)
    table[level] = static_cast<unsigned char>(std::atoi(argv[2 + level]));
  uLong source = crc32(0, nullptr, 0), target = source;
  std::uint64_t at = 0;
  const bool read = bench::readChunks(argv[1], misaligned, [&](std::span<std::uint8_t> chunk) {
    source = crc32_z(source, chunk.data(), chunk.size());
    for (std::uint64_t i = std::max(at, offset); i < std::min(at + chunk.size(), offset + 6); ++i)
      chunk[i - at] = table[i - offset];
    target = crc32_z(target, chunk.data(), chunk.size());
    at += chunk.size();
  });
  if (!read || at < offset + 6) {
    std::fprintf(stderr, "%s: not read, or shorter than its table\n", argv[1]);
    return 1;
  }
  std::printf("%08lx %08lx\n", source, target);
  return 0;
}
