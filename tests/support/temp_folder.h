#pragma once

// A temporary folder for one test, and reading and writing whole files in it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Names and paths are UTF-8, as the program has them.
  std::string file(const std::string& name) const;
  // Writes a file of the given bytes and returns its path.
  std::string write(const std::string& name, const Bytes& bytes) const;

 private:
  std::filesystem::path path_;
};

Bytes readAll(const std::string& path);
std::filesystem::path fromUtf8(const std::string& path);
std::string toUtf8(const std::filesystem::path& path);
// Reproducible bytes for a given seed.
Bytes randomBytes(std::size_t size, unsigned seed = 1);

}  // namespace testing_support
