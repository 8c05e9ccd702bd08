#pragma once

// vellmark-cli.exe started as a program by the Windows test programs beside it.

#include <windows.h>

#include <string>
#include <vector>

namespace cli_testing {

struct Result {
  DWORD status = 0;
  std::string out, err;
};

// The command line of vellmark-cli.exe beside this program, each argument quoted.
std::wstring commandLine(const std::vector<std::string>& arguments);

// Runs vellmark-cli.exe with the arguments and collects its exit status and both outputs, each
// through a pipe; `errorTo`, when given, is its standard error instead.
Result cli(const std::vector<std::string>& arguments, HANDLE errorTo = nullptr);

}  // namespace cli_testing
