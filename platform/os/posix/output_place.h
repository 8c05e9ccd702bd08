#pragma once

// Where a new file's name leads: the folder it goes into, held open, and its name there.

#include <optional>
#include <string>
#include <utility>

#include "platform/os/new_file.h"

namespace platform::posix {

// A descriptor of the program's own, closed with it.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Where a name given for a new file finally leads: a folder, held open, and a name in it that is
// no link; or one of the process's own open descriptors. Each link on the way is read from the
// folder that holds it and followed from there, as the kernel follows it, but a link that
// another user planted in a sticky, world-writable folder (/tmp) is refused, whatever the
// machine's fs.protected_symlinks says, and so are more than 40 links. Nothing is made among
// the system's devices or in /proc.
struct OutputPlace {
  OutputKind kind = OutputKind::Missing;
  Descriptor folder;
  std::string name;
  std::optional<int> stream;  // the descriptor the name leads to: /dev/stderr, /dev/fd/5
};

// A failure to follow the name (a missing folder, a loop of links, a planted link) raises
// EInOutError.
OutputPlace findOutputPlace(const std::string& fileName);

}  // namespace platform::posix
