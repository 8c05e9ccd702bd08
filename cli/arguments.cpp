#include "cli/arguments.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "rom/region.h"

namespace cli {
namespace {

std::optional<Action> actionNamed(const std::string& word) {
  if (word == "show") return Action::Show;
  if (word == "set") return Action::Set;
  if (word == "patch") return Action::Patch;
  return std::nullopt;
}

std::string regionNamed(const std::string& letter) {
  if (letter == "U") return std::string(rom::kRegionU);
  if (letter == "E") return std::string(rom::kRegionE);
  throw UsageError("'" + letter + "' is not a region: use U or E");
}

std::uint8_t timeFrom(const std::string& text) {
  const bool digits =
      !text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int value = digits ? std::stoi(text) : -1;
  if (value < 0 || value > 255) throw UsageError("'" + text + "' is not a time from 0 to 255");
  return static_cast<std::uint8_t>(value);
}

// Whether a word is the option, given alone or as "--name=value".
bool isOption(const std::string& word, const std::string& name) {
  return word == name || (name.starts_with("--") && word.starts_with(name + "="));
}

// The value of an option given as "--name value" or "--name=value".
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                        const std::string& name) {
  const std::string& word = arguments[i];
  if (word.size() > name.size()) return word.substr(name.size() + 1);
  if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
  return arguments[++i];
}

}  // namespace

const char* const kUsage =
    "Usage: vellmark-cli show ROM [--region U|E] [--values]\n"
    "       vellmark-cli set ROM [--region U|E] T1 T2 T3 T4 T5 T6\n"
    "       vellmark-cli patch ROM [--region U|E] T1 T2 T3 T4 T5 T6 -o PATCH.ips [--force]\n"
    "       vellmark-cli --help | --version\n"
    "\n"
    "Shows or sets the time limits of the six levels of Marble Madness in a ROM file, or writes\n"
    "the change as an IPS patch and leaves the ROM untouched. Times are seconds, 0 to 255.\n"
    "\n"
    "  --region U|E   the release the ROM holds: U (the default) or E\n"
    "  --values       show the six times on one line, as set takes them\n"
    "  -o, --output   the patch file to write, or - for standard output\n"
    "  --force        replace the patch file if it exists\n"
    "  --             end of options: every later word is a file name or a time\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for bad usage.\n";

Request parseArguments(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.empty()) throw UsageError("no command given");
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") return request;
  if (first == "--version") {
    request.action = Action::Version;
    return request;
  }
  const auto action = actionNamed(first);
  if (!action) throw UsageError("'" + first + "' is not a command: use show, set or patch");
  request.action = *action;
  request.region = std::string(rom::kRegionU);

  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (optionsEnded || word == "--") {
      if (std::exchange(optionsEnded, true)) positional.push_back(word);
      continue;
    }
    if (word == "--help" || word == "-h") return Request{};
    if (isOption(word, "--region")) {
      request.region = regionNamed(optionValue(arguments, i, "--region"));
    } else if (request.action == Action::Show && word == "--values") {
      request.valuesOnly = true;
    } else if (request.action == Action::Patch && (word == "-o" || isOption(word, "--output"))) {
      request.patchFile = optionValue(arguments, i, word == "-o" ? "-o" : "--output");
    } else if (request.action == Action::Patch && word == "--force") {
      request.force = true;
    } else if (word.size() > 1 && word[0] == '-') {  // "-" alone is a name
      throw UsageError("unknown option '" + word + "'");
    } else {
      positional.push_back(word);
    }
  }

  const std::size_t timeCount = request.action == Action::Show ? 0 : rom::kLevelCount;
  if (positional.empty()) throw UsageError("no ROM file given");
  if (positional.size() != 1 + timeCount)
    throw UsageError(timeCount == 0 ? "show takes only the ROM file"
                                    : "give the ROM file and exactly six times");
  request.romFile = positional[0];
  for (std::size_t level = 0; level < timeCount; ++level)
    request.times[level] = timeFrom(positional[1 + level]);
  if (request.action == Action::Patch && request.patchFile.empty())
    throw UsageError("patch needs -o PATCH.ips");
  return request;
}

}  // namespace cli
