#pragma once

// Real failures of file operations, made the way this system makes them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace testing_support {

// Names of what is no file of bytes, made the system's way where it has to be made (a FIFO in
// the folder, say): devices and pipes, which would read as zeros or as nothing and keep nothing
// written to them.
std::vector<std::string> namesOfNoFile(const TempFolder& folder);

// While it lives, a write into the file at byte `stop` or after it fails, as it would on a full
// disk; writes before it go through. Only where the system can do this (see message()).
class WriteStop {
 public:
  WriteStop(const std::string& path, std::size_t stop);
  ~WriteStop();
  WriteStop(const WriteStop&) = delete;
  WriteStop& operator=(const WriteStop&) = delete;
  // The error box's text for the stopped write; none where writes cannot be stopped so.
  static std::optional<std::string> message();

 private:
  struct Hold;
  std::unique_ptr<Hold> hold_;
};

}  // namespace testing_support
