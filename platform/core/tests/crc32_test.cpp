/*
 * Checks the CRC against known values, and that a CRC taken in two pieces equals the one taken
 * whole.
 */
#include "platform/core/crc32.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Crc32, GivesTheKnownCheckValues) {
  EXPECT_EQ(platform::crc32(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(platform::crc32(bytesOf("")), 0u);
  EXPECT_EQ(platform::crc32(bytesOf("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
  // Zero bytes still change the CRC, since the register starts as all ones.
  EXPECT_EQ(platform::crc32(std::vector<std::uint8_t>(32, 0)), 0x190A55ADu);
}

TEST(Crc32, ContinuesOverMoreBytes) {
  const auto whole = bytesOf("123456789");
  const std::span<const std::uint8_t> all(whole);
  // "1234" goes first, and its CRC is carried into "56789".
  EXPECT_EQ(platform::crc32(all.subspan(4), platform::crc32(all.first(4))), 0xCBF43926u);
}

}  // namespace
