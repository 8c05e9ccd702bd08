// The program started where it cannot show its window: one line, exit status 1, no core dump.

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using Environment = std::vector<std::pair<const char*, std::string>>;

// The program started with only these of the display's variables, refusing in the line given.
void expectRefusal(const Environment& environment, const std::string& said) {
  SCOPED_TRACE(said);
  const auto result = testing_support::runProgram(VELLMARK_WINDOW, {}, [&] {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    for (const auto& [name, value] : environment)
      if (::setenv(name, value.c_str(), 1) != 0) return false;
    return true;
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, said);
  EXPECT_EQ(result.out, "");
}

// Where X cannot be reached, and where the platform Qt is sent to cannot start (a Wayland
// display that leads nowhere, a platform that does not exist), which Qt would end with its many
// lines and an abort.
TEST(Start, WithoutADisplayTheProgramSaysSoInOneLine) {
  const struct {
    Environment environment;
    const char* said;
  } cases[] = {
      {{}, "vellmark: no display could be opened (DISPLAY is not set)\n"},
      {{{"DISPLAY", ":59"}}, "vellmark: no display could be opened (DISPLAY is :59)\n"},
      {{{"WAYLAND_DISPLAY", "vellmark-nowhere"}},
       "vellmark: no display could be opened (WAYLAND_DISPLAY is vellmark-nowhere, DISPLAY is not "
       "set)\n"},
      {{{"QT_QPA_PLATFORM", "vellmark-none"}},
       "vellmark: no display could be opened (QT_QPA_PLATFORM is vellmark-none, DISPLAY is not "
       "set)\n"},
      {{{"QT_QPA_PLATFORM", "vellmark-none"}, {"DISPLAY", ":59"}},
       "vellmark: no display could be opened (QT_QPA_PLATFORM is vellmark-none, DISPLAY is :59)\n"},
  };
  for (const auto& c : cases) expectRefusal(c.environment, c.said);
}

// A socket that takes connections and never answers, as a stopped server's does: a name in the
// file system, or an abstract one (the first byte 0). Closed with the test.
class SilentSocket {
 public:
  explicit SilentSocket(const std::string& name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                 ::listen(fd_, 8) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// A display that takes the connection and never answers (a stopped X server, a socket no one
// reads) is given a few seconds, then refused in the same line.
TEST(Start, ADisplayThatNeverAnswersIsRefusedInOneLine) {
  testing_support::TempFolder folder;
  const std::string wayland = folder.file("silent-wayland");
  const SilentSocket silentWayland(wayland);
  ASSERT_TRUE(silentWayland.listening());
  // X's abstract socket for a display number no server here has.
  int display = 7100;
  std::unique_ptr<SilentSocket> silentX;
  for (; display < 7200; ++display) {
    silentX = std::make_unique<SilentSocket>(std::string(1, '\0') + "/tmp/.X11-unix/X" +
                                             std::to_string(display));
    if (silentX->listening()) break;
  }
  ASSERT_TRUE(silentX->listening());
  const std::string x = ":" + std::to_string(display);
  const struct {
    Environment environment;
    std::string said;
  } cases[] = {
      {{{"DISPLAY", x}}, "vellmark: no display could be opened (DISPLAY is " + x + ")\n"},
      {{{"WAYLAND_DISPLAY", wayland}},
       "vellmark: no display could be opened (WAYLAND_DISPLAY is " + wayland +
           ", DISPLAY is not set)\n"},
      {{{"WAYLAND_DISPLAY", wayland}, {"DISPLAY", x}},
       "vellmark: no display could be opened (WAYLAND_DISPLAY is " + wayland + ", DISPLAY is " + x +
           ")\n"},
  };
  for (const auto& c : cases) expectRefusal(c.environment, c.said);
}

// Under an open-file limit too low for the window, the program says so before the toolkit starts,
// which would abort or show a window that cannot open a ROM.
TEST(Start, UnderTooLowAnOpenFileLimitTheProgramSaysSoInOneLine) {
  for (const rlim_t limit : {12, 20}) {
    SCOPED_TRACE("open-file limit " + std::to_string(limit));
    const auto result = testing_support::runProgram(VELLMARK_WINDOW, {}, [&] {
      const rlimit lowered{limit, limit};
      return ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        "vellmark: too few file descriptors for the window (24 must be free; see ulimit -n)\n");
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
