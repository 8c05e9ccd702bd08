// The window's value displays as the ROM operations see them: bytes shown as decimal captions,
// captions saved as the lowest eight bits of their integers.

#include "app/caption_table.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/failure_of.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::failureOf;
using testing_support::randomBytes;
using testing_support::readAll;

constexpr std::size_t kU = testing_support::kTableOffsetU;

// Six value displays, as captions under the window's own rule for them.
struct CaptionWindow : CaptionTimeTable {
  std::array<std::string, 6> captions{"5", "5", "5", "5", "5", "5"};

  std::optional<std::int64_t> tableOffset() const override { return kU; }

 protected:
  std::string caption(int level) const override { return captions.at(level); }
  void setCaption(int level, const std::string& caption) override { captions.at(level) = caption; }
};

class CaptionTable : public ::testing::Test {
 protected:
  std::string open(const std::string& path) {
    CaptionWindow opened;
    return failureOf([&] { rom::openRom(rom, path, opened); });
  }

  testing_support::TempFolder folder;
  rom::RomFileVariables rom;
};

TEST_F(CaptionTable, SaveStoresTheLowestEightBitsOfEachCaption) {
  const auto path = folder.write("rom.nes", Bytes(16 * 1024));
  ASSERT_EQ(open(path), "");
  CaptionWindow captions;
  captions.captions = {"256", "-1", "511", "1", "2", "3"};
  ASSERT_EQ(failureOf([&] { rom::saveRom(rom, captions); }), "");
  const Bytes file = readAll(path);
  EXPECT_EQ(Bytes(file.begin() + kU, file.begin() + kU + 6), (Bytes{0, 255, 255, 1, 2, 3}));
}

TEST_F(CaptionTable, ACaptionThatIsNotAnIntegerStopsSaveBeforeAnyWrite) {
  const Bytes bytes = randomBytes(16 * 1024, 6);
  const auto path = folder.write("rom.nes", bytes);
  ASSERT_EQ(open(path), "");
  CaptionWindow captions;
  captions.captions = {"1", "2", "3", "4", "5", "six"};
  EXPECT_THROW(rom::saveRom(rom, captions), platform::EConvertError);
  EXPECT_EQ(readAll(path), bytes);
}

// Save positions the file before it takes a single caption, so a file it cannot position
// fails first.
TEST_F(CaptionTable, SavePositionsBeforeItConvertsTheCaptions) {
  CaptionWindow captions;
  captions.captions[0] = "one";
  EXPECT_EQ(failureOf([&] { rom::saveRom(rom, captions); }), "I/O error 103");
}

// Each byte read shows as its decimal caption; the levels the file does not hold show "0".
TEST_F(CaptionTable, OpenShowsEachByteAsADecimalCaption) {
  Bytes bytes = randomBytes(kU + 3, 8);
  bytes[kU] = 255;
  bytes[kU + 1] = 0;
  bytes[kU + 2] = 7;
  CaptionWindow captions;
  EXPECT_EQ(failureOf([&] { rom::openRom(rom, folder.write("short.nes", bytes), captions); }),
            "Read beyond end of file");
  EXPECT_EQ(captions.captions, (std::array<std::string, 6>{"255", "0", "7", "0", "0", "0"}));
}

}  // namespace
