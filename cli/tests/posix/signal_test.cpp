// vellmark-cli ended by a signal while it writes a patch. strace holds the patch's fsync back, so
// that the signal arrives while the temporary file exists.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/tests/folder_names.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

#ifdef STRACE
namespace {

using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

// Runs the program under strace with the patch's fsync delayed; the starter may ignore a signal,
// as nohup does.
pid_t startWithSlowFsync(const std::vector<std::string>& arguments, int ignored) {
  std::vector<std::string> words{
      STRACE, "-qq", "-o", "/dev/null", "-e", "inject=fsync:delay_enter=2s", VELLMARK_CLI};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  if (ignored != 0) std::signal(ignored, SIG_IGN);
  const rlimit noCore{0, 0};  // SIGQUIT would leave a core file
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // LeakSanitizer shuns ptrace
  ::execv(STRACE, argv.data());
  ::_exit(127);
}

// The process strace started: its one child.
pid_t traceeOf(pid_t strace) {
  const auto tid = std::to_string(strace);
  std::ifstream children("/proc/" + tid + "/task/" + tid + "/children");
  pid_t tracee = 0;
  children >> tracee;
  return tracee;
}

// The temporary file, named after the patch so that a user who finds one left knows what it was.
bool holdsTemporary(const TempFolder& folder) {
  for (const auto& name : namesIn(folder))
    if (name.starts_with(".out.ips.vellmark-") && name.ends_with(".tmp")) return true;
  return false;
}

// A signal whose default action ends the program, sent during the write, removes the temporary
// file, keeps what the name held and ends the program by that signal; a signal its starter
// ignored is ignored.
TEST(CliSignals, AnEndingSignalLeavesTheOldPatchAndNoTemporaryFile) {
  const Bytes old{'o', 'l', 'd'};
  const struct {
    int signal;
    bool existing;  // a patch is there and --force given
    int ignored = 0;
  } cases[] =
      {
          {SIGINT, true},    {SIGTERM, true},        {SIGHUP, true},   {SIGQUIT, true},
          {SIGPIPE, true},   {SIGUSR1, true},        {SIGUSR2, true},  {SIGALRM, true},
          {SIGVTALRM, true}, {SIGXCPU, true},        {SIGRTMIN, true}, {SIGTERM, false},
          {SIGQUIT, false},  {SIGHUP, true, SIGHUP},  // under nohup the patch is written
      };
  struct Run {
    TempFolder folder;
    pid_t strace = 0;
    bool signalled = false;
  };
  std::vector<Run> runs(std::size(cases));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    auto& run = runs[i];
    const auto rom = run.folder.write("rom.nes", testing_support::romOfLayout(4));
    std::vector<std::string> arguments{"patch", rom, "9", "9",  "9",
                                       "9",     "9", "9", "-o", run.folder.file("out.ips")};
    if (cases[i].existing) {
      run.folder.write("out.ips", old);
      arguments.push_back("--force");
    }
    run.strace = startWithSlowFsync(arguments, cases[i].ignored);
    ASSERT_GT(run.strace, 0);
  }
  // Each run is signalled once its temporary file is there; its fsync waits two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (std::size_t left = runs.size(); left > 0 && std::chrono::steady_clock::now() < deadline;) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      auto& run = runs[i];
      if (run.signalled || !holdsTemporary(run.folder)) continue;
      const pid_t tracee = traceeOf(run.strace);
      ASSERT_GT(tracee, 0);
      ASSERT_EQ(::kill(tracee, cases[i].signal), 0);
      run.signalled = true;
      --left;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& c = cases[i];
    const char* name = sigabbrev_np(c.signal);
    SCOPED_TRACE((name ? std::string(name) : std::to_string(c.signal)) +
                 (c.existing ? " over a patch" : "") + (c.ignored ? " ignored" : ""));
    int status = 0;
    ASSERT_EQ(::waitpid(runs[i].strace, &status, 0), runs[i].strace);
    EXPECT_TRUE(runs[i].signalled) << "no temporary file was seen";
    const auto& folder = runs[i].folder;
    if (c.ignored != 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(readAll(folder.file("out.ips")).size(), 5u + 5u + 6u + 3u);
      EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.ips", "rom.nes"}));
      continue;
    }
    // strace ends itself by the signal that ended the program it runs.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    if (c.existing) {
      EXPECT_EQ(readAll(folder.file("out.ips")), old);
      EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.ips", "rom.nes"}));
    } else {
      EXPECT_EQ(namesIn(folder), std::vector<std::string>{"rom.nes"});
    }
  }
}

}  // namespace
#endif
