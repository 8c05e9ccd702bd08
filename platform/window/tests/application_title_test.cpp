// The application title made from the program's file name.

#include <gtest/gtest.h>

#include "platform/window/application.h"

namespace {

TEST(ApplicationTitle, NameUpToTheFirstFullStopWithOnlyTheFirstLetterKept) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/vellmark", "vellmark"},
      {"/opt/VELLMARK", "Vellmark"},
      {"/opt/VELLMARK.EXE", "Vellmark"},
      {"/home/u/Vell.Mark.bin", "Vell"},
      {"/home/u/my.tools/vellMark", "vellmark"},  // a dot in a folder does not cut
      {"relative/ABC", "Abc"},
      {"/x/\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\xA9"},  // ÉTÉ → Été
  };
  for (const auto& c : cases) EXPECT_EQ(platform::applicationTitleFor(c.path), c.title) << c.path;
}

}  // namespace
