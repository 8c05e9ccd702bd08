// On POSIX systems: a FIFO, which cannot be positioned, and the file-size limit.

#include "tests/support/file_failures.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace testing_support {

std::optional<Unpositionable> makeUnpositionable(const TempFolder& folder,
                                                 const std::string& name) {
  const std::string path = folder.file(name);
  if (::mkfifo(path.c_str(), 0600) != 0) return std::nullopt;
  return Unpositionable{path, "I/O error 29."};  // ESPIPE
}

// The limit is the process's own; the program ignores SIGXFSZ, so the write fails with EFBIG.
struct WriteStop::Hold {
  rlimit usual{};
};

WriteStop::WriteStop(const std::string&, std::size_t stop) : hold_(std::make_unique<Hold>()) {
  ::getrlimit(RLIMIT_FSIZE, &hold_->usual);
  const rlimit limit{static_cast<rlim_t>(stop), hold_->usual.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

WriteStop::~WriteStop() { ::setrlimit(RLIMIT_FSIZE, &hold_->usual); }

std::optional<std::string> WriteStop::message() { return "I/O error 27."; }  // EFBIG

}  // namespace testing_support
