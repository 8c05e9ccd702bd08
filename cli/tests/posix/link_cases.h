#pragma once

// What the POSIX cases of vellmark-cli share: a file put on one of the child's descriptors, and
// where a link may lie and whose it may be, with whether the program follows it.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace cli_posix {

// In the child, before the program starts: the file opened onto descriptor `fd`.
inline bool onto(const std::string& path, int flags, int fd) {
  const int opened = ::open(path.c_str(), flags, 0600);
  return opened >= 0 && ::dup2(opened, fd) == fd;
}

inline constexpr uid_t kNobody = 65534;

// As fs.protected_symlinks has it: in a sticky folder that everyone may write to, a link is
// followed only when it is the follower's (root's) own or the folder owner's.
struct LinkPlace {
  const char* what;
  mode_t folderMode;
  uid_t folderOwner, linkOwner;
  bool followed;
};
inline constexpr LinkPlace kLinkPlaces[] = {
    {"another user's link in a sticky folder", 01777, 0, kNobody, false},
    {"the follower's own link there", 01777, kNobody, 0, true},
    {"the folder owner's link there", 01777, kNobody, kNobody, true},
    {"another user's link in a folder that is not sticky", 0777, 0, kNobody, true},
    {"another user's link in a sticky folder only its owner writes", 01755, 0, kNobody, true},
};

// A chain of links in the folder, link0 to link1 and on, the last to `end`, or back to link0 to
// make a loop; returns the first one's name.
inline std::string chainOfLinks(const testing_support::TempFolder& folder, int links,
                                const std::string& end, bool loop) {
  for (int i = 0; i < links; ++i) {
    const std::string next =
        i + 1 == links ? (loop ? "link0" : end) : "link" + std::to_string(i + 1);
    std::filesystem::create_symlink(next, folder.file("link" + std::to_string(i)));
  }
  return folder.file("link0");
}

}  // namespace cli_posix
