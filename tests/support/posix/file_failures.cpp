// On POSIX systems: devices and a FIFO as what is no file, and the file-size limit.

#include "tests/support/file_failures.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <stdexcept>

namespace testing_support {

std::vector<std::string> namesOfNoFile(const TempFolder& folder) {
  const std::string fifo = folder.file("fifo");
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("no FIFO at " + fifo);
  return {"/dev/null", "/dev/zero", fifo};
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
