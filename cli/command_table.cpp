// The commands' table: names, synopses, what each does and the options each takes.

#include "cli/command_table.h"

#include <algorithm>
#include <vector>

#include "cli/commands.h"
#include "platform/core/words.h"

namespace cli {
namespace {

// Holds the command line's grammar and help texts as constant arrays, and looks rows up in them.
// Each command row points to its own option list and to the function that carries the command out,
// so run in commands.cpp dispatches by finding the row of the request's action and calling through
// it. An option's spelling and general text stand once in the options' table; a command's list
// names the option by its enumerator and may reword it. The lookups scan from the front and hand
// out pointers, references or spans into these arrays, which last as long as the program and are
// never changed.
constexpr std::string_view kSixTimes = "T1 T2 T3 T4 T5 T6";

// The rows are filled by position, so a new field in OptionEntry belongs at its end with a
// default, as noun has. Each enumerator of Option has a row here, which optionEntry relies on. The
// braced words stay as they are in what the lookups return; whoever prints a text must fill them
// in first.
const OptionEntry kOptions[] = {
    {Option::Region, "--region", "", "{choice}",
     "the release, {letters}, whose table to use; else the ROM's"},
    {Option::AnyFile, "--any-file", "", "",
     "show, write or patch a file not of the layout, or at --region's table whatever the ROM is"},
    {Option::Values, "--values", "", "", "the six times on one line, as set takes them"},
    {Option::Json, "--json", "", "", "the report as JSON, one object per ROM or patch"},
    {Option::Output, "--output", "-o", "PATCH",
     "the patch file to write; - for standard output; NAME{beside} beside the ROM by default, or "
     "with the extension of --format's",
     "the patch file"},
    {Option::Format, "--format", "", "{formats}",
     "the patch's format; by default the one its name ends in ({extensions}), {piped} on "
     "standard output"},
    {Option::Layout, "--layout", "", "headered|headerless",
     "the layout of the dump the patch is for; by default the ROM's own"},
    {Option::Force, "--force", "", "", "replace the patch file if it exists"},
};

// An entry without words, as Values here, leaves its text empty, which stands for the wording in
// kOptions.
const CommandOption kShowOptions[] = {
    {Option::Region, "the release, {letters}, whose table to show; else the ROM's"},
    {Option::AnyFile, "show the table --region names, whatever the ROM is"},
    {Option::Values},
};

// Leaving an option out is what makes takes answer false for it: set has no Values, Json or Force.
const CommandOption kSetOptions[] = {
    {Option::Region},
    {Option::AnyFile,
     "write into any file, lengthening a short one, at the table --region names, whatever the "
     "ROM is"},
};

const CommandOption kPatchOptions[] = {
    {Option::Region},
    {Option::AnyFile, "patch any file, as set --any-file writes it"},
    {Option::Output, "the patch file to write, or - for standard output"},
    {Option::Format, "the patch's format, whatever its name"},
    {Option::Layout,
     "make the patch for the same dump headered (behind the plain iNES header) or headerless"},
    {Option::Force},
};

// AnyFile is not among these: infoOf only warns when --region contradicts the ROM, and reads the
// named table all the same, so there is nothing to override.
const CommandOption kInfoOptions[] = {
    {Option::Region, "the release, {letters}, whose table to show; else the ROM's"},
    {Option::Json, "as a JSON array, one object per ROM or patch read"},
};

// The order of the rows is also the order in which commandNames lists them. Version has no row,
// since run prints it without a lookup.
const Command kCommands[] = {
    {Action::Show, "show", true, "",
     "Shows the six level times of the ROM's table: without --region, of the release the ROM "
     "is, or the {first} table, said on standard error, when that is not known.",
     kShowOptions, show},
    {Action::Set, "set", true, kSixTimes,
     "Writes the six times, 0 to 255 seconds, into the ROM's table in place. Refused: without "
     "--region, a ROM that is no known clean dump, whatever its times suggest (see the man "
     "page); without --any-file, a "
     "--region that is not a clean dump's own, and a file neither a known dump nor of the "
     "game's layout (mapper 7, 128 KiB of program ROM). Once written, a clean dump is a clean "
     "dump no more: a later set or patch of it needs --region.",
     kSetOptions, set},
    {Action::Patch, "patch", true, kSixTimes,
     "Writes the change as a patch and leaves the ROM untouched, in the format its name ends in "
     "({extensions}) or --format names; on standard output {piped} unless --format names "
     "another; without -o, NAME{beside} beside the ROM NAME.nes, or NAME and the extension of "
     "--format's. It refuses what set refuses. A BPS patch names the whole file, header "
     "included, so it refuses a copy with another header; it reads the whole ROM, which must be "
     "a file. An IPS patch writes at its table's place in the layout it was made for, so it lands "
     "16 bytes off in the other; --layout makes either kind for the other layout of the dump.",
     kPatchOptions, patch},
    {Action::Info, "info", true, "[ROM]...",
     "Tells what the ROM is: its size; its header (iNES, NES 2.0, an old iNES header with junk "
     "in bytes 7 to 15, or none); the mapper and the program and character ROM sizes; from a "
     "NES 2.0 header, the character RAM and the timing, and a timing for the other release's "
     "console; CRC-32, "
     "MD5 and SHA-1 of the file and, with a header, a trainer or bytes after the ROMs, of the "
     "ROMs alone; the release, for a known clean dump, and a header that does not describe it; "
     "and the six times at the release's table, or at the one its times suggest for another ROM, "
     "said to be a suggestion. Of "
     "several ROMs, each in turn under its name; exit status 1 when any cannot be read.\n"
     "\n"
     "A BPS or IPS patch, known by its first bytes whatever its name, is told instead: for BPS "
     "its source and target sizes and CRC-32s, the release its source is and where it holds its "
     "program ROM, the six times it sets at that release's table and the bytes it changes "
     "elsewhere; for IPS its records and the six times at each release's table they write, "
     "headered, headerless or behind a trainer. A broken patch is "
     "exit status 1.",
     kInfoOptions, info,
     "0 when every file was told, 1 when any cannot be read or is a broken patch, 2 for bad "
     "usage or when any is refused."},
    {Action::Help,
     "help",
     false,
     "[COMMAND]",
     "Shows the usage of every command, or of the one named: {commands}.",
     {},
     help},
};

}  // namespace

std::span<const Command> commands() { return kCommands; }

std::span<const OptionEntry> options() { return kOptions; }

// The match is exact and case-sensitive: "set" finds its row, while "Set" or "se" gives null,
// which the caller must check for.
const Command* commandNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& command) { return command.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

// The action must have a row, as the result of the search is dereferenced unchecked.
// Action::Version has none, so run handles it before calling this.
const Command& commandOf(Action action) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [&](const Command& command) { return command.action == action; });
}

// Dereferences the search's result unchecked too, which holds while kOptions covers the whole
// enumeration: add the row together with a new enumerator.
const OptionEntry& optionEntry(Option option) {
  return *std::find_if(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionEntry& entry) { return entry.option == option; });
}

// Looks at the command's own list, so help, whose list is empty, gives false whatever the option.
bool takes(const Command& command, Option option) {
  return std::any_of(command.options.begin(), command.options.end(),
                     [&](const CommandOption& taken) { return taken.option == option; });
}

std::string commandNames(bool onRomOnly) {
  std::vector<std::string_view> names;
  // With onRomOnly true, help drops out, its onRom being false, and four names are left; with
  // false, all five rows pass.
  for (const Command& command : kCommands)
    if (command.onRom || !onRomOnly) names.push_back(command.name);
  return platform::joinedWords(
      names, [](std::string_view name) { return name; }, ", ", " or ");
}

}  // namespace cli
