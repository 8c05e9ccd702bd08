#pragma once

// A program run for a test, its exit status and both outputs collected.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out, err;
};

// Runs a program with the arguments and collects its exit status and both outputs. The child
// runs inChild, when given, just before it starts the program: to lower a limit, close a
// descriptor or drop privileges there. It returns false when it cannot.
// On Windows, where a new process runs none of its parent's code, inChild must be empty, and the
// status is the exit code as the system gives it.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<bool()>& inChild = {});

// The program's stream that runProgramWritingInto sends into a file.
enum class Redirected { Output, Error };

// Runs a program as runProgram does, its standard output, or its standard error, written into the
// existing file at `path`: from the file's start, or at its end when `append` is true, as a
// shell's `1<>` and `>>` (`2<>` and `2>>`) open it. Nothing of that stream is collected.
ProgramResult runProgramWritingInto(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& path, bool append,
                                    Redirected stream = Redirected::Output);

// What ends a line of text that a program prints on this system: "\r\n" on Windows, "\n"
// elsewhere.
std::string_view textLineEnd();

}  // namespace testing_support
