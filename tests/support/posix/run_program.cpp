// A program run for a test on POSIX: fork and exec, its outputs collected in temporary files.

#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testing_support {
namespace {

// Reads from the start whatever offset the child's writes left, as both processes share it, and
// closes the file, so each file can be read only once.
std::string contentsOf(std::FILE* file) {
  std::string text;
  std::rewind(file);
  // An int keeps a 0xFF byte apart from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<bool()>& inChild) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err) throw std::runtime_error("no temporary files");
  // These pointers borrow the caller's strings, which outlive the exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leaves by _exit, so it never flushes stdio buffers copied from the parent or runs
  // its exit handlers.
  if (pid == 0) {
    ::dup2(::fileno(out), STDOUT_FILENO);
    ::dup2(::fileno(err), STDERR_FILENO);
    // Runs after both dup2 calls, so it can redirect a stream again; a refusal shows as status
    // 126, a failed exec as 127.
    if (inChild && !inChild()) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(out), contentsOf(err)};
}

ProgramResult runProgramWritingInto(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& path, bool append, Redirected stream) {
  const int into = stream == Redirected::Output ? STDOUT_FILENO : STDERR_FILENO;
  return runProgram(program, arguments, [&] {
    // Without O_CREAT a missing file gives status 126; without O_TRUNC old bytes beyond those
    // written stay.
    const int file = ::open(path.c_str(), append ? O_WRONLY | O_APPEND : O_WRONLY);
    return file >= 0 && ::dup2(file, into) == into;
  });
}

std::string_view textLineEnd() { return "\n"; }

}  // namespace testing_support
