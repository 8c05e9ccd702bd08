// CRC-32 (ISO-HDLC) without zlib, which is not built for WebAssembly here: the reflected
// polynomial 0xEDB88320, one table lookup a byte, as zlib's crc32_z gives it; two values joined
// as zlib's crc32_combine joins them, by multiplying modulo the polynomial.

#include "platform/os/crc32.h"

#include <array>

namespace platform {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> tableOfBytes() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t value = n;
    for (int bit = 0; bit < 8; ++bit) value = value & 1 ? kPolynomial ^ (value >> 1) : value >> 1;
    table[n] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = tableOfBytes();

// a times b modulo the polynomial, both reflected: the top bit is x^0. a is never 0 here.
constexpr std::uint32_t multiplied(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31;; bit >>= 1) {
    if (a & bit) {
      product ^= b;
      if ((a & (bit - 1)) == 0) return product;
    }
    b = b & 1 ? (b >> 1) ^ kPolynomial : b >> 1;
  }
}

// x to the power 2^k modulo the polynomial, for k from 0.
constexpr std::array<std::uint32_t, 64> powersOfX() {
  std::array<std::uint32_t, 64> powers{};
  powers[0] = 1u << 30;  // x itself
  for (std::size_t k = 1; k < powers.size(); ++k)
    powers[k] = multiplied(powers[k - 1], powers[k - 1]);
  return powers;
}

constexpr std::array<std::uint32_t, 64> kPowersOfX = powersOfX();

// x to the power 8 * count modulo the polynomial: what `count` zero bytes do to a CRC register.
std::uint32_t zeroBytes(std::int64_t count) {
  std::uint32_t power = 1u << 31;  // 1
  for (std::size_t k = 3; count > 0; count >>= 1, ++k)
    if (count & 1) power = multiplied(kPowersOfX[k], power);
  return power;
}

}  // namespace

void Crc32::update(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = ~value_;
  for (const std::uint8_t byte : bytes) value = kTable[(value ^ byte) & 0xFF] ^ (value >> 8);
  value_ = ~value;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  Crc32 crc;
  crc.update(bytes);
  return crc.value();
}

std::uint32_t crc32Joined(std::uint32_t first, std::uint32_t second, std::int64_t secondSize) {
  return multiplied(zeroBytes(secondSize), first) ^ second;
}

}  // namespace platform
