// A program run for a test on Windows: CreateProcess with the arguments quoted, its outputs
// through pipes.

#include "tests/support/run_program.h"

#include <stdexcept>
#include <thread>

#include "platform/os/win32/wide_text.h"
#include "tests/support/win32/program_handles.h"

namespace testing_support {
namespace {

std::wstring wide(const std::string& text) {
  const auto converted = platform::win32::wide(text);
  if (!converted) throw std::invalid_argument("not UTF-8: " + text);
  return *converted;
}

std::wstring quoted(const std::wstring& argument) {
  std::wstring line = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    line += c;
    backslashes = 0;
  }
  line.append(2 * backslashes, L'\\');  // before the closing quote
  return line + L"\"";
}

// A pipe whose writing end the program inherits, and what comes out of it, read on a thread of
// its own so that neither output waits for the other.
class Collected {
 public:
  Collected() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read_, &write_, &inherit, 0)) throw std::runtime_error("no pipe");
    SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
  }
  ~Collected() {
    closeWritingEnd();
    if (reader_.joinable()) reader_.join();
    CloseHandle(read_);
  }
  Collected(const Collected&) = delete;
  Collected& operator=(const Collected&) = delete;

  HANDLE writingEnd() const { return write_; }
  // Once the program has its copy: the pipe ends when the program's end closes.
  void startReading() {
    closeWritingEnd();
    reader_ = std::thread([this] {
      char buffer[4096];
      DWORD count = 0;
      while (ReadFile(read_, buffer, sizeof buffer, &count, nullptr) && count > 0)
        text_.append(buffer, count);
    });
  }
  std::string text() {
    if (reader_.joinable()) reader_.join();
    return text_;
  }

 private:
  void closeWritingEnd() {
    if (write_) CloseHandle(write_);
    write_ = nullptr;
  }
  HANDLE read_ = nullptr, write_ = nullptr;
  std::thread reader_;
  std::string text_;
};

}  // namespace

std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line = quoted(wide(program));
  for (const auto& argument : arguments) line += L" " + quoted(wide(argument));
  return line;
}

ProgramResult runProgramWith(const std::string& program, const std::vector<std::string>& arguments,
                             HANDLE outputTo, HANDLE errorTo) {
  std::wstring line = commandLine(program, arguments);
  Collected out, err;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outputTo ? outputTo : out.writingEnd();
  startup.hStdError = errorTo ? errorTo : err.writingEnd();
  PROCESS_INFORMATION process{};
  // Without an application name the system looks for the program first in this program's
  // folder, as it does for a name typed at a prompt.
  // On a busy machine Wine now and then loses a new process before it runs any of the program,
  // and says so as ERROR_INTERNAL_ERROR: nothing ran, so it is started again, a few times.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  if (!started)
    throw std::runtime_error("cannot start " + program + ": error " +
                             std::to_string(GetLastError()));
  out.startReading();
  err.startReading();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return {static_cast<int>(status), out.text(), err.text()};
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<bool()>& inChild) {
  if (inChild) throw std::logic_error("a Windows program runs no code of its starter's");
  return runProgramWith(program, arguments, nullptr, nullptr);
}

ProgramResult runProgramWritingInto(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& path, bool append, Redirected stream) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Appending is the right to add data without the right to write over it.
  const DWORD access = (append ? FILE_APPEND_DATA : GENERIC_WRITE) | FILE_READ_ATTRIBUTES;
  const HANDLE file = CreateFileW(wide(path).c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  struct Closing {
    HANDLE handle;
    ~Closing() { CloseHandle(handle); }
  } closing{file};
  return stream == Redirected::Output ? runProgramWith(program, arguments, file, nullptr)
                                      : runProgramWith(program, arguments, nullptr, file);
}

std::string_view textLineEnd() { return "\r\n"; }

}  // namespace testing_support
