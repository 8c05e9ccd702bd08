#pragma once

// Where a name leads, link by link: the folder that holds its last part, held open, and its name
// there; for a new file's name, what is there.

#include <sys/stat.h>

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
  // The descriptor, no longer closed with this.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Where a name finally leads: the folder that holds its last part, held open, and the part's name
// there, which is no link but in /proc, whose links are the kernel's to follow (/proc/self/fd/5).
// Each link on the way is read from the folder that holds it and followed from there, as the
// kernel follows it, but a link that another user planted in a sticky, world-writable folder
// (/tmp) is refused, whatever the machine's fs.protected_symlinks says, and so are more than 40
// links. A failure to follow the name (a missing folder on the way, a loop of links, a planted
// link) raises EInOutError.
struct LastPart {
  Descriptor folder;
  std::string name;  // "", "." or ".." where the name ends in a folder's own names
  bool exists = false;
  struct stat info {};           // the part's own, not followed; where it exists and has a name
  struct stat folderInfo {};     // the folder's
  bool processFolder = false;    // the folder is one of /proc's
  bool throughLastLink = false;  // the part is what a name's last part, a link, names
};
LastPart walkToLastPart(const std::string& fileName);

// Where a name given for a new file finally leads: a folder, held open, and a name in it that is
// no link; or one of the process's own open descriptors; its links followed as walkToLastPart
// follows them. Nothing is made among the system's devices or in /proc.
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
