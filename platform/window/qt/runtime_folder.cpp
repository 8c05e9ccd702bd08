// The user's runtime folder shown to Qt, so that it makes none of its own.

#include "platform/window/qt/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QString>

namespace platform::window_backend {
namespace {

// As the desktop's rules have it: a folder of the user's own that only the user may enter.
bool usable(const QByteArray& path) {
  struct stat info {};
  return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

QtMessageHandler passOn = nullptr;

void dropRuntimeFolderComplaints(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
  if (passOn) passOn(type, context, message);
}

}  // namespace

RuntimeFolderGuard::RuntimeFolderGuard() {
  if (usable(qgetenv("XDG_RUNTIME_DIR"))) return;
  const QByteArray systems =
      "/run/user/" + QByteArray::number(static_cast<qulonglong>(::geteuid()));
  if (usable(systems)) {
    qputenv("XDG_RUNTIME_DIR", systems);
    return;
  }
  // Qt's fallback goes under the temporary folder: /proc, where no folder can be made.
  redirected_ = true;
  hadTemporaryFolder_ = qEnvironmentVariableIsSet("TMPDIR");
  temporaryFolder_ = qgetenv("TMPDIR");
  qputenv("TMPDIR", "/proc");
  previousHandler_ = qInstallMessageHandler(dropRuntimeFolderComplaints);
  passOn = previousHandler_;
}

RuntimeFolderGuard::~RuntimeFolderGuard() {
  if (!redirected_) return;
  qInstallMessageHandler(previousHandler_);
  if (hadTemporaryFolder_)
    qputenv("TMPDIR", temporaryFolder_);
  else
    qunsetenv("TMPDIR");
}

}  // namespace platform::window_backend
