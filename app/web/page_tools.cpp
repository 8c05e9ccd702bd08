// What the page around the window tells of the ROM the window opened, and the patch of the six
// times it shows, answered to the page's calls (platform/window/page_calls.h). The ROM is opened
// afresh, read only, and read by the same pieces of rom/ and the file layer as vellmark-cli's info
// and patch, with the release the region label names as patch's --region.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/caption_table.h"
#include "app/unit1.h"
#include "platform/core/exceptions.h"
#include "platform/core/hex_text.h"
#include "platform/os/file_hashes.h"
#include "platform/os/file_name.h"
#include "platform/window/application.h"
#include "platform/window/page_calls.h"
#include "rom/patch_formats.h"
#include "rom/region.h"
#include "rom/rom_identity.h"
#include "rom/time_table.h"

namespace {

// A call the page's tools refuse, and the line that says why.
struct Refusal {
  std::string line;
};

// The six times as the value displays show them, taken as Save ROM takes them.
class ShownTimes : public CaptionTimeTable {
 public:
  std::optional<std::int64_t> tableOffset() const override { return std::nullopt; }

 protected:
  std::string caption(int level) const override { return displays().at(level)->caption(); }
  void setCaption(int, const std::string&) override {}

 private:
  static std::array<platform::TStaticText*, rom::kLevelCount> displays() {
    return {Form1->StaticText1, Form1->StaticText2, Form1->StaticText3,
            Form1->StaticText4, Form1->StaticText5, Form1->StaticText6};
  }
};

// The ROM the window opened last, open again for reading: its state then and its first bytes.
struct OpenedAgain {
  std::string name;
  platform::file_backend::FileState state;
  rom::RomStart start;
};

OpenedAgain openShownRom(rom::RomFileVariables& rom) {
  const std::string name = Form1->OpenDialog1->fileName();
  if (name.empty()) throw Refusal{"Open a ROM first."};
  rom::bindRom(rom, name, rom::Access::ReadOnly);
  const auto state = rom.file.state();
  rom.file.check();
  return {name, state, rom::readRomIdentity(rom.file, state.size)};
}

// The clean dump the ROM opened last was found to be, for the note beside the window.
struct Identified {
  std::string name;
  const rom::Release* release = nullptr;
};
Identified identified;

// "Europe", of the dump named "Marble Madness (Europe)".
std::string regionWord(const rom::Release& release) {
  const auto open = release.dumpName.rfind('('), close = release.dumpName.rfind(')');
  return std::string(release.dumpName.substr(open + 1, close - open - 1));
}

// What is said beside the window when the region label names another release than the clean
// dump the ROM is; nothing otherwise.
std::string regionNote(const rom::Release* dump) {
  if (!dump || Form1->Label1->caption() == dump->label) return {};
  return "this is the " + regionWord(*dump) + " dump: tick " + rom::regionSwitchCaption();
}

std::string line(const std::string& label, const std::string& value) {
  return label + ": " + value + '\n';
}

std::string hashLines(const platform::Hashes& hashes, const std::string& which) {
  return line("CRC-32" + which, platform::crc32Text(hashes.crc32, platform::Letters::Upper)) +
         line("MD5" + which, platform::hexText(hashes.md5, platform::Letters::Upper)) +
         line("SHA-1" + which, platform::hexText(hashes.sha1, platform::Letters::Upper));
}

std::string dumpText(const rom::RomIdentity& identity) {
  if (identity.release) return std::string(identity.release->dumpName);
  if (!identity.layout.notOfLayout.empty())
    return "none: not a Marble Madness ROM (" + identity.layout.notOfLayout + ")";
  return "none (edited, or another mapper-7 game)";
}

// The browser's digests take what they hash whole, in memory: a file larger than any ROM of the
// game by far is not hashed here.
constexpr std::int64_t kMostHashed = 64 * 1024 * 1024;

// Its name, size and hashes, of the file and of the ROMs alone, and the clean dump it is, a
// "label: value" line each, as info prints them.
platform::PageAnswer romFacts(const std::string&) {
  rom::RomFileVariables rom;
  const auto opened = openShownRom(rom);
  const auto& identity = opened.start.identity;
  identified = {opened.name, identity.release};
  std::string text = line("ROM", platform::fileNameOf(opened.name)) +
                     line("size", rom::bytesText(static_cast<std::uint64_t>(opened.state.size)));
  if (opened.state.size > kMostHashed)
    return {true,
            text + line("hashes", "not taken of a file over " + rom::bytesText(kMostHashed)) +
                line("clean dump", dumpText(identity)),
            {}};
  std::optional<platform::ByteRange> alone;
  if (const auto stretch = rom::romsAloneIn(identity.layout))
    alone = platform::ByteRange{stretch->from, stretch->to};
  const auto hashes = platform::hashOpenFile(rom.file, alone);
  const auto after = rom.file.state();
  rom.file.check();
  if (after != opened.state) throw Refusal{"The ROM changed while it was read."};
  text += hashLines(hashes.whole, "");
  if (hashes.part) text += hashLines(*hashes.part, " without header");
  return {true, text + line("clean dump", dumpText(identity)), {}};
}

platform::PageAnswer regionAnswer(const std::string&) {
  if (identified.name.empty() || identified.name != Form1->OpenDialog1->fileName()) return {};
  return {true, regionNote(identified.release), {}};
}

// The patch of the shown times against the ROM, in the format named, under the name
// vellmark-cli gives it beside the ROM; refused where patch refuses without --any-file.
platform::PageAnswer patchAnswer(const std::string& formatName) {
  const rom::PatchFormat* format = rom::patchFormatNamed(formatName);
  if (!format) throw Refusal{"No patch format is named " + formatName + "."};
  const rom::Release* release = rom::releaseLabelled(Form1->Label1->caption());
  if (!release) throw Refusal{"The region label names neither release."};
  const rom::TimeTable times = ShownTimes().timesToSave();
  rom::RomFileVariables rom;
  const auto opened = openShownRom(rom);
  const auto& identity = opened.start.identity;
  if (!identity.layout.notOfLayout.empty())
    throw Refusal{"Not a Marble Madness ROM (" + identity.layout.notOfLayout + "): no patch."};
  if (const std::string note = regionNote(identity.release); !note.empty())
    throw Refusal{"No patch: " + note + "."};
  const auto offset = static_cast<std::uint32_t>(rom::tableOffsetIn(identity, *release));
  const auto current = rom::readTimeTableAt(rom, offset);
  auto bytes = format->write({rom.file, opened.state, current, times, offset, opened.start.bytes});
  return {true, rom::patchFileName(platform::fileNameOf(opened.name), *format), std::move(bytes)};
}

// Open ROM... clicked, for a file the page was given (dropped, or the system's "Open with"):
// the page answers the Open dialog with it, and the reads, errors and region rule are Open ROM's.
platform::PageAnswer openAnswer(const std::string&) {
  platform::runGuarded([](platform::TObject* sender) { Form1->Button1Click(sender); },
                       Form1->Button1);
  return {};
}

// A failure of the ROM's file or of a caption, said as the error box says it.
template <class Answer>
auto answering(Answer answer) {
  return [answer](const std::string& argument) -> platform::PageAnswer {
    try {
      return answer(argument);
    } catch (const Refusal& refusal) {
      return {false, refusal.line, {}};
    } catch (const platform::Exception& error) {
      return {false, platform::errorBoxText(error.what()), {}};
    } catch (const rom::RomChanged& changed) {
      return {false, platform::errorBoxText(changed.what()), {}};
    }
  };
}

[[maybe_unused]] const bool kAnswered = [] {
  platform::answerPageCalls("rom", answering(romFacts));
  platform::answerPageCalls("region", answering(regionAnswer));
  platform::answerPageCalls("patch", answering(patchAnswer));
  platform::answerPageCalls("open", openAnswer);
  return true;
}();

}  // namespace
