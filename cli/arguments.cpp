// The command line read into a request, by the command table.

#include "cli/arguments.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "cli/quoting.h"
#include "cli/release_choice.h"
#include "platform/os/file_name.h"

namespace cli {
namespace {

// The release a letter names, in either case.
const rom::Release* releaseNamed(const std::string& letter) {
  const rom::Release* release = letter.size() == 1 ? rom::releaseLettered(letter[0]) : nullptr;
  if (!release) throw UsageError(quotedWord(letter) + " is not a region: use " + releaseLetters());
  return release;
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

const rom::PatchFormat* formatNamed(const std::string& name) {
  if (const rom::PatchFormat* format = rom::patchFormatNamed(name)) return format;
  throw UsageError(quotedWord(name) + " is not a patch format: use " +
                   rom::patchFormatNames(", ", " or "));
}

// --layout's value: whether the patch is for the headerless layout.
bool headerlessNamed(const std::string& name) {
  if (name == "headered" || name == "headerless") return name == "headerless";
  throw UsageError(quotedWord(name) + " is not a layout: use headered or headerless");
}

bool isNegativeNumber(const std::string& word) {
  return word.size() > 1 && word[0] == '-' &&
         std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Help on every system's way of asking for it: GNU's and Windows'.
bool asksForHelp(const std::string& word) {
  return word == "--help" || word == "-h" || word == "-?" || word == "/?";
}

const Command& commandFor(const std::string& word) {
  if (const Command* command = commandNamed(word)) return *command;
  throw UsageError(quotedWord(word) + " is not a command: use " + commandNames(true));
}

// The option of the command that the word is, and how it was written: alone, with its value
// after "=" (an option that takes one), or by its short name. Nothing when it is none of them.
struct Given {
  const OptionEntry* entry = nullptr;
  std::string written;
  std::optional<std::string> value;  // given after "="
};

Given optionOf(const Command& command, const std::string& word) {
  for (const CommandOption& taken : command.options) {
    const OptionEntry& entry = optionEntry(taken.option);
    if (word == entry.name || (!entry.shortName.empty() && word == entry.shortName))
      return {&entry, word, std::nullopt};
    if (!entry.value.empty() && word.starts_with(std::string(entry.name) + "="))
      return {&entry, std::string(entry.name), word.substr(entry.name.size() + 1)};
  }
  return {};
}

// The value of an option given as "--name value", "-o value" or "--name=value".
std::string valueOf(const Given& given, const std::vector<std::string>& arguments, std::size_t& i) {
  if (given.value) return *given.value;
  if (i + 1 >= arguments.size()) throw UsageError(given.written + " needs a value");
  return arguments[++i];
}

void take(Request& request, const Given& given, const std::string& value) {
  switch (given.entry->option) {
    case Option::Region:
      request.release = releaseNamed(value);
      break;
    case Option::AnyFile:
      request.anyFile = true;
      break;
    case Option::Values:
      request.valuesOnly = true;
      break;
    case Option::Json:
      request.json = true;
      break;
    case Option::Output:
      request.patchFile = value;
      if (request.patchFile.empty()) throw UsageError("the patch file's name is empty");
      break;
    case Option::Format:
      request.format = formatNamed(value);
      break;
    case Option::Layout:
      request.headerless = headerlessNamed(value);
      break;
    case Option::Force:
      request.force = true;
      break;
  }
}

Request helpRequest(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.size() > 2) throw UsageError("help takes one command at most");
  if (arguments.size() == 2) {
    const std::string& asked = arguments[1];
    request.helpOn = asksForHelp(asked) ? Action::Help : commandFor(asked).action;
  }
  return request;
}

}  // namespace

std::string patchBesideRom(const std::string& romFile, const rom::PatchFormat& format) {
  std::string name = platform::fileNameOf(platform::nameAsTaken(romFile));
  // A name that only starts with a dot has no extension.
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return platform::folderOf(romFile) + name + std::string(format.extension);
}

Request parseArguments(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.empty()) throw UsageError("no command given");
  const std::string& first = arguments.front();
  if (asksForHelp(first)) return request;
  if (first == "--version" || first == "-V") {
    if (arguments.size() > 1) throw UsageError(first + " takes nothing after it");
    request.action = Action::Version;
    return request;
  }
  const Command& command = commandFor(first);
  if (command.action == Action::Help) return helpRequest(arguments);
  request.action = command.action;
  const bool writes = request.action == Action::Set || request.action == Action::Patch;

  std::vector<std::string> positional;
  // Each option is given once: a second value would silently win, and a flag given twice is a
  // slip of the command line.
  std::map<Option, bool> given;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (optionsEnded || word == "--") {
      if (std::exchange(optionsEnded, true)) positional.push_back(word);
      continue;
    }
    if (asksForHelp(word)) {
      Request help;
      help.helpOn = request.action;
      return help;
    }
    if (const Given option = optionOf(command, word); option.entry) {
      const OptionEntry& entry = *option.entry;
      if (std::exchange(given[entry.option], true))
        throw UsageError((entry.noun.empty() ? std::string(entry.name) : std::string(entry.noun)) +
                         " given twice");
      take(request, option, entry.value.empty() ? "" : valueOf(option, arguments, i));
    } else if (isNegativeNumber(word)) {
      throw UsageError(quotedWord(word) + " is not a time from 0 to 255");
    } else if (word.size() > 1 && word[0] == '-') {  // "-" alone is a name
      throw UsageError("unknown option " + quotedWord(word));
    } else {
      positional.push_back(word);
    }
  }

  const std::size_t timeCount = writes ? rom::kLevelCount : 0;
  if (positional.empty()) throw UsageError("no ROM file given");
  if (request.action != Action::Info && positional.size() != 1 + timeCount)
    throw UsageError(timeCount == 0 ? first + " takes only the ROM file"
                                    : "give the ROM file and exactly six times");
  request.romFile = positional[0];
  // No system opens an empty name; it is a slip of the command line (an unset variable).
  if (request.romFile.empty()) throw UsageError("the ROM file's name is empty");
  request.romFiles.assign(positional.begin(), positional.end() - static_cast<long>(timeCount));
  for (std::size_t level = 0; level < timeCount; ++level)
    request.times[level] = timeFrom(positional[1 + level]);
  if (request.action == Action::Patch && request.patchFile.empty()) {
    request.patchFile = patchBesideRom(
        request.romFile, request.format ? *request.format : rom::patchFormatBesideRom());
    request.patchBeside = true;
  }
  return request;
}

}  // namespace cli
