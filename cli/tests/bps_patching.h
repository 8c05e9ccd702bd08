#pragma once

// vellmark-cli's BPS patch of each ROM of the shared BPS cases, beside what set makes of the same
// ROM: for every applier of the tests to turn the one into the other.

#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/cli_program.h"
#include "tests/support/bps_cases.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace bps_patching {

using cli_program::cli;
using testing_support::BpsCase;
using testing_support::Bytes;

// The ROM of a case, the BPS patch the program makes of it and the ROM set makes of it.
struct Made {
  Bytes rom;
  std::string romFile, patchFile;  // the ROM as it was, the patch
  testing_support::ProgramResult patching;
  Bytes set;
};

inline Made make(const testing_support::TempFolder& folder, const BpsCase& c) {
  Made made;
  made.rom = testing_support::randomBytes(c.size, static_cast<unsigned>(c.size) + 1);
  made.romFile = folder.write("rom.nes", made.rom);
  std::vector<std::string> times{"60", "0", "255", "95", "100", "5"};
  // The levels the ROM holds, as show gives them; a ROM that ends inside its table keeps the
  // rest of the times given.
  if (c.sameValues) {
    std::istringstream values(cli({"show", made.romFile, "--values", "--region", c.region}).out);
    for (auto& time : times)
      if (std::string value; values >> value) time = value;
  }
  made.patchFile = folder.file("edit.bps");
  std::vector<std::string> patch{"patch", made.romFile, "--region", c.region};
  patch.insert(patch.end(), times.begin(), times.end());
  patch.insert(patch.end(), {"-o", made.patchFile, "--force", "--any-file"});
  made.patching = cli(patch);
  const auto copy = folder.write("copy.nes", made.rom);
  std::vector<std::string> set{"set", copy, "--any-file", "--region", c.region};
  set.insert(set.end(), times.begin(), times.end());
  if (cli(set).status == 0) made.set = testing_support::readAll(copy);
  return made;
}

}  // namespace bps_patching
