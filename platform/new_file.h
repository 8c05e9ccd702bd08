#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes a whole file. Without `replace` an existing file is left alone and false returned.
// A failure raises EInOutError and leaves no partly written file behind.
bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace);

// Whether two names lead to the same existing file.
bool isSameFile(const std::string& first, const std::string& second);

}  // namespace platform
