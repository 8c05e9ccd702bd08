#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Every byte of an existing file, read without locking out anyone; a failure raises EInOutError
// with the code ByteFile would report for it.
std::vector<std::uint8_t> readWholeFile(const std::string& fileName);

}  // namespace platform
