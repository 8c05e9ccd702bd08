// The one-line refusal when Qt can open no display.

#include "platform/window/qt/display_refusal.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::window_backend {
namespace {

// Says in one line that no display could be opened, and exits 1.
[[noreturn]] void refuseForNoDisplay(const char* programName) {
  QByteArray asked;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
    if (const QByteArray value = qgetenv(name); !value.isEmpty())
      asked += QByteArray(name) + " is " + value + ", ";
  const QByteArray display = qgetenv("DISPLAY");
  asked += display.isEmpty() ? QByteArray("DISPLAY is not set") : "DISPLAY is " + display;
  std::fprintf(stderr, "%s: no display could be opened (%s)\n",
               QFileInfo(QString::fromLocal8Bit(programName)).fileName().toLocal8Bit().constData(),
               asked.constData());
  std::fflush(stderr);
  // Qt may be part-way through starting: nothing of it is torn down.
  std::_Exit(1);
}

bool xReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// Whether a compositor listens on the socket WAYLAND_DISPLAY names (wayland-0 by default): a
// path, or a name in the user's runtime folder.
bool waylandReachable() {
  QByteArray socketPath = qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0").toLocal8Bit();
  if (!socketPath.startsWith('/')) {
    QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) folder = "/run/user/" + QByteArray::number(::geteuid());
    socketPath = folder + '/' + socketPath;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(socketPath.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.constData(),
              static_cast<std::size_t>(socketPath.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool reached =
      fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return reached;
}

// The platforms Qt tries in turn: those QT_QPA_PLATFORM lists, else Wayland where the session is
// Wayland's, then X.
QList<QByteArray> platformsTried() {
  const QByteArray named = qgetenv("QT_QPA_PLATFORM");
  if (!named.isEmpty()) return named.split(';');
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
    return {"wayland", "xcb"};
  return {"xcb"};
}

struct HeldMessage {
  QtMsgType type;
  QString category, message;
};

const char* startingProgram = nullptr;
QList<HeldMessage> held;

void holdOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) return held.append({type, QString::fromUtf8(context.category), message});
  if (message.contains(QLatin1String("platform plugin"))) refuseForNoDisplay(startingProgram);
  // Any other fatal message is Qt's to print, after what led to it.
  for (const HeldMessage& each : held)
    std::fprintf(stderr, "%s\n", each.message.toLocal8Bit().constData());
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

void refuseWithoutADisplay(const char* programName) {
  for (const QByteArray& platform : platformsTried()) {
    if (platform.startsWith("xcb") && xReachable()) return;
    if (platform.startsWith("wayland") && waylandReachable()) return;
    if (!platform.startsWith("xcb") && !platform.startsWith("wayland")) return;
  }
  refuseForNoDisplay(programName);
}

ToolkitStartGuard::ToolkitStartGuard(const char* programName) {
  startingProgram = programName;
  previousHandler_ = qInstallMessageHandler(holdOrRefuse);
}

ToolkitStartGuard::~ToolkitStartGuard() {
  qInstallMessageHandler(previousHandler_);
  const QList<HeldMessage> messages = std::exchange(held, {});
  for (const HeldMessage& each : messages) {
    const QByteArray category = each.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(each.type, context, each.message);
  }
}

}  // namespace platform::window_backend
