// The least a BPS patch of a table edit needs: the file read once, a chunk at a time, and the
// CRC-32 of the source and of the target (the source with the first release's six times
// replaced) taken by zlib. Prints both in hexadecimal, as the patch's footer holds them.
//
//   bps_reference FILE T1 T2 T3 T4 T5 T6

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "rom/releases.h"

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: bps_reference FILE T1 T2 T3 T4 T5 T6\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  const auto offset = static_cast<std::uint64_t>(rom::kReleases[0].tableOffset);
  unsigned char table[6];
  for (int level = 0; level < 6; ++level)
    table[level] = static_cast<unsigned char>(std::atoi(argv[2 + level]));
  std::vector<unsigned char> chunk(1 << 20);
  uLong source = crc32(0, nullptr, 0), target = source;
  std::uint64_t at = 0;
  for (std::size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;
       at += count) {
    source = crc32_z(source, chunk.data(), count);
    for (std::uint64_t i = std::max(at, offset); i < std::min(at + count, offset + 6); ++i)
      chunk[i - at] = table[i - offset];
    target = crc32_z(target, chunk.data(), count);
  }
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed || at < offset + 6) {
    std::fprintf(stderr, "%s: not read, or shorter than its table\n", argv[1]);
    return 1;
  }
  std::printf("%08lx %08lx\n", source, target);
  return 0;
}
