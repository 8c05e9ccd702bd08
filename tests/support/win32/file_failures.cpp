// On Windows: the names the system keeps for devices, in a folder and under a name of their own
// (nul.txt is NUL), as what is no file. A named pipe would be one too, but the Open dialog does
// not give back a name under \\.\pipe\ as typed. Windows itself cannot stop a write at a byte,
// and Wine does not hold writes to another handle's byte-range lock; but under Wine, where the
// tests run, the process is a Linux process, whose file-size limit stops its writes as on Linux.
// The limit is set by the kernel's own calls, made directly, with its signal ignored meanwhile.

#include "tests/support/file_failures.h"

#include <windows.h>

#include <cstdint>

namespace testing_support {

std::vector<std::string> namesOfNoFile(const TempFolder& folder) {
  return {folder.file("nul.txt"), folder.file("COM1"), "CON"};
}

namespace {

bool underWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

#if defined(__x86_64__)
constexpr bool kCanStop = true;

// A Linux system call on x86-64, made from the program's own code.
std::int64_t linuxCall(std::int64_t number, std::int64_t a, std::int64_t b, std::int64_t c,
                       std::int64_t d) {
  std::int64_t result;
  register std::int64_t fourth asm("r10") = d;
  asm volatile("syscall"
               : "=a"(result)
               : "a"(number), "D"(a), "S"(b), "d"(c), "r"(fourth)
               : "rcx", "r11", "memory");
  return result;
}
#else
constexpr bool kCanStop = false;
std::int64_t linuxCall(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
  return -1;
}
#endif

// Linux's numbers on x86-64, and its structures as the kernel takes them.
constexpr std::int64_t kRtSigaction = 13;
constexpr std::int64_t kPrlimit64 = 302;
constexpr std::int64_t kSigxfsz = 25;
constexpr std::int64_t kRlimitFsize = 1;
constexpr std::uint64_t kSigIgn = 1;
struct KernelSigaction {
  std::uint64_t handler = 0, flags = 0, restorer = 0, mask = 0;
};
struct KernelRlimit {
  std::uint64_t current = 0, maximum = 0;
};

std::int64_t address(const void* p) { return static_cast<std::int64_t>(std::uintptr_t(p)); }

}  // namespace

struct WriteStop::Hold {
  KernelRlimit usual;
  KernelSigaction usualSignal;
};

WriteStop::WriteStop(const std::string&, std::size_t stop) : hold_(std::make_unique<Hold>()) {
  if (!message()) return;
  const KernelSigaction ignore{kSigIgn, 0, 0, 0};
  linuxCall(kRtSigaction, kSigxfsz, address(&ignore), address(&hold_->usualSignal), 8);
  linuxCall(kPrlimit64, 0, kRlimitFsize, 0, address(&hold_->usual));
  const KernelRlimit limit{stop, hold_->usual.maximum};
  linuxCall(kPrlimit64, 0, kRlimitFsize, address(&limit), 0);
}

WriteStop::~WriteStop() {
  if (!message()) return;
  linuxCall(kPrlimit64, 0, kRlimitFsize, address(&hold_->usual), 0);
  linuxCall(kRtSigaction, kSigxfsz, address(&hold_->usualSignal), 0, 8);
}

// Wine reports Linux's EFBIG as a device's general failure.
std::optional<std::string> WriteStop::message() {
  if (kCanStop && underWine()) return "I/O error 31.";
  return std::nullopt;
}

}  // namespace testing_support
