#pragma once

// vellmark-cli's BPS patches over the ROMs that matter, each beside what set makes of the same
// ROM: for every applier of the tests to turn the one into the other.

#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/cli_program.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace bps_cases {

using testing_support::Bytes;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;

struct Case {
  const char* what;
  std::size_t size;
  const char* region;
  bool sameValues;  // the times the ROM holds already
};

inline const Case kCases[] = {
    {"empty", 0, "U", false},
    {"empty, (E)", 0, "E", false},
    {"ends inside the (U) table", kTableOffsetU + 2, "U", false},
    {"ends inside the (E) table", kTableOffsetE + 4, "E", false},
    {"ends at the (U) table's end", kTableOffsetU + 6, "U", false},
    {"ends at the (E) table's end", kTableOffsetE + 6, "E", false},
    {"128 KiB", 128 * 1024, "U", false},
    {"128 KiB, (E)", 128 * 1024, "E", false},
    {"128 KiB, the values it holds", 128 * 1024, "U", true},
    {"1 MiB", 1024 * 1024, "E", false},
};

using cli_program::cli;

// The ROM of a case, the BPS patch the program makes of it and the ROM set makes of it.
struct Made {
  Bytes rom;
  std::string romFile, patchFile;  // the ROM as it was, the patch
  testing_support::ProgramResult patching;
  Bytes set;
};

inline Made make(const testing_support::TempFolder& folder, const Case& c) {
  Made made;
  made.rom = testing_support::randomBytes(c.size, static_cast<unsigned>(c.size) + 1);
  made.romFile = folder.write("rom.nes", made.rom);
  std::vector<std::string> times{"60", "0", "255", "95", "100", "5"};
  if (c.sameValues) {
    std::istringstream values(cli({"show", made.romFile, "--values", "--region", c.region}).out);
    for (auto& time : times) values >> time;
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

}  // namespace bps_cases
