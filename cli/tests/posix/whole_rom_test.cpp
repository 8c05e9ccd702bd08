// A BPS patch reads the whole ROM: what vellmark-cli does when the ROM is no file, when it changes
// while it is read, and when memory runs out; and info reads a whole patch in little memory.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/patch_images.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::TempFolder;

const std::vector<std::string> kTimes{"60", "0", "255", "95", "100", "5"};

std::vector<std::string> bpsPatchArguments(const std::string& rom, const std::string& output) {
  std::vector<std::string> arguments{"patch", rom};
  arguments.insert(arguments.end(), kTimes.begin(), kTimes.end());
  arguments.insert(arguments.end(),
                   {"-o", output, "--format", "bps", "--any-file", "--region", "U"});
  return arguments;
}

// A character device of our own where mknod is allowed, else the system's.
std::string device(const TempFolder& folder, const char* name, unsigned minor) {
  const auto node = folder.file(name);
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return node;
  return std::string("/dev/") + name;
}

// A device never ends and a pipe tells no size: refused at once, before a byte is read, where
// reading would never end or run out of memory.
TEST(WholeRom, ARomThatIsNotAFileIsRefused) {
  TempFolder folder;
  const auto fifo = folder.file("fifo.nes");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto subfolder = folder.file("folder.nes");
  std::filesystem::create_directory(subfolder);
  for (const auto& rom : {device(folder, "zero", 5), device(folder, "full", 7), fifo, subfolder}) {
    for (const auto& output : {folder.file("p.bps"), std::string("-")}) {
      SCOPED_TRACE(rom + " -o " + output);
      const auto result = runProgram(VELLMARK_CLI, bpsPatchArguments(rom, output), [] {
        ::alarm(10);
        return true;
      });
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err,
                "vellmark-cli: " + rom + " is not a file; give a file name for the ROM\n");
      EXPECT_EQ(result.out, "");
      EXPECT_FALSE(std::filesystem::exists(folder.file("p.bps")));
    }
  }
}

#ifdef STRACE
// The ROM is changed by another program after its table is read and before the pass over it,
// which strace holds back: no patch, since its source CRC-32 would be of neither version.
TEST(WholeRom, ARomChangedWhileItIsReadGivesNoPatch) {
  const std::size_t size = 2 * 1024 * 1024;
  const struct {
    const char* what;
    std::int64_t at;  // where a byte is written; at the end, the ROM is lengthened
  } cases[] = {
      {"rewritten in place, outside its table", 100},
      {"lengthened", static_cast<std::int64_t>(size)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const Bytes original = randomBytes(size, 8);
    const auto rom = folder.write("rom.nes", original);
    const auto patchFile = folder.file("p.bps");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, rom.c_str(), IN_ACCESS), 0);
    std::thread changer([&] {
      alignas(inotify_event) char event[sizeof(inotify_event) + 256];
      if (::read(watch, event, sizeof event) <= 0) return;  // the table is being read
      // The six bytes of the table are read by then, and the clock's grain has passed.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const int fd = ::open(rom.c_str(), O_WRONLY | O_CLOEXEC);
      const std::uint8_t byte = c.at < static_cast<std::int64_t>(size) ? original[c.at] ^ 1 : 0;
      if (fd >= 0 && ::pwrite(fd, &byte, 1, c.at) != 1) ::perror("pwrite");
      ::close(fd);
    });
    // The first read after the table's six (and the one of the ROM's start that tells what it
    // is) is held back two seconds.
    const auto result =
        runProgram(STRACE,
                   {"-qq",
                    "-o",
                    "/dev/null",
                    "-P",
                    rom,
                    "-e",
                    "inject=read:delay_enter=2000000:when=8",
                    VELLMARK_CLI,
                    "patch",
                    rom,
                    "--any-file",
                    "--region",
                    "U",
                    "60",
                    "0",
                    "255",
                    "95",
                    "100",
                    "5",
                    "-o",
                    patchFile},
                   [] { return ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0; });
    changer.join();
    ::close(watch);
    EXPECT_NE(readAll(rom), original) << "the ROM was not changed meanwhile";
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: " + rom + ": the ROM changed while it was read\n");
    EXPECT_FALSE(std::filesystem::exists(patchFile));
  }
}
#endif

// A write through a shared memory map gives the file no new change time. Against another program
// that rewrites the ROM so, from one state to the other and back, every patch made applies to one
// of the two states, or none is made. A rewriter stopped by the scheduler inside a rewrite leaves
// the file in neither state for as long as it is stopped, which no reader can tell from a state:
// a patch of neither state is excused only where a rewrite took that long during its run.
TEST(WholeRom, ARomRewrittenThroughASharedMapGivesNoPatchOfNeitherState) {
  using Clock = std::chrono::steady_clock;
  TempFolder folder;
  const Bytes first = testing_support::romOfLayout(11);
  Bytes second = first;
  for (std::size_t at = 16; at < second.size(); at += 61) second[at] ^= 0x5A;
  const auto rom = folder.write("rom.nes", first);
  const int fd = ::open(rom.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  void* mapped = ::mmap(nullptr, first.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  std::atomic<bool> stop = false;
  std::mutex stoppedHeld;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> stopped;  // rewrites that paused
  std::atomic<std::uint64_t> rewrites = 0;  // counted once each is noted in `stopped`, if at all
  std::thread rewriter([&] {
    while (!stop) {
      for (const Bytes* state : {static_cast<const Bytes*>(&second), &first}) {
        const auto start = Clock::now();
        std::memcpy(mapped, state->data(), state->size());
        const auto end = Clock::now();
        if (end - start > std::chrono::microseconds(50)) {
          const std::lock_guard held(stoppedHeld);
          stopped.emplace_back(start, end);
        }
        ++rewrites;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  });
  int made = 0, refused = 0, excused = 0;
  for (int run = 0; run < 300; ++run) {
    const auto started = Clock::now();
    const auto result = runProgram(VELLMARK_CLI, bpsPatchArguments(rom, "-"));
    const auto ended = Clock::now();
    if (result.status != 0) {
      ++refused;
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "vellmark-cli: " + rom + ": the ROM changed while it was read\n");
      continue;
    }
    ++made;
    const Bytes patch(result.out.begin(), result.out.end());
    if (testing_support::applyBps(first, patch).target ||
        testing_support::applyBps(second, patch).target)
      continue;
    // The rewrite that gave that state may still be stopped, and so not noted yet: once the
    // count moves on, it has ended and been noted.
    for (const auto seen = rewrites.load(); rewrites == seen;) std::this_thread::yield();
    const std::lock_guard held(stoppedHeld);
    if (std::any_of(stopped.begin(), stopped.end(), [&](const auto& pause) {
          return pause.first < ended && pause.second > started;
        })) {
      ++excused;
      continue;
    }
    ADD_FAILURE() << "run " << run << ": a patch of neither state";
  }
  stop = true;
  rewriter.join();
  ::munmap(mapped, first.size());
  std::cout << made << " patches made (" << excused << " of a rewrite stopped inside), " << refused
            << " refused\n";
}

bool limitAddressSpace(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

constexpr rlim_t kAddressSpaceStep = 128 * 1024;

// The least address space the program starts in, to a step; 0 when none below 256 MiB.
rlim_t leastAddressSpace() {
  for (rlim_t least = 2 * 1024 * 1024; least < 256u * 1024 * 1024; least += kAddressSpaceStep)
    if (runProgram(VELLMARK_CLI, {"--version"}, [&] { return limitAddressSpace(least); }).status ==
        0)
      return least;
  return 0;
}

// Memory that runs out is said in one line, never with an abort. Address spaces are tried from
// the least the program starts in: a patch either succeeds or says so.
TEST(WholeRom, OutOfMemoryIsSaidInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
  TempFolder folder;
  const Bytes original = randomBytes(4 * 1024 * 1024, 10);
  const auto rom = folder.write("rom.nes", original);
  const rlim_t least = leastAddressSpace();
  ASSERT_GT(least, 0u) << "the program does not start under any limit";
  int outOfMemory = 0;
  for (rlim_t limit = least; limit < least + 4 * 1024 * 1024; limit += kAddressSpaceStep) {
    SCOPED_TRACE(std::to_string(limit / 1024) + " KiB");
    const auto result = runProgram(VELLMARK_CLI, bpsPatchArguments(rom, "-"),
                                   [&] { return limitAddressSpace(limit); });
    if (result.status == 0) {
      const Bytes patch(result.out.begin(), result.out.end());
      EXPECT_TRUE(testing_support::applyBps(original, patch).target);
      continue;
    }
    ++outOfMemory;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: out of memory\n");
    EXPECT_EQ(result.out, "");
  }
  EXPECT_GT(outOfMemory, 0) << "memory never ran out: the limits are too high to show anything";
}

// info takes each hash on a thread of its own where it can make one, and the rest itself: under
// an address space with room for none, some or all of the threads' stacks, the same report, or
// one line.
TEST(WholeRom, InfoGivesTheSameHashesWhateverThreadsItCanMake) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
  TempFolder folder;
  const auto rom = folder.write("rom.nes", randomBytes(3 * 1024 * 1024, 11));
  const auto unlimited = runProgram(VELLMARK_CLI, {"info", "--json", rom});
  ASSERT_EQ(unlimited.status, 0) << unlimited.err;
  int reported = 0;
  for (rlim_t limit = 8 * 1024 * 1024; limit <= 72 * 1024 * 1024; limit += 4 * 1024 * 1024) {
    SCOPED_TRACE(std::to_string(limit / 1024) + " KiB");
    const auto result =
        runProgram(VELLMARK_CLI, {"info", "--json", rom}, [&] { return limitAddressSpace(limit); });
    if (result.status != 0) {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "vellmark-cli: out of memory\n");
      continue;
    }
    ++reported;
    EXPECT_EQ(result.out, unlimited.out);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_GT(reported, 0);
}

// Patches that claim gigabytes and more are read in the memory the program starts in and a
// megabyte: their targets are never made.
TEST(WholeRom, InfoOnAPatchTakesLittleMemoryWhateverItClaims) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than these limits leave";
#endif
  using namespace testing_support;
  TempFolder folder;
  const rlim_t least = leastAddressSpace();
  ASSERT_GT(least, 0u) << "the program does not start under any limit";
  const std::uint64_t huge = std::uint64_t{1} << 62;
  const struct {
    const char* name;
    Bytes patch;
    int status;
  } cases[] = {
      {"run.bps",
       bpsPatchOf(0, huge,
                  joined(bpsAction(kTargetRead, 1, 0, {7}), bpsAction(kTargetCopy, huge - 1, 0))),
       0},
      {"claims.bps", bpsPatchOf(huge, huge, bpsAction(kTargetRead, huge, 0, {1})), 1},
      {"runs.ips", ipsPatchOf(joined(ipsRun(0, 0xFFFF, 1), ipsRun(0xFFFFFF, 0xFFFF, 2))), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = runProgram(VELLMARK_CLI, {"info", folder.write(c.name, c.patch)},
                                   [&] { return limitAddressSpace(least + 1024 * 1024); });
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.err.find("out of memory"), std::string::npos) << result.err;
  }
}

}  // namespace
