// What a replacing file keeps of the file it replaces: owner, group, mode, ACL and extended
// attributes.

#include "platform/os/posix/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef VELLMARK_ACL
#include <acl/libacl.h>
#include <attr/libattr.h>
#endif

#include "platform/os/posix/output_place.h"

namespace platform::posix {

void keepAttributes(int folder, const std::string& replacedName, int newFile) {
  struct stat old {};
  if (::fstatat(folder, replacedName.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(old.st_mode))
    return;
  if (::fchown(newFile, old.st_uid, old.st_gid) != 0 &&
      ::fchown(newFile, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither may be given away: the new file stays the caller's.
  }
#ifdef VELLMARK_ACL
  // Read from the file itself; one that cannot be read keeps only its mode.
  const Descriptor replaced(
      ::openat(folder, replacedName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (replaced.get() >= 0 && perm_copy_fd(replacedName.c_str(), replaced.get(),
                                          replacedName.c_str(), newFile, nullptr) == 0) {
    attr_copy_fd(replacedName.c_str(), replaced.get(), replacedName.c_str(), newFile, nullptr,
                 nullptr);
    return;
  }
#endif
  ::fchmod(newFile, old.st_mode & 07777);
}

}  // namespace platform::posix
