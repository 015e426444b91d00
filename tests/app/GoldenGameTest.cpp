// The combined brain's signature: the deterministic self-play game (random switch off) with every
// choice's reasons, up to the start of move 31. Any change to any evaluation term, to the order in
// which terms run or to the scene bookkeeping they read shows up as a difference here.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunVarnek.h"

namespace {

using testing_support::lines;
using testing_support::makeTempDirectory;
using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runVarnek;

const std::string kFixture = std::string(VARNEK_TEST_DATA) + "/golden-combined-30.txt";
const std::string kEnd = "Move #31 WHITE";

TEST(GoldenGameTest, CombinedSelfPlayMatchesTheFixtureUpToMove31) {
  RunResult run = runVarnek({"--io-mode", "test", "--verbose"}, "", makeTempDirectory());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");

  std::vector<std::string> out = lines(run.out);
  auto end = std::find(out.begin(), out.end(), kEnd);
  ASSERT_NE(end, out.end()) << "the game ended before \"" << kEnd << "\"";
  out.erase(end, out.end());

  const std::vector<std::string> expected = lines(readFile(kFixture));
  ASSERT_FALSE(expected.empty()) << kFixture;
  for (std::size_t i = 0; i < std::min(out.size(), expected.size()); ++i) {
    ASSERT_EQ(out[i], expected[i]) << "first difference at line " << i + 1 << " of " << kFixture;
  }
  EXPECT_EQ(out.size(), expected.size()) << "lines before \"" << kEnd << "\"";
}

}  // namespace
