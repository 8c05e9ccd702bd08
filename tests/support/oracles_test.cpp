// The oracles' version against the build's.

#include "tests/support/oracles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A version raised in the build and not here fails, rather than passing every test that reads it.
TEST(Oracles, TheVersionIsTheBuilds) {
  EXPECT_EQ(std::string(testing_support::kVersion), VELLMARK_BUILD_VERSION);
}

}  // namespace
