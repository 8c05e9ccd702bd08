// Long random edit sessions through the real window, checked after every action against a small
// model of what the window and the files must hold. VELLMARK_PROPERTY_SEED repeats a session;
// VELLMARK_PROPERTY_ACTIONS makes it longer; VELLMARK_PROPERTY_TRACE prints each action.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "app/tests/window_fixture.h"
#include "tests/support/file_failures.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;

// What is no file (a device, a pipe) is refused as it opens.
enum class Kind { Regular, Missing, MissingFolder, NoFile };

// For the other kinds the bytes stay empty and are not compared with anything.
struct ModelFile {
  std::string path;
  Kind kind;
  Bytes bytes;  // a regular file's contents
};

// What the window and the files must hold, worked out without the program's code.
struct Model {
  std::vector<ModelFile> files;
  bool regionE = false;
  std::array<int, 6> times{5, 5, 5, 5, 5, 5};
  bool saveEnabled = false;
  int romFile = -1;   // index into files; -1 when no file is open
  std::string error;  // the error box the last action must have shown

  // Worked out anew at each open and each save. If the region is switched in between, the times
  // read from one table are saved to the other.
  std::size_t offset() const {
    return regionE ? testing_support::kTableOffsetE : testing_support::kTableOffsetU;
  }

  void open(int index) {
    const ModelFile& file = files[index];
    // Cleared before the checks, so a failed open also gives up the file opened before. The times
    // and the Save ROM state stay as they were.
    romFile = -1;
    if (file.kind == Kind::Missing) return void(error = "File not found.");
    if (file.kind == Kind::MissingFolder) return void(error = "Invalid filename.");
    if (file.kind == Kind::NoFile) return void(error = "File access denied.");
    romFile = index;
    // The zeros come before the reads, so levels past the end of a short file show 0 and not the
    // last file's times. Save ROM is enabled even if a read then fails.
    times.fill(0);
    saveEnabled = true;
    for (std::size_t level = 0; level < 6; ++level) {
      if (offset() + level >= file.bytes.size()) return void(error = "Read beyond end of file.");
      times[level] = file.bytes[offset() + level];
    }
  }

  void save() {
    // A click on the disabled button does nothing and shows no error.
    if (!saveEnabled) return;
    // Reached when a good open was followed by a failed one: the button is still enabled but no
    // file is open.
    if (romFile < 0) return void(error = "I/O error 103.");
    ModelFile& file = files[romFile];
    // A file that ends before the table is filled with zeros up to it, and the loop then appends
    // six bytes. The maximum keeps a file that ends inside the table from being cut: with three
    // table bytes present, three are replaced and three appended.
    if (file.bytes.size() < offset() + 6) file.bytes.resize(std::max(file.bytes.size(), offset()));
    for (std::size_t level = 0; level < 6; ++level) {
      // The model's times stay between 0 and 255, since a step goes up only from below 95 and down
      // only from above 5, so the mask changes none of them.
      const auto byte = static_cast<std::uint8_t>(times[level] & 0xFF);
      if (offset() + level < file.bytes.size())
        file.bytes[offset() + level] = byte;
      else
        file.bytes.push_back(byte);
    }
  }

  void step(int level, bool raise) {
    int& time = times[level];
    if (raise && time < 95) time += 5;
    if (!raise && time > 5) time -= 5;
  }
};

// An unset or empty variable gives the fallback. Text that does not start with a number makes
// std::stoull throw, which fails the test.
std::size_t fromEnvironment(const char* name, std::size_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::stoull(value) : fallback;
}

class EditSessions : public WindowWithFiles {
 protected:
  // Only a regular file is written to disk, with the same bytes the model keeps. Other kinds only
  // add their path to the model.
  void addFile(const std::string& name, Kind kind, std::size_t size, unsigned seed) {
    ModelFile file{folder.file(name), kind, {}};
    if (kind == Kind::Regular) {
      file.bytes = randomBytes(size, seed);
      folder.write(name, file.bytes);
    }
    model.files.push_back(std::move(file));
  }

  // Every difference between the window, the files and the model; empty when they agree.
  std::string differences(const std::string& shown) const {
    // Collects the differences instead of stopping at the first, so one failure message shows the
    // whole state.
    std::ostringstream found;
    const auto shownTimes = times();
    for (int level = 0; level < 6; ++level)
      if (shownTimes[level] != std::to_string(model.times[level]))
        found << "Level " << level + 1 << " shows " << shownTimes[level] << ", model "
              << model.times[level] << "; ";
    const std::string region = model.regionE ? "Marble Madness (E)" : "Marble Madness (U)";
    if (form->Label1->caption() != region) found << "region " << form->Label1->caption() << "; ";
    if (form->CheckBox1->checked() != model.regionE) found << "check box; ";
    if (form->Button2->enabled() != model.saveEnabled) found << "Save ROM state; ";
    // The model's error is empty when no box is due, so an unexpected box counts as a difference
    // too.
    if (shown != model.error)
      found << "error box '" << shown << "', model '" << model.error << "'; ";
    // Regular files are read back after each action whether open or not, which also catches a
    // write to the wrong file.
    for (const auto& file : model.files) {
      if (file.kind == Kind::Regular && readAll(file.path) != file.bytes)
        found << file.path << " differs (" << std::filesystem::file_size(file.path)
              << " bytes, model " << file.bytes.size() << "); ";
      if ((file.kind == Kind::Missing || file.kind == Kind::MissingFolder) &&
          std::filesystem::exists(file.path))
        found << file.path << " was created; ";
    }
    return found.str();
  }

  testing_support::TempFolder folder;
  Model model;
};

TEST_F(EditSessions, TheWindowAndTheFilesFollowTheModel) {
  // With no seed given, a random one is drawn; the trace below and the last line of output show
  // it, so the session can be repeated.
  const auto seed =
      static_cast<unsigned>(fromEnvironment("VELLMARK_PROPERTY_SEED", std::random_device{}()));
  const std::size_t actions = fromEnvironment("VELLMARK_PROPERTY_ACTIONS", 10000);
  const bool trace = fromEnvironment("VELLMARK_PROPERTY_TRACE", 0) != 0;
  SCOPED_TRACE("VELLMARK_PROPERTY_SEED=" + std::to_string(seed));

  // File contents use the seed and the five numbers after it, so one number fixes both the files
  // and the actions. The sizes are only the starting ones, as a save can make a file longer.
  addFile("empty.nes", Kind::Regular, 0, seed);
  addFile("tiny.nes", Kind::Regular, 100, seed + 1);        // shorter than either table
  addFile("ends-in-e.nes", Kind::Regular, 8996, seed + 2);  // inside the (E) table
  addFile("between.nes", Kind::Regular, 9010, seed + 3);    // between the two tables
  addFile("ends-in-u.nes", Kind::Regular, 9025, seed + 4);  // inside the (U) table
  addFile("large.nes", Kind::Regular, 40000, seed + 5);
  addFile("missing.nes", Kind::Missing, 0, 0);
  addFile("no-folder/rom.nes", Kind::MissingFolder, 0, 0);
  for (const std::string& name : testing_support::namesOfNoFile(folder))
    model.files.push_back({name, Kind::NoFile, {}});
  const auto fileCount = static_cast<int>(model.files.size());

  // Indexed by level from 0, then 0 for lower and 1 for raise.
  const platform::TButton* const steps[6][2] = {
      {form->Button13, form->Button14}, {form->Button15, form->Button16},
      {form->Button17, form->Button18}, {form->Button19, form->Button20},
      {form->Button21, form->Button22}, {form->Button23, form->Button24}};
  // The standard fixes this generator's output, so the same seed gives the same rolls.
  std::mt19937 random(seed);
  const auto started = std::chrono::steady_clock::now();
  for (std::size_t action = 0; action < actions; ++action) {
    // An error belongs to one action only; left in place, it would be expected again after the
    // next.
    model.error.clear();
    std::string done;
    // Opening costs a real dialog each time, so it is the rarest action.
    const int roll = static_cast<int>(random() % 1000);
    // Of 1000 rolls, 25 open a file, 5 cancel the dialog, 100 switch the region, 130 save and the
    // other 740 step a time. A session of 10000 actions thus has about 250 opens.
    if (roll < 25) {
      const int index = static_cast<int>(random() % fileCount);
      done = "open " + model.files[index].path;
      model.open(index);
      openThroughDialog(model.files[index].path);
    } else if (roll < 30) {
      done = "cancel the Open dialog";
      // The model is left alone: after a cancel, the window, the files and the open ROM file must
      // be as before.
      openThroughDialog(std::nullopt);
    } else if (roll < 130) {
      done = "switch the region";
      model.regionE = !model.regionE;
      click(form->CheckBox1);
    } else if (roll < 260) {
      done = "save";
      model.save();
      click(form->Button2);
    } else {
      const int level = static_cast<int>(random() % 6);
      const bool raise = random() % 2 == 1;
      done = std::string(raise ? "raise" : "lower") + " level " + std::to_string(level + 1);
      model.step(level, raise);
      click(steps[level][raise ? 1 : 0]);
    }
    // Taking the texts also empties the record of boxes, so the next action is compared with its
    // own boxes only.
    const std::string found = differences(boxes.takeTexts());
    // Printed before the check, so the trace includes the action that fails.
    if (trace) std::cerr << done << "\n";
    // Ends the session at the first difference, since later ones could merely follow from it.
    ASSERT_EQ(found, "") << "after action " << action + 1 << ": " << done;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::cout << actions << " actions in " << took.count() << " s, seed " << seed << "\n";
}

}  // namespace
