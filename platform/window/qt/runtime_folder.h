#pragma once

// The user's runtime folder shown to Qt, so that it makes none of its own.

#include <QByteArray>
#include <QtGlobal>

namespace platform::window_backend {

// While it lives, Qt finds the user's runtime folder without making one. Qt looks into that
// folder as it starts, and where XDG_RUNTIME_DIR names no usable folder it makes
// $TMPDIR/runtime-$USER, which would be left behind: a write the program has no business making.
// The system's own folder for the user (/run/user/UID) is named where it exists; otherwise Qt
// looks where nothing can be made, and its complaint about that is not the user's concern.
class RuntimeFolderGuard {
 public:
  RuntimeFolderGuard();
  ~RuntimeFolderGuard();
  RuntimeFolderGuard(const RuntimeFolderGuard&) = delete;
  RuntimeFolderGuard& operator=(const RuntimeFolderGuard&) = delete;

 private:
  bool redirected_ = false;
  bool hadTemporaryFolder_ = false;
  QByteArray temporaryFolder_;
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace platform::window_backend
