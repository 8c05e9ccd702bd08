// What --help prints: each command's synopsis, what it does and its options, from the command
// table, with the releases and the patch formats filled in from theirs.

#include "cli/help.h"

#include <utility>
#include <vector>

#include "cli/help_layout.h"
#include "cli/release_choice.h"
#include "platform/core/words.h"
#include "rom/patch_formats.h"
#include "rom/releases.h"

namespace cli {
namespace {

// The text with the tables' facts in their places.
std::string filledIn(std::string_view text) {
  // A marker missing from this list stays in the text as written.
  const std::pair<std::string, std::string> places[] = {
      {"{letters}", releaseLetters()},
      {"{choice}",
       platform::joinedWords(
           rom::kReleases, [](const rom::Release& release) { return release.letter; }, "|")},
      {"{first}", std::string(1, rom::kReleases.front().letter)},
      {"{formats}", rom::patchFormatNames("|", "|")},
      {"{extensions}", rom::patchFormatExtensions(", ", " or ")},
      {"{piped}", std::string(rom::patchFormatOnStandardOutput().name)},
      {"{beside}", std::string(rom::patchFormatBesideRom().extension)},
      {"{commands}", commandNames(false)},
  };
  // The search goes on from the start of the value just put in, not from past it, so no value may
  // hold its own marker: the loop would not end. A value holding a marker listed further down gets
  // that one filled in too.
  std::string filled(text);
  for (const auto& [place, value] : places)
    for (auto at = filled.find(place); at != std::string::npos; at = filled.find(place, at))
      filled.replace(at, place.size(), value);
  return filled;
}

// The option as a synopsis offers it: by its short name where it has one, "-o PATCH".
std::string synopsisNames(const OptionEntry& entry) {
  std::string text(entry.shortName.empty() ? entry.name : entry.shortName);
  if (!entry.value.empty()) text.append(" ").append(entry.value);
  return text;
}

// A command's synopsis after `lead`, its later lines under the first word after its name.
std::string synopsis(const Command& command, std::string_view lead) {
  // An option, its value and its brackets make one word here, so wrapping cannot part "[-o" from
  // "PATCH]".
  std::vector<std::string> words{"vellmark-cli", std::string(command.name)};
  if (command.onRom) words.push_back("ROM");
  for (const CommandOption& taken : command.options)
    words.push_back(
        std::string("[").append(filledIn(synopsisNames(optionEntry(taken.option)))).append("]"));
  // Cuts the operands at spaces. From "A B" it takes "A", then finds no space, takes "B" and
  // empties the view, which ends the loop.
  for (std::string_view operand = command.operands; !operand.empty();) {
    const auto space = operand.find(' ');
    words.emplace_back(operand.substr(0, space));
    operand = space == std::string_view::npos ? "" : operand.substr(space + 1);
  }
  // 14 is the 12 characters of "vellmark-cli", the space after it and the space after the
  // command's name. With the lead "Usage: " (7) and the name "set" (3), later lines are indented
  // by 24, right under the word that follows "set ".
  return wrapped(words, lead, lead.size() + command.name.size() + 14);
}

// The commands that take an option, when not all that work on a ROM do: "(set, patch) ".
std::string takenBy(Option option) {
  std::vector<std::string_view> taking;
  std::size_t onRom = 0;
  for (const Command& command : commands()) {
    onRom += command.onRom;
    if (takes(command, option)) taking.push_back(command.name);
  }
  // Compares counts, not names, which is enough while the commands that take an option are among
  // those that work on a ROM. With four such commands, two takers are named in brackets and four
  // give nothing.
  if (taking.size() == onRom) return "";
  return std::string("(")
      .append(platform::joinedWords(
          taking, [](std::string_view name) { return name; }, ", "))
      .append(") ");
}

constexpr std::string_view kHelpOption = "-h, --help";

std::string commandUsage(const Command& command) {
  std::string text =
      synopsis(command, "Usage: ") + "\n" + wrapped(filledIn(command.summary)) + "\n";
  for (const CommandOption& taken : command.options) {
    const OptionEntry& entry = optionEntry(taken.option);
    // The command's own words for an option win over the option table's. Markers are filled in
    // first, because the layout has to measure the final text.
    text += optionLine(filledIn(optionNames(entry)),
                       filledIn(taken.what.empty() ? entry.what : taken.what));
  }
  text += optionLine(kHelpOption, "show this help");
  if (!command.onRom) return text;
  return text + "\n" +
         wrapped("Exit status: " +
                 std::string(command.exitStatus.empty() ? kExitStatus : command.exitStatus)) +
         "\n";
}

}  // namespace

// Any marker in the value is left as it stands: both usages pass the result through filledIn().
std::string optionNames(const OptionEntry& entry) {
  std::string text;
  if (!entry.shortName.empty()) text.append(entry.shortName).append(", ");
  text.append(entry.name);
  if (!entry.value.empty()) text.append(" ").append(entry.value);
  return text;
}

std::string usage(std::optional<Action> command) {
  if (command) return commandUsage(commandOf(*command));
  std::string text;
  // The text is empty for the first command alone, so that one gets "Usage: " and the others seven
  // spaces, the same width, which keeps the names in one column.
  for (const Command& each : commands())
    text += synopsis(each, text.empty() ? "Usage: " : "       ");
  text += "       vellmark-cli -h|--help | -V|--version\n\n";
  // Filled in before wrapping, as a marker and its value can differ in length.
  text += wrapped(filledIn(
      "Shows or sets the time limits of the six levels of Marble Madness in a ROM file, or "
      "writes the change as an IPS or BPS patch and leaves the ROM untouched. Times are "
      "seconds, 0 to 255. info tells what a ROM or a patch is.\n"
      "\n"
      "Without --region, each command uses the table of a known clean dump's release, "
      "headered, headerless or behind a trainer. Any other ROM is written by set and patch only "
      "at the table --region names: without it they refuse, and name the release whose table "
      "alone holds only times the window could have left (multiples of 5 from 5 to 95), if one "
      "does, which show and info read as a suggestion; where none does, show uses the {first} "
      "table and says so. Without --any-file set and patch refuse too a --region that is not a "
      "clean dump's own, and a file neither a known dump nor of the game's layout: one without "
      "an iNES header shorter than 131072 bytes, or a header sizing another cartridge's ROMs. "
      "Where the program ROM lies is read from the file and kept by every edit: a ROM without a "
      "header (131072 bytes or more) has its table 16 bytes earlier, a trainer only where the "
      "header flags one and the file holds it."));
  text += "\n";
  // Unlike one command's usage, this list gives the option table's own words, after the names of
  // the commands that take the option.
  for (const OptionEntry& entry : options())
    text += optionLine(filledIn(optionNames(entry)),
                       takenBy(entry.option).append(filledIn(entry.what)));
  text += optionLine("--", "end of options: every later word is a name or a time");
  text += optionLine(kHelpOption, "show this help; COMMAND --help shows that command's");
  text += optionLine("-V, --version", "show the version");
  // The home page macro has to be a string literal, since it is joined to the literals on either
  // side.
  return text + "\n" +
         wrapped(
             "Exit status: 0 on success, 1 when a file cannot be read or written or a patch "
             "given to info is broken, 2 for bad usage or a file refused.") +
         "\nHome page: <" VELLMARK_HOME_PAGE ">\n";
}

}  // namespace cli
