#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "cli/quoting.h"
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
  throw UsageError(quotedWord(letter) + " is not a region: use U or E");
}

std::uint8_t timeFrom(const std::string& text) {
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  // Leading zeros, however many, count for nothing; past 255 the digits are read no further.
  int value = digits ? 0 : -1;
  for (std::size_t i = 0; digits && i < text.size() && value <= 255; ++i)
    value = value * 10 + (text[i] - '0');
  if (value < 0 || value > 255) throw UsageError(quotedWord(text) + " is not a time from 0 to 255");
  return static_cast<std::uint8_t>(value);
}

PatchFormat formatNamed(const std::string& name) {
  if (name == "ips") return PatchFormat::Ips;
  if (name == "bps") return PatchFormat::Bps;
  throw UsageError(quotedWord(name) + " is not a patch format: use ips or bps");
}

// A name ending in ".bps", in any case, asks for BPS; any other stays IPS.
PatchFormat formatForName(const std::string& fileName) {
  std::string end = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : "";
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == ".bps" ? PatchFormat::Bps : PatchFormat::Ips;
}

// An option that takes a value is given once: a second would silently win.
void once(bool& given, const std::string& what) {
  if (std::exchange(given, true)) throw UsageError(what + " given twice");
}

bool isNegativeNumber(const std::string& word) {
  return word.size() > 1 && word[0] == '-' &&
         std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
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

namespace {

struct CommandHelp {
  Action action;
  const char* synopsis;
  const char* description;
  const char* options;
};

// Each line fits in 80 columns.
const CommandHelp kCommands[] = {
    {Action::Show, "show ROM [--region U|E] [--values]",
     "Shows the six level times of the ROM's table.",
     "  --region U|E         the release the ROM holds: U (the default) or E\n"
     "  --values             the six times on one line, as set takes them\n"},
    {Action::Set, "set ROM [--region U|E] T1 T2 T3 T4 T5 T6",
     "Writes the six times, 0 to 255 seconds, into the ROM's table in place.",
     "  --region U|E         the release the ROM holds: U (the default) or E\n"},
    {Action::Patch,
     "patch ROM [--region U|E] T1 T2 T3 T4 T5 T6 -o PATCH\n"
     "                          [--format ips|bps] [--force]",
     "Writes the change as a patch and leaves the ROM untouched: BPS for a name\n"
     "ending in .bps (a BPS patch checks that it is applied to this very ROM), IPS\n"
     "otherwise.",
     "  --region U|E         the release the ROM holds: U (the default) or E\n"
     "  -o, --output PATCH   the patch file to write, or - for standard output\n"
     "  --format ips|bps     the patch's format, whatever its name\n"
     "  --force              replace the patch file if it exists\n"},
    {Action::Help, "help [COMMAND]",
     "Shows the usage of every command, or of the one named: show, set, patch, help.", ""},
};

const CommandHelp* helpOf(Action action) {
  for (const CommandHelp& command : kCommands)
    if (command.action == action) return &command;
  return nullptr;
}

}  // namespace

std::string usage(std::optional<Action> command) {
  const CommandHelp* one = command ? helpOf(*command) : nullptr;
  std::string text;
  for (const CommandHelp& each : kCommands) {
    if (one && &each != one) continue;
    text +=
        std::string(text.empty() ? "Usage: " : "       ") + "vellmark-cli " + each.synopsis + "\n";
  }
  if (one)
    return text + "\n" + one->description + "\n\n" + one->options +
           "  -h, --help           show this help\n";
  return text +
         "       vellmark-cli -h|--help | -V|--version\n"
         "\n"
         "Shows or sets the time limits of the six levels of Marble Madness in a ROM\n"
         "file, or writes the change as an IPS or BPS patch and leaves the ROM\n"
         "untouched. Times are seconds, 0 to 255.\n"
         "\n"
         "  --region U|E         the release the ROM holds: U (the default) or E\n"
         "  --values             (show) the six times on one line, as set takes them\n"
         "  -o, --output PATCH   (patch) the patch file to write; - for standard output\n"
         "  --format ips|bps     (patch) the patch's format; by default BPS for a name\n"
         "                       ending in .bps, IPS otherwise\n"
         "  --force              (patch) replace the patch file if it exists\n"
         "  --                   end of options: every later word is a name or a time\n"
         "  -h, --help           show this help; COMMAND --help shows that command's\n"
         "  -V, --version        show the version\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for bad\n"
         "usage.\n"
         "\n"
         "Home page: <" VELLMARK_HOME_PAGE ">\n";
}

Request parseArguments(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.empty()) throw UsageError("no command given");
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") return request;
  if (first == "--version" || first == "-V") {
    request.action = Action::Version;
    return request;
  }
  if (first == "help") {
    if (arguments.size() > 2) throw UsageError("help takes one command at most");
    if (arguments.size() == 2) {
      const std::string& asked = arguments[1];
      const bool onHelp = asked == "help" || asked == "--help" || asked == "-h";
      request.helpOn = onHelp ? std::optional(Action::Help) : actionNamed(asked);
      if (!request.helpOn)
        throw UsageError(quotedWord(arguments[1]) + " is not a command: use show, set or patch");
    }
    return request;
  }
  const auto action = actionNamed(first);
  if (!action) throw UsageError(quotedWord(first) + " is not a command: use show, set or patch");
  request.action = *action;
  request.region = std::string(rom::kRegionU);

  std::vector<std::string> positional;
  std::optional<PatchFormat> format;
  bool regionGiven = false, patchGiven = false, formatGiven = false;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (optionsEnded || word == "--") {
      if (std::exchange(optionsEnded, true)) positional.push_back(word);
      continue;
    }
    if (word == "--help" || word == "-h") {
      Request help;
      help.helpOn = request.action;
      return help;
    }
    if (isOption(word, "--region")) {
      once(regionGiven, "--region");
      request.region = regionNamed(optionValue(arguments, i, "--region"));
    } else if (request.action == Action::Show && word == "--values") {
      request.valuesOnly = true;
    } else if (request.action == Action::Patch && (word == "-o" || isOption(word, "--output"))) {
      once(patchGiven, "the patch file");
      request.patchFile = optionValue(arguments, i, word == "-o" ? "-o" : "--output");
      if (request.patchFile.empty()) throw UsageError("the patch file's name is empty");
    } else if (request.action == Action::Patch && isOption(word, "--format")) {
      once(formatGiven, "--format");
      format = formatNamed(optionValue(arguments, i, "--format"));
    } else if (request.action == Action::Patch && word == "--force") {
      request.force = true;
    } else if (isNegativeNumber(word)) {
      throw UsageError(quotedWord(word) + " is not a time from 0 to 255");
    } else if (word.size() > 1 && word[0] == '-') {  // "-" alone is a name
      throw UsageError("unknown option " + quotedWord(word));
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
    throw UsageError("patch needs -o PATCH.ips or -o PATCH.bps");
  request.format = format.value_or(formatForName(request.patchFile));
  return request;
}

}  // namespace cli
