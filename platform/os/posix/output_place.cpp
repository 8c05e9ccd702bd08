// The folder a new file goes into and the name within it, the name's links followed one at a
// time.

#include "platform/os/posix/output_place.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <deque>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/syscalls.h"

namespace platform::posix {
namespace {

// As many links as Linux follows in one name.
constexpr int kMostLinks = 40;

#ifdef O_PATH
constexpr int kFolderOnly = O_PATH;
#elif defined(O_SEARCH)
constexpr int kFolderOnly = O_SEARCH;
#else
constexpr int kFolderOnly = O_RDONLY;
#endif

[[noreturn]] void fail(int error) { throw EInOutError(codeForErrno(error)); }

Descriptor openFolder(int at, const std::string& name) {
  const int fd = ::openat(at, name.c_str(), kFolderOnly | O_DIRECTORY | O_CLOEXEC);
  // A folder on the way that does not exist makes the whole name invalid.
  if (fd < 0) throw EInOutError(errno == ENOENT ? kInvalidFilename : codeForErrno(errno));
  return Descriptor(fd);
}

struct stat statOf(int folder) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) fail(errno);
  return info;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// As fs.protected_symlinks has it: in a sticky folder that everyone may write to, a link is
// followed only when it is the follower's own or the folder owner's.
bool planted(const struct stat& folder, const struct stat& link) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
         link.st_uid != folder.st_uid;
}

// Whether the folder is the process's own folder of descriptors, /dev/fd (/proc/self/fd).
bool isDescriptorFolder(const struct stat& folder) {
  struct stat known {};
  for (const char* name : {"/dev/fd", "/proc/self/fd"})
    if (::stat(name, &known) == 0 && sameFile(known, folder)) return true;
  return false;
}

// The links of /proc lead to what a process holds, not to a name: they are the kernel's to
// follow, and nothing is made there.
bool isProcessFolder(int folder) {
#ifdef __linux__
  struct statfs system {};
  return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
#else
  (void)folder;
  return false;
#endif
}

// Nothing is made or replaced among the system's devices: /dev itself, where it is a file system
// of its own, though not /dev/shm, another file system, beneath it.
bool isDevicesFolder(const struct stat& folder) {
  struct stat devices {
  }, root{};
  return ::stat("/dev", &devices) == 0 && ::stat("/", &root) == 0 &&
         devices.st_dev != root.st_dev && devices.st_dev == folder.st_dev;
}

std::deque<std::string> partsOf(const std::string& path) {
  std::deque<std::string> parts;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string linkText(int folder, const std::string& name) {
  char text[PATH_MAX];
  const auto length = ::readlinkat(folder, name.c_str(), text, sizeof text);
  if (length < 0) fail(errno);
  if (static_cast<std::size_t>(length) >= sizeof text) fail(ENAMETOOLONG);
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) syscalls::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) syscalls::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LastPart walkToLastPart(const std::string& fileName) {
  if (fileName.empty()) fail(ENOENT);
  LastPart place;
  place.folder = openFolder(AT_FDCWD, fileName.starts_with('/') ? "/" : ".");
  const auto ending = [&](const std::string& name) {
    place.name = name;
    place.folderInfo = statOf(place.folder.get());
    place.processFolder = isProcessFolder(place.folder.get());
    return std::move(place);
  };
  std::deque<std::string> parts = partsOf(fileName);
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    const bool last = parts.empty();
    if (last && (part.empty() || part == "." || part == "..")) {
      place.exists = true;
      return ending(part);
    }
    if (part.empty() || part == ".") continue;
    const struct stat folder = statOf(place.folder.get());
    const bool processFolder = isProcessFolder(place.folder.get());
    struct stat info {};
    if (part != ".." &&
        ::fstatat(place.folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) fail(errno);
      if (!last) throw EInOutError(kInvalidFilename);
      return ending(part);
    }
    if (part != ".." && S_ISLNK(info.st_mode)) {
      if (++links > kMostLinks) fail(ELOOP);
      if (planted(folder, info)) fail(EACCES);
      if (!processFolder) {
        const std::string target = linkText(place.folder.get(), part);
        if (target.starts_with('/')) place.folder = openFolder(AT_FDCWD, "/");
        const std::deque<std::string> followed = partsOf(target);
        place.throughLastLink = place.throughLastLink || last;
        parts.insert(parts.begin(), followed.begin(), followed.end());
        continue;
      }
    }
    if (!last) {
      place.folder = openFolder(place.folder.get(), part);
      continue;
    }
    place.exists = true;
    place.info = info;
    return ending(part);
  }
  return place;  // never reached: a name's parts end in a last one
}

OutputPlace findOutputPlace(const std::string& fileName) {
  LastPart last = walkToLastPart(fileName);
  OutputPlace place;
  const auto ending = [&](OutputKind kind) {
    place.kind = kind;
    place.folder = std::move(last.folder);
    place.name = last.name;
    return std::move(place);
  };
  const std::string& part = last.name;
  // A name that ends in a folder's own names leads to a folder.
  if (part.empty() || part == "." || part == "..") return ending(OutputKind::NotAFile);
  if (isDescriptorFolder(last.folderInfo) && part.size() < 10 &&
      part.find_first_not_of("0123456789") == std::string::npos &&
      ::fcntl(std::stoi(part), F_GETFD) != -1) {
    place.stream = std::stoi(part);
    return ending(OutputKind::NotAFile);
  }
  const bool refused = last.processFolder || isDevicesFolder(last.folderInfo);
  if (!last.exists) {
    if (refused) return ending(OutputKind::NotAFile);
    return ending(last.throughLastLink ? OutputKind::DanglingLink : OutputKind::Missing);
  }
  return ending(refused || !S_ISREG(last.info.st_mode) ? OutputKind::NotAFile
                                                       : OutputKind::RegularFile);
}

}  // namespace platform::posix
