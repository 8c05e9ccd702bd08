// The tests' temporary folders, made under the system's temporary folder and removed afterwards.

#include "tests/support/temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("vellmark-test-" + std::to_string(seed()));
    // An existing folder of that name makes this return false, so another number is drawn; other
    // failures throw at once.
    if (std::filesystem::create_directory(candidate)) {
      path_ = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Removal needs write and search rights on the folder, which a test may have taken away. Errors
  // go into ignored because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path fromUtf8(const std::string& path) {
  // A path built from plain char would be read in the system's narrow encoding, on Windows a code
  // page; char8_t marks the text as UTF-8.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string toUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// In the system's own separators, as its dialogs take names.
std::string TempFolder::file(const std::string& name) const {
  return toUtf8((path_ / fromUtf8(name)).make_preferred());
}

std::string TempFolder::write(const std::string& name, const Bytes& bytes) const {
  const std::string path = file(name);
  std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

Bytes readAll(const std::string& path) {
  // Opening at the end lets tellg give the size, so the buffer is allocated once.
  std::ifstream in(fromUtf8(path), std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read sets the fail bit and throws; an empty file reads zero bytes and gives an empty
  // vector.
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

Bytes randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 engine(seed);
  // The standard does not allow this distribution over uint8_t, so ints are drawn and narrowed.
  // Its algorithm is left to the library, so another standard library may give other bytes for the
  // same seed.
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(engine));
  return bytes;
}

}  // namespace testing_support
