// The choice of a stand-in face, over the faces a system may have installed.

#include <gtest/gtest.h>

#include <map>

#include "platform/core/face_choice.h"

namespace {

// Each case lists the installed faces with their heights and the face expected for a design height
// of 13. With DejaVu Sans at 14 and Liberation Sans at 13, the first is passed over and the second
// chosen.
TEST(FaceChoice, TheDesignedFaceThenAStandInThatKeepsTheDesign) {
  const struct {
    const char* what;
    std::map<std::string, int> installed;  // face and its text height at the design's size
    std::string chosen;
  } cases[] = {
      {"designed face installed, whatever its height",
       {{"MS Sans Serif", 14}, {"DejaVu Sans", 13}},
       "MS Sans Serif"},
      {"the stand-in that keeps the design",
       {{"DejaVu Sans", 13}, {"Liberation Sans", 12}},
       "DejaVu Sans"},
      {"a later stand-in that keeps it beats an earlier one that does not",
       {{"DejaVu Sans", 14}, {"Liberation Sans", 13}},
       "Liberation Sans"},
      {"none keeps it: the nearest installed, to be scaled",
       {{"Liberation Sans", 12}},
       "Liberation Sans"},
      {"no stand-in installed", {{"Nimbus Sans", 13}}, "System Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto installed = [&](const std::string& face) { return c.installed.count(face) > 0; };
    // at() throws for a face that is not in the map, so a case also fails if chooseFace measures a
    // face that is not installed.
    const auto height = [&](const std::string& face) { return c.installed.at(face); };
    EXPECT_EQ(platform::chooseFace("MS Sans Serif", {"DejaVu Sans", "Liberation Sans"}, installed,
                                   height, 13, "System Sans"),
              c.chosen);
  }
}

}  // namespace
