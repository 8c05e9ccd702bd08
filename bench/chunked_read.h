#pragma once

// The references' one reading of a file, a 1 MiB chunk at a time with read(2), into memory that
// starts on a page, or 16 bytes past one where std::vector's allocation of that size lands.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace bench {

inline constexpr std::size_t kChunkSize = 1 << 20;

// "--misaligned" as the first argument asks for the second placing; it is taken off.
inline bool misalignedAsked(int& argc, char**& argv) {
  if (argc < 2 || std::strcmp(argv[1], "--misaligned") != 0) return false;
  argv[1] = argv[0];
  ++argv;
  --argc;
  return true;
}

// Calls feed(span) for each chunk of the file from its start; false, with a line, on a failure.
template <class Feed>
bool readChunks(const char* name, bool misaligned, Feed feed) {
  const int file = ::open(name, O_RDONLY);
  if (file < 0) {
    std::perror(name);
    return false;
  }
  auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(4096, kChunkSize + 4096));
  std::uint8_t* chunk = memory + (misaligned ? 16 : 0);
  ssize_t count;
  while ((count = ::read(file, chunk, kChunkSize)) > 0)
    feed(std::span<std::uint8_t>(chunk, static_cast<std::size_t>(count)));
  if (count < 0) std::perror(name);
  std::free(memory);
  ::close(file);
  return count == 0;
}

}  // namespace bench
