#include "cli/tests/win32/cli_process.h"

#include <filesystem>

#include "platform/os/win32/wide_text.h"

namespace cli_testing {
namespace {

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).replace_filename(name).wstring();
}

std::string drain(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0)
    text.append(buffer, count);
  return text;
}

}  // namespace

std::wstring commandLine(const std::vector<std::string>& arguments) {
  std::wstring line = L"\"" + besideThisProgram(L"vellmark-cli.exe") + L"\"";
  for (const auto& argument : arguments)
    line += L" \"" + platform::win32::wide(argument).value() + L"\"";
  return line;
}

Result cli(const std::vector<std::string>& arguments, HANDLE errorTo) {
  std::wstring line = commandLine(arguments);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errorTo ? errorTo : errWrite;
  PROCESS_INFORMATION process{};
  Result result;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    result.status = 9999;
    return result;
  }
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  result.out = drain(outRead);  // the outputs are small: each fits in its pipe
  result.err = drain(errRead);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &result.status);
  for (HANDLE handle : {process.hProcess, process.hThread, outRead, errRead}) CloseHandle(handle);
  return result;
}

}  // namespace cli_testing
