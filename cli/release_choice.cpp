// Which release's table a command uses, and the words for a release that is not told.

#include "cli/release_choice.h"

#include <algorithm>

#include "cli/quoting.h"
#include "edit/step_rule.h"
#include "platform/core/words.h"

namespace cli {

std::string releaseLetters() {
  return platform::joinedWords(
      rom::kReleases, [](const rom::Release& release) { return release.letter; }, ", ", " or ");
}

std::string cleanDumpText(const rom::Release& release) {
  return std::string(release.label) + ", the clean dump named " + std::string(release.dumpName) +
         " in the databases";
}

const rom::Release* releaseByTimes(const rom::RomIdentity& identity) {
  const rom::Release* found = nullptr;
  // The index ties the two lists together: identity.tables must keep the order of rom::kReleases.
  for (std::size_t i = 0; i < rom::kReleases.size(); ++i) {
    const auto& table = identity.tables[i];
    // A release drops out when the ROM has no table for it, or when a single time in it is not one
    // the steps can reach, such as 62.
    if (!table || !std::all_of(table->begin(), table->end(), edit::isSteppedTime)) continue;
    // A second match makes the times ambiguous, so neither release is suggested.
    if (found) return nullptr;
    found = &rom::kReleases[i];
  }
  return found;
}

const rom::Release* romRelease(const rom::RomIdentity& identity) {
  return identity.release ? identity.release : releaseByTimes(identity);
}

// --region comes first, even against a clean dump's own release; regionContradiction() is what
// words that conflict.
TableChoice tableToRead(const rom::RomIdentity& identity, const rom::Release* given) {
  if (given) return {given, TableChosen::Given};
  if (identity.release) return {identity.release, TableChosen::Identified};
  // The release may be null here although the choice is marked Suggested, so a caller has to test
  // the release before trusting the mark.
  return {releaseByTimes(identity), TableChosen::Suggested};
}

bool releaseSuggested(const rom::RomIdentity& identity) {
  return !identity.release && releaseByTimes(identity);
}

std::string suggestedTable(const std::string& romFile, const rom::RomIdentity& identity,
                           bool writes) {
  // Follows the pointer unchecked: call this only where releaseSuggested() holds for the same
  // identity.
  const rom::Release& release = *releaseByTimes(identity);
  const std::string letter(1, release.letter);
  const std::string table =
      "(" + letter + ")'s table at " + std::to_string(rom::tableOffsetIn(identity, release));
  return shownName(romFile) + ": not a known dump; its times look like " + table +
         (writes ? "; give --region " + letter + " to write there"
                 : ", shown here; give --region to choose");
}

std::string regionContradiction(const std::string& romFile, const rom::RomIdentity& identity,
                                const rom::Release& asked) {
  // Compares addresses, not letters, so `asked` must be the very entry the identity points to; a
  // copy of it would count as another release.
  if (!identity.release || identity.release == &asked) return {};
  return shownName(romFile) + ": the ROM is " + std::string(identity.release->dumpName) +
         ", not of --region " + asked.letter;
}

std::string releaseNotTold() { return "not a known dump, and its times do not tell its release"; }

std::string releaseUnknown(const std::string& romFile, bool writes) {
  const std::string unknown = shownName(romFile) + ": " + releaseNotTold() + "; ";
  if (writes) return unknown + "give --region " + releaseLetters();
  // Names the first release in the table, the same one the help gives as {first}, so reordering
  // the releases changes both texts.
  return unknown + "the times shown are the " + rom::kReleases.front().letter +
         " table's; give --region to choose";
}

}  // namespace cli
