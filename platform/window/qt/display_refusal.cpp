// The one-line refusal when Qt can open no display.

#include "platform/window/qt/display_refusal.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace platform::window_backend {
namespace {

// What the environment asked for, read before the program sends Qt to the display that answered.
QByteArray displaysAsked() {
  QByteArray asked;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
    if (const QByteArray value = qgetenv(name); !value.isEmpty())
      asked += QByteArray(name) + " is " + value + ", ";
  const QByteArray display = qgetenv("DISPLAY");
  return asked + (display.isEmpty() ? QByteArray("DISPLAY is not set") : "DISPLAY is " + display);
}

QByteArray asked;

// Says in one line that no display could be opened, and exits 1.
[[noreturn]] void refuseForNoDisplay(const char* programName) {
  if (asked.isEmpty()) asked = displaysAsked();
  std::fprintf(stderr, "%s: no display could be opened (%s)\n",
               QFileInfo(QString::fromLocal8Bit(programName)).fileName().toLocal8Bit().constData(),
               asked.constData());
  std::fflush(stderr);
  // Qt may be part-way through starting: nothing of it is torn down.
  std::_Exit(1);
}

// How long a display that accepts the connection is given to answer: a stopped server, or a
// socket no one reads, would leave the program waiting for ever.
constexpr std::chrono::milliseconds kAnswerTime{4000};

bool xAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

// xcb_connect waits for the server's answer with no end: it waits on a thread of its own, left
// waiting where the answer does not come in time.
bool xReachable(std::chrono::milliseconds answerTime = kAnswerTime) {
  const auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> answered = answer->get_future();
  std::thread([answer] { answer->set_value(xAnswers()); }).detach();
  return answered.wait_for(answerTime) == std::future_status::ready && answered.get();
}

// A compositor answers wl_display.sync (object 1, request 0, size 12) for a new callback, object
// 2, with that callback's done event (object 2, event 0); a socket that is no compositor gives
// something else, or nothing.
bool compositorAnswers(int fd) {
  const std::uint32_t sync[] = {1, 12u << 16, 2};
  if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
    return false;
  std::uint32_t reply[2] = {};
  std::size_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  while (got < sizeof reply) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1)
      return false;
    const ssize_t count =
        ::recv(fd, reinterpret_cast<char*>(reply) + got, sizeof reply - got, MSG_DONTWAIT);
    if (count <= 0) return false;
    got += static_cast<std::size_t>(count);
  }
  return reply[0] == 2 && (reply[1] & 0xFFFF) == 0 && (reply[1] >> 16) == 12;
}

// Whether a compositor answers on the socket WAYLAND_DISPLAY names (wayland-0 by default): a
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
      fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      compositorAnswers(fd);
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

// Set once the toolkit has started, where X, the last display it may try, was left for the
// toolkit itself to reach: a server that never answers then keeps it waiting. Where it has not
// started in half the answer time, X is asked on a connection of its own for the other half, and
// the program refuses only if that gets no answer either: a toolkit slow to start on a busy
// machine is let be.
std::shared_ptr<std::promise<void>> toolkitStarted;

void refuseUnlessStartedInTime(const char* programName) {
  toolkitStarted = std::make_shared<std::promise<void>>();
  std::thread([started = toolkitStarted->get_future(), programName] {
    if (started.wait_for(kAnswerTime / 2) != std::future_status::ready &&
        !xReachable(kAnswerTime / 2))
      refuseForNoDisplay(programName);
  }).detach();
}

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
  asked = displaysAsked();
  bool passedOver = false;
  const QList<QByteArray> platforms = platformsTried();
  for (const QByteArray& platform : platforms) {
    const bool x = platform.startsWith("xcb"), wayland = platform.startsWith("wayland");
    if (!x && !wayland) return;
    // The last display needs no connection of its own first (which costs every start a second
    // one): where the toolkit cannot reach it, the held messages refuse; where it never answers,
    // the answer time does.
    if (x && &platform == &platforms.back()) {
      if (passedOver) qputenv("QT_QPA_PLATFORM", platform);
      refuseUnlessStartedInTime(programName);
      return;
    }
    if ((x && xReachable()) || (wayland && waylandReachable())) {
      // Qt would start on the first it was to try, and wait there, or end without a word: it is
      // sent to the one that answered.
      if (passedOver) qputenv("QT_QPA_PLATFORM", platform);
      return;
    }
    passedOver = true;
  }
  refuseForNoDisplay(programName);
}

ToolkitStartGuard::ToolkitStartGuard(const char* programName) {
  startingProgram = programName;
  previousHandler_ = qInstallMessageHandler(holdOrRefuse);
}

ToolkitStartGuard::~ToolkitStartGuard() {
  if (toolkitStarted) toolkitStarted->set_value();
  qInstallMessageHandler(previousHandler_);
  const QList<HeldMessage> messages = std::exchange(held, {});
  for (const HeldMessage& each : messages) {
    const QByteArray category = each.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(each.type, context, each.message);
  }
}

}  // namespace platform::window_backend
