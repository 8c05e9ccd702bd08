// The command line read into a request, and the help it prints.

#include "cli/arguments.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "cli/quoting.h"
#include "cli/release_choice.h"
#include "platform/core/words.h"
#include "platform/os/file_name.h"

namespace cli {
namespace {

std::optional<Action> actionNamed(const std::string& word) {
  if (word == "info") return Action::Info;
  if (word == "show") return Action::Show;
  if (word == "set") return Action::Set;
  if (word == "patch") return Action::Patch;
  return std::nullopt;
}

// The releases' letters as a synopsis offers them: "U|E".
std::string letterChoice() {
  return platform::joinedWords(
      rom::kReleases, [](const rom::Release& release) { return release.letter; }, "|");
}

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

// The help's texts with the patch formats of the table in their places.
std::string withFormats(std::string text) {
  const std::pair<std::string, std::string> places[] = {
      {"{formats}", rom::patchFormatNames("|", "|")},
      {"{extensions}", rom::patchFormatExtensions(", ", " or ")},
      {"{piped}", std::string(rom::patchFormatOnStandardOutput().name)},
      {"{beside}", std::string(rom::patchFormatBesideRom().extension)},
  };
  for (const auto& [place, value] : places)
    for (auto at = text.find(place); at != std::string::npos; at = text.find(place, at))
      text.replace(at, place.size(), value);
  return text;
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

// Help on every system's way of asking for it: GNU's and Windows'.
bool asksForHelp(const std::string& word) {
  return word == "--help" || word == "-h" || word == "-?" || word == "/?";
}

struct CommandHelp {
  Action action;
  const char* name;
  const char* arguments;  // what follows the ROM and the region in its synopsis
  const char* description;
  const char* options;            // beside --region
  const char* regionUse = "use";  // what --region's table is for
};

// Each command's help: what follows its ROM in the synopsis, what it does, its options. Each
// line fits in 80 columns.
const CommandHelp kCommands[] = {
    {Action::Show, "show", " [--any-file] [--values]",
     "Shows the six level times of the ROM's table: without --region, of the release\n"
     "the ROM is, or the U table, said on standard error, when that is not known.",
     "  --any-file           show the table --region names, whatever the ROM is\n"
     "  --values             the six times on one line, as set takes them\n"},
    {Action::Set, "set", " [--any-file] T1 T2 T3 T4 T5 T6",
     "Writes the six times, 0 to 255 seconds, into the ROM's table in place. Refused:\n"
     "without --region, a ROM whose release is not known (see the man page); without\n"
     "--any-file, a --region that is not a clean dump's own, and a file neither a\n"
     "known dump nor of the game's layout (mapper 7, 128 KiB of program ROM).",
     "  --any-file           write into any file, lengthening a short one, at the\n"
     "                       table --region names, whatever the ROM is\n"},
    {Action::Patch, "patch",
     " [--any-file] T1 T2 T3 T4 T5 T6\n"
     "                          [-o PATCH] [--format {formats}] [--force]",
     "Writes the change as a patch and leaves the ROM untouched, in the format its\n"
     "name ends in ({extensions}) or --format names; on standard output {piped}\n"
     "unless --format names another; without -o, NAME{beside} beside the ROM\n"
     "NAME.nes, or NAME and the extension of --format's. It refuses what set\n"
     "refuses. A BPS patch names the whole file, header included, so it refuses a\n"
     "copy with another header; it reads the whole ROM, which must be a file. An\n"
     "IPS patch of the six bytes applies whatever the header.",
     "  --any-file           patch any file, as set --any-file writes it\n"
     "  -o, --output PATCH   the patch file to write, or - for standard output\n"
     "  --format {formats}     the patch's format, whatever its name\n"
     "  --force              replace the patch file if it exists\n"},
    {Action::Info, "info", "",
     "Tells what the ROM is: its size; its header (iNES, NES 2.0, an old iNES header\n"
     "with junk in bytes 7 to 15, or none); the mapper and the program and character\n"
     "ROM sizes; CRC-32, MD5 and SHA-1 of the file and, with a header, a trainer or\n"
     "bytes after the ROMs, of the ROMs alone; the release, for a known clean dump,\n"
     "and a header that does not describe it; and the six times at the release's\n"
     "table, or the one its times tell for another ROM.\n"
     "\n"
     "A BPS or IPS patch, known by its first bytes whatever its name, is told\n"
     "instead: for BPS its source and target sizes and CRC-32s, the release its\n"
     "source is, the six times it sets at that release's table and the bytes it\n"
     "changes elsewhere; for IPS its records and the six times at each release's\n"
     "table they write, headered or headerless. A broken patch is exit status 1.",
     "", "show"},
};

const CommandHelp* helpOf(Action action) {
  for (const CommandHelp& command : kCommands)
    if (command.action == action) return &command;
  return nullptr;
}

// The option's line of the help: the option, then what it does from the 24th column.
std::string regionOption(const char* use = CommandHelp{}.regionUse) {
  std::string option = "  --region " + letterChoice();
  option.resize(std::max<std::size_t>(option.size() + 1, 23), ' ');
  return option + "the release, " + releaseLetters() + ", whose table to " + use +
         "; else the ROM's\n";
}

}  // namespace

std::string patchBesideRom(const std::string& romFile, const rom::PatchFormat& format) {
  std::string name = platform::fileNameOf(romFile);
  // A name that only starts with a dot has no extension.
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return platform::folderOf(romFile) + name + std::string(format.extension);
}

std::string usage(std::optional<Action> command) {
  if (command == Action::Help)
    return "Usage: vellmark-cli help [COMMAND]\n"
           "\n"
           "Shows the usage of every command, or of the one named: info, show, set, patch,\n"
           "help.\n"
           "\n"
           "  -h, --help           show this help\n";
  const CommandHelp* one = command ? helpOf(*command) : nullptr;
  std::string text;
  for (const CommandHelp& each : kCommands) {
    if (one && &each != one) continue;
    text += std::string(text.empty() ? "Usage: " : "       ") + "vellmark-cli " + each.name +
            " ROM [--region " + letterChoice() + "]" + each.arguments + "\n";
  }
  if (one)
    return withFormats(text + "\n" + one->description + "\n\n" + regionOption(one->regionUse) +
                       one->options + "  -h, --help           show this help\n");
  return withFormats(
      text +
      "       vellmark-cli help [COMMAND]\n"
      "       vellmark-cli -h|--help | -V|--version\n"
      "\n"
      "Shows or sets the time limits of the six levels of Marble Madness in a ROM\n"
      "file, or writes the change as an IPS or BPS patch and leaves the ROM\n"
      "untouched. Times are seconds, 0 to 255. info tells what a ROM or a patch is.\n"
      "\n"
      "Without --region, each command uses the table of the ROM's release: that of a\n"
      "known clean dump, headered, headerless or behind a trainer; for any other ROM,\n"
      "that of the one release whose table holds only times the window could have\n"
      "left (multiples of 5 from 5 to 95). Where that tells nothing, show uses the U\n"
      "table and says so, and set and patch refuse. Without --any-file they refuse\n"
      "too a --region that is not a clean dump's own, and a file neither a known dump\n"
      "nor of the game's layout: one without an iNES header that is not 131072 bytes,\n"
      "or a header of another mapper or other ROM sizes. A headerless ROM (131072\n"
      "bytes, no header) has its table 16 bytes earlier.\n"
      "\n" +
      regionOption() +
      "  --any-file           (set, patch) write into a file not of the layout, or at\n"
      "                       --region's table whatever the ROM is; (show) show it\n"
      "  --values             (show) the six times on one line, as set takes them\n"
      "  -o, --output PATCH   (patch) the patch file to write; - for standard output;\n"
      "                       NAME{beside} beside the ROM by default, or with the\n"
      "                       extension of --format's\n"
      "  --format {formats}     (patch) the patch's format; by default the one its\n"
      "                       name ends in ({extensions}), {piped} on standard output\n"
      "  --force              (patch) replace the patch file if it exists\n"
      "  --                   end of options: every later word is a name or a time\n"
      "  -h, --help           show this help; COMMAND --help shows that command's\n"
      "  -V, --version        show the version\n"
      "\n"
      "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for bad\n"
      "usage or a file refused.\n"
      "\n"
      "Home page: <" VELLMARK_HOME_PAGE ">\n");
}

Request parseArguments(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.empty()) throw UsageError("no command given");
  const std::string& first = arguments.front();
  if (asksForHelp(first)) return request;
  if (first == "--version" || first == "-V") {
    request.action = Action::Version;
    return request;
  }
  if (first == "help") {
    if (arguments.size() > 2) throw UsageError("help takes one command at most");
    if (arguments.size() == 2) {
      const std::string& asked = arguments[1];
      const bool onHelp = asked == "help" || asksForHelp(asked);
      request.helpOn = onHelp ? std::optional(Action::Help) : actionNamed(asked);
      if (!request.helpOn)
        throw UsageError(quotedWord(arguments[1]) +
                         " is not a command: use info, show, set or patch");
    }
    return request;
  }
  const auto action = actionNamed(first);
  if (!action)
    throw UsageError(quotedWord(first) + " is not a command: use info, show, set or patch");
  request.action = *action;
  const bool writes = request.action == Action::Set || request.action == Action::Patch;

  std::vector<std::string> positional;
  bool regionGiven = false, patchGiven = false, formatGiven = false;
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
    if (isOption(word, "--region")) {
      once(regionGiven, "--region");
      request.release = releaseNamed(optionValue(arguments, i, "--region"));
    } else if ((writes || request.action == Action::Show) && word == "--any-file") {
      request.anyFile = true;
    } else if (request.action == Action::Show && word == "--values") {
      request.valuesOnly = true;
    } else if (request.action == Action::Patch && (word == "-o" || isOption(word, "--output"))) {
      once(patchGiven, "the patch file");
      request.patchFile = optionValue(arguments, i, word == "-o" ? "-o" : "--output");
      if (request.patchFile.empty()) throw UsageError("the patch file's name is empty");
    } else if (request.action == Action::Patch && isOption(word, "--format")) {
      once(formatGiven, "--format");
      request.format = formatNamed(optionValue(arguments, i, "--format"));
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

  const std::size_t timeCount = writes ? rom::kLevelCount : 0;
  if (positional.empty()) throw UsageError("no ROM file given");
  if (positional.size() != 1 + timeCount)
    throw UsageError(timeCount == 0 ? first + " takes only the ROM file"
                                    : "give the ROM file and exactly six times");
  request.romFile = positional[0];
  for (std::size_t level = 0; level < timeCount; ++level)
    request.times[level] = timeFrom(positional[1 + level]);
  if (request.action == Action::Patch && request.patchFile.empty())
    request.patchFile = patchBesideRom(
        request.romFile, request.format ? *request.format : rom::patchFormatBesideRom());
  return request;
}

}  // namespace cli
