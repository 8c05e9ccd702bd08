#include "platform/window/qt/display_refusal.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::window_backend {
namespace {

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

void refuseForNoDisplay(const char* programName) {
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
