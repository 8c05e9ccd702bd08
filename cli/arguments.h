#pragma once

// The command line as a request: the command, its ROM, release, times, patch and options.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "rom/patch_formats.h"
#include "rom/releases.h"
#include "rom/time_table.h"

namespace cli {

struct Request {
  Action action = Action::Help;
  std::string romFile;                    // the first of romFiles
  std::vector<std::string> romFiles;      // info's, each in turn; the other commands' one ROM
  const rom::Release* release = nullptr;  // --region's; none: the ROM's own
  rom::TimeTable times{};
  std::string patchFile;                     // "-" for standard output
  bool patchBeside = false;                  // the patch's name made beside the ROM's, no -o
  const rom::PatchFormat* format = nullptr;  // --format's; none: the patch file's name tells
  std::optional<bool> headerless;            // --layout's; none: the ROM's own layout
  bool force = false;
  bool valuesOnly = false;       // show the six times on one line
  bool anyFile = false;          // a file not of the game's layout, or --region against the dump
  bool json = false;             // info's report as JSON
  std::optional<Action> helpOn;  // help on one command, or on them all
};

// Bad usage; the message names what was wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the command line (without the program's name); raises UsageError.
Request parseArguments(const std::vector<std::string>& arguments);

// The patch written without -o: beside the ROM, named as the ROM without its extension.
std::string patchBesideRom(const std::string& romFile, const rom::PatchFormat& format);

}  // namespace cli
