// MD5 and SHA-1 against their published values.

#include "platform/os/digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/read_buffer.h"
#include "platform/os/file_hashes.h"
#include "tests/support/temp_folder.h"

namespace {

std::string hex(std::span<const std::uint8_t> digest) {
  std::string text;
  for (const std::uint8_t byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

std::string allByteValues() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// The published test vectors of both algorithms (RFC 1321, FIPS 180), the million "a" among
// them for a length beyond any one block.
TEST(Digest, GivesThePublishedValues) {
  const struct {
    std::string text;
    const char* md5;
    const char* sha1;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
       "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      // Every byte value once, 0 to 255: a ROM's bytes are no text, and none is taken as a
      // character of one.
      {allByteValues(), "e2c865db4162bed963bfaa9ef6ac18f0",
       "4916d6bdb7f78e6803698cab32d1586ea457dfc8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(hex(platform::md5(bytes)), c.md5);
    EXPECT_EQ(hex(platform::sha1(bytes)), c.sha1);
    // In pieces that end inside, at and past a 64-byte block, the one-byte ones among them.
    for (const std::size_t piece : {1, 3, 55, 63, 64, 65, 1000, 4099}) {
      SCOPED_TRACE(piece);
      platform::Digest md5(platform::DigestAlgorithm::Md5), sha1(platform::DigestAlgorithm::Sha1);
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const auto part = std::span(bytes).subspan(at, std::min(piece, bytes.size() - at));
        md5.update(part);
        sha1.update(part);
        md5.update({});
      }
      EXPECT_EQ(hex(md5.finish()), c.md5);
      EXPECT_EQ(hex(sha1.finish()), c.sha1);
    }
  }
}

// A file read in chunks gives the hashes of its bytes given at once, of all of it and of a
// stretch whatever chunks it crosses; the million "a" of the published vectors among them.
TEST(FileHashes, AreThoseOfTheBytesGivenAtOnce) {
  testing_support::TempFolder folder;
  const std::size_t chunk = platform::kReadChunkSize;
  auto bytes = testing_support::randomBytes(2 * chunk + 5, 3);
  std::fill(bytes.begin(), bytes.begin() + 1000000, 'a');
  platform::ByteFile file;
  file.assign(folder.write("big.bin", bytes));
  file.reset(platform::file_backend::Access::ReadOnly);
  file.check();
  const struct {
    std::uint64_t from, to;
  } parts[] = {
      {0, 1000000},       {16, UINT64_MAX},           {chunk - 7, chunk + 9},
      {chunk, 2 * chunk}, {2 * chunk + 4, 3 * chunk}, {5, 5},
  };
  for (const auto& part : parts) {
    SCOPED_TRACE(std::to_string(part.from) + " to " + std::to_string(part.to));
    const auto hashes = platform::hashOpenFile(file, platform::ByteRange{part.from, part.to});
    EXPECT_EQ(hashes.whole.crc32, platform::crc32(bytes));
    EXPECT_EQ(hex(hashes.whole.md5), hex(platform::md5(bytes)));
    EXPECT_EQ(hex(hashes.whole.sha1), hex(platform::sha1(bytes)));
    ASSERT_TRUE(hashes.part);
    const auto stretch = std::span(bytes).subspan(
        part.from, std::min<std::uint64_t>(part.to, bytes.size()) - part.from);
    EXPECT_EQ(hashes.part->crc32, platform::crc32(stretch));
    EXPECT_EQ(hex(hashes.part->md5), hex(platform::md5(stretch)));
    EXPECT_EQ(hex(hashes.part->sha1), hex(platform::sha1(stretch)));
    if (part.to == 1000000) {
      EXPECT_EQ(hex(hashes.part->md5), "7707d6ae4e027c70eea2a935c2296f21");
      EXPECT_EQ(hex(hashes.part->sha1), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    }
  }
  EXPECT_FALSE(platform::hashOpenFile(file, std::nullopt).part);
}

}  // namespace
