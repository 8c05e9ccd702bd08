// vellmark-cli.exe started with a command line quoted as Windows programs read it.

#include "cli/tests/win32/cli_process.h"

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/win32/program_handles.h"

namespace cli_testing {
namespace {

// Swaps the file name in the running test program's own full path, so the current folder doesn't
// matter: C:\out\tests.exe gives C:\out\vellmark-cli.exe.
std::string besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return testing_support::toUtf8(std::filesystem::path(path).replace_filename(name));
}

}  // namespace

// For callers that create the process themselves, as heldAtFlush does to debug it.
std::wstring commandLine(const std::vector<std::string>& arguments) {
  return testing_support::commandLine(besideThisProgram(L"vellmark-cli.exe"), arguments);
}

Result cli(const std::vector<std::string>& arguments, HANDLE errorTo) {
  const auto result = testing_support::runProgramWith(besideThisProgram(L"vellmark-cli.exe"),
                                                      arguments, nullptr, errorTo);
  // Braces refuse narrowing, hence the explicit cast; tests compare the status with unsigned
  // values such as 0u.
  return {static_cast<DWORD>(result.status), result.out, result.err};
}

}  // namespace cli_testing
