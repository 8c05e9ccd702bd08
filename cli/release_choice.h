#pragma once

// Which release's time table a command uses in a ROM: the one --region names, else the clean
// dump's; else, to read only, the one the ROM's own times suggest.

#include <optional>
#include <string>

#include "rom/releases.h"
#include "rom/rom_identity.h"

namespace cli {

// The releases' letters as a sentence lists them: "U, E or J".
std::string releaseLetters();

// A clean dump's release as a report names it, by the label its table is named by, with once the
// dump's name in the cartridge databases: "Marble Madness (U), the clean dump named Marble
// Madness (USA) in the databases".
std::string cleanDumpText(const rom::Release& release);

// For a ROM that is no known dump: the release whose table alone holds six times the window's
// step buttons could have left; nothing where neither table or both do. A guess, which may be
// wrong: it is read, and never written without --region.
const rom::Release* releaseByTimes(const rom::RomIdentity& identity);

// The release whose table a ROM is read at without --region: the clean dump's, else the one its
// times suggest; nothing when neither tells.
const rom::Release* romRelease(const rom::RomIdentity& identity);

// How the release whose table is read was chosen: the clean dump the program ROM is, the one its
// times suggest, or the one --region gives.
enum class TableChosen { Identified, Suggested, Given };

struct TableChoice {
  const rom::Release* release = nullptr;  // none when nothing tells one
  TableChosen by = TableChosen::Identified;
};

// The table a command that only reads uses: `given`'s (--region's) if there is one, else the
// clean dump's, else the one the ROM's times suggest.
TableChoice tableToRead(const rom::RomIdentity& identity, const rom::Release* given);

// Whether that release is only what the ROM's times suggest.
bool releaseSuggested(const rom::RomIdentity& identity);

// The line that says which table a ROM's times suggest, and that --region is needed to write
// there, or that it is what show shows.
std::string suggestedTable(const std::string& romFile, const rom::RomIdentity& identity,
                           bool writes);

// That --region names another release than the clean dump's ("game.nes: the ROM is Marble
// Madness (Europe), not of --region U"), for what is said after it; empty when it does not.
std::string regionContradiction(const std::string& romFile, const rom::RomIdentity& identity,
                                const rom::Release& asked);

// Why a ROM has no release the commands can use: "not a known dump, and ...".
std::string releaseNotTold();

// The line that says the release is not known, and what is done or needed instead.
std::string releaseUnknown(const std::string& romFile, bool writes);

}  // namespace cli
