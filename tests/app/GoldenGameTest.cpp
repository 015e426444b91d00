// The combined brain's signature: the deterministic self-play game (random switch off) with every
// choice's reasons, up to the start of move 31, and how the game ends. Any change to any
// evaluation term, to the order in which terms run or to the scene bookkeeping they read shows up
// as a difference here.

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

// The whole game is played once, for the fixture and for its end.
TEST(GoldenGameTest, CombinedSelfPlayMatchesTheFixtureAndEndsInBlacksMate) {
  const std::string directory = makeTempDirectory();
  RunResult run =
      runVarnek({"--io-mode", "test", "--verbose", "--pgnfile", "game.pgn"}, "", directory);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");

  std::vector<std::string> out = lines(run.out);
  // White promotes on f8 with mate.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(out.end() - 3, out.end()),
      (std::vector<std::string>{"Will move: f7 to f8q", "Move #44 BLACK", "Black is check-mate"}));
  const std::vector<std::string> pgn = lines(readFile(directory + "/game.pgn"));
  ASSERT_EQ(pgn.size(), 10u);
  EXPECT_EQ(pgn[6], "[Result \"1-0\"]");
  EXPECT_TRUE(pgn[8].ends_with(" 43.Pf6f7 Kg8h8 44.Pf7f8=Q  1-0")) << pgn[8];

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
