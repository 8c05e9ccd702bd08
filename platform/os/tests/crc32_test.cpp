// CRC-32's check values, and the same value over any split of the bytes.

#include "platform/os/crc32.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Crc32, GivesTheKnownCheckValues) {
  EXPECT_EQ(platform::crc32(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(platform::crc32(bytesOf("")), 0u);
  EXPECT_EQ(platform::crc32(bytesOf("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
  // A run of zeros must count too: 32 zero bytes give a value other than 0, unlike the empty
  // input.
  EXPECT_EQ(platform::crc32(std::vector<std::uint8_t>(32, 0)), 0x190A55ADu);
}

TEST(Crc32, GivesTheSameValueOverAnySplitOfTheBytes) {
  const auto whole = bytesOf("123456789");
  const std::span<const std::uint8_t> all(whole);
  // Both ends are included, so each side is empty once; at split 4 the updates get "1234" and then
  // "56789".
  for (std::size_t split = 0; split <= all.size(); ++split) {
    platform::Crc32 crc;
    crc.update(all.first(split));
    crc.update(all.subspan(split));
    crc.update({});  // nothing, at no address
    EXPECT_EQ(crc.value(), 0xCBF43926u) << "split at " << split;
  }
  platform::Crc32 untouched;
  EXPECT_EQ(untouched.value(), 0u);
}

TEST(Crc32, JoinsTheValuesOfTwoPartsWithoutTheirBytes) {
  const auto whole = bytesOf("123456789");
  const std::span<const std::uint8_t> all(whole);
  // The last argument is the length of the second part, 5 at split 4. At split 9 that part is
  // empty, and joining it must leave the first value as it is.
  for (std::size_t split = 0; split <= all.size(); ++split)
    EXPECT_EQ(platform::crc32Joined(platform::crc32(all.first(split)),
                                    platform::crc32(all.subspan(split)),
                                    static_cast<std::int64_t>(all.size() - split)),
              0xCBF43926u)
        << "split at " << split;
}

// Second parts of sizes that reach the high powers of x, of bytes that are no pattern.
TEST(Crc32, JoinsLongSecondParts) {
  std::vector<std::uint8_t> bytes(3 * 1024 * 1024 + 5);
  // The fixed seed gives the same bytes on every run. The state wraps modulo 2^32, and its top
  // eight bits are taken because the low bits of such a generator repeat after short periods.
  std::uint32_t state = 12345;
  for (auto& byte : bytes)
    byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  const std::span<const std::uint8_t> all(bytes);
  // The second parts are 3145732, 3145656 and 65537 bytes long, the last being 2^16 + 1.
  for (const std::size_t split : {std::size_t{1}, std::size_t{77}, bytes.size() - 65537}) {
    const auto second = all.subspan(split);
    EXPECT_EQ(platform::crc32Joined(platform::crc32(all.first(split)), platform::crc32(second),
                                    static_cast<std::int64_t>(second.size())),
              platform::crc32(all))
        << "split at " << split;
  }
}

}  // namespace
