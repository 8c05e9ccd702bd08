#pragma once

// The commands as one table: each one's name, what it takes after its options, what it does and
// its options, read by the parser, the help, the dispatch and the docs test.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

enum class Action { Info, Show, Set, Patch, Help, Version };

struct Request;

enum class Option { Region, AnyFile, Values, Json, Output, Format, Layout, Force };

// One option: how it is written, the word for its value, and what it does in the whole help.
// Texts may hold {letters} ("U or E"), {choice} ("U|E"), {first} (the release shown when none is
// told), {formats} ("ips|bps"), {extensions} (".ips or .bps"), {piped} (the format standard
// output takes), {beside} (the extension of the patch written beside the ROM) and {commands}
// (every command's name), which the help fills in from the tables.
struct OptionEntry {
  Option option;
  std::string_view name;       // "--output"
  std::string_view shortName;  // "-o", or none
  std::string_view value;      // "PATCH"; none for an option that takes no value
  std::string_view what;       // in the whole help
  std::string_view noun = {};  // in "given twice", where the name would not do
};

// An option as one command takes it, and what it does there; none: the whole help's words.
struct CommandOption {
  Option option;
  std::string_view what = {};
};

// One command: its name, whether a ROM follows it, the words that follow its options in its
// synopsis, what it does (paragraphs a blank line apart, wrapped as printed), its options
// besides -h and --help, what runs it and its exit statuses.
struct Command {
  Action action;
  std::string_view name;
  bool onRom;
  std::string_view operands;
  std::string_view summary;
  std::span<const CommandOption> options;
  int (*run)(const Request& request, std::ostream& err);
  // Its exit statuses, where they are not every command's (see kExitStatus).
  std::string_view exitStatus = {};
};

// The exit statuses of show, set and patch, as their help gives them.
inline constexpr std::string_view kExitStatus =
    "0 on success, 1 when a file cannot be read or written, 2 for bad usage or a file refused.";

// Every command, in the order the help gives them; help among them.
std::span<const Command> commands();
// Every option, in the order the whole help gives them.
std::span<const OptionEntry> options();

const Command* commandNamed(std::string_view name);
const Command& commandOf(Action action);
const OptionEntry& optionEntry(Option option);
// Whether the command takes the option.
bool takes(const Command& command, Option option);

// The commands' names as a sentence lists them, or those of the commands that work on a ROM:
// "show, set, patch or info".
std::string commandNames(bool onRomOnly);

}  // namespace cli
