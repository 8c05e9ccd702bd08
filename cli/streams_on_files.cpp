// Standard output and standard error against the ROMs and the patch the command line names.

#include "cli/streams_on_files.h"

#include "cli/quoting.h"
#include "platform/os/new_file.h"

namespace cli {

std::optional<std::string> outputAmongFilesOf(const Request& request) {
  // A patch's name for standard output's file, or for another of the program's streams, is that
  // stream (see platform::streamNamed): the patch is what goes there.
  for (const std::string& romFile : request.romFiles) {
    if (!platform::streamIsAmong(platform::kStandardOutputStream, {romFile})) continue;
    if (request.action != Action::Info) return "the ROM itself";
    return shownName(romFile) + ", a file to report";
  }
  return std::nullopt;
}

bool errorAmongFilesOf(const Request& request) {
  std::vector<std::string> names = request.romFiles;
  // A patch written to standard error, as by the name /dev/stderr, would have the messages in it.
  if (request.action == Action::Patch && request.patchFile != "-")
    names.push_back(request.patchFile);
  return platform::streamIsAmong(platform::kStandardErrorStream, names);
}

bool errorAmongWords(const std::vector<std::string>& arguments) {
  std::vector<std::string> names = arguments;
  for (const std::string& word : arguments)
    if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos)
      names.push_back(word.substr(equals + 1));
  return platform::streamIsAmong(platform::kStandardErrorStream, names);
}

}  // namespace cli
