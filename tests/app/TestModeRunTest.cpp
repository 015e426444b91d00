#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunVarnek.h"

namespace {

using testing_support::lines;
using testing_support::makeTempDirectory;
using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runVarnek;

const std::string kData = VARNEK_TEST_DATA;

// Compares line by line, so a difference names its line.
void expectSameLines(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(actual.size(), expected.size());
}

std::size_t countStarting(const std::vector<std::string>& text, const std::string& start) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// The deterministic self-play games are the whole program's signature: any change to the
// transcript, the board picture or the first-move brain shows up here.
TEST(TestModeRunTest, WholeGameTranscriptsMatchTheFixtures) {
  struct Case {
    std::vector<std::string> args;
    std::string fixture;
  };
  const std::vector<Case> cases = {
      {{"--io-mode", "test", "--brain-mode", "choose_first_from_list"},
       "test-mode-choose-first.txt"},
      {{"--io-mode", "test", "--brain-mode", "choose_first_from_list", "--verbose"},
       "test-mode-choose-first-verbose.txt"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.fixture);
    std::string directory = makeTempDirectory();
    RunResult run = runVarnek(test.args, "", directory);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    expectSameLines(lines(run.out), lines(readFile(kData + "/" + test.fixture)));
    // Test mode writes no log file.
    EXPECT_TRUE(std::filesystem::is_empty(directory));
  }
}

TEST(TestModeRunTest, GameIsAppendedToThePgnFile) {
  std::string directory = makeTempDirectory();
  RunResult run = runVarnek({"--io-mode", "test", "--brain-mode", "choose_first_from_list",
                             "--pgnfile", "game.pgn", "--logfile", "ignored.log"},
                            "", directory);
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> pgn = lines(readFile(directory + "/game.pgn"));
  ASSERT_EQ(pgn.size(), 10u);
  EXPECT_EQ(pgn[0], "[Event \"VARNEK v1.12 (Sat Jan 20 23:21:36 2007) versus opponent\"]");
  EXPECT_EQ(pgn[6], "[Result \"1/2-1/2\"]");
  EXPECT_EQ(pgn[7], "");
  EXPECT_TRUE(pgn[8].starts_with("1.Pa2a4 Pa7a5 2.Pb2b4 Pa5xb4 3.Pa4a5 ")) << pgn[8];
  // Black's promotion with a capture, then an en passant capture without "x".
  EXPECT_NE(pgn[8].find(" Pb2xa1=Q 6.Pa7xb8=Q "), std::string::npos);
  EXPECT_NE(pgn[8].find(" 12.Pc5b6 "), std::string::npos);
  EXPECT_TRUE(pgn[8].ends_with(" 68.Bg6h7 Kh6xh7  1/2-1/2")) << pgn[8];
  // One PGN move per "Will move: " line; each move and the result follow a blank.
  std::size_t blanks = static_cast<std::size_t>(std::count(pgn[8].begin(), pgn[8].end(), ' '));
  EXPECT_EQ(blanks - 1, countStarting(lines(run.out), "Will move: "));
  EXPECT_EQ(pgn[9], "");
  EXPECT_FALSE(std::filesystem::exists(directory + "/ignored.log"));
  EXPECT_FALSE(std::filesystem::exists(directory + "/test.log"));
}

// With one term's offset zeroed the combined self-play goes another way, and Black mates
// White's king on a8 at move 26.
TEST(TestModeRunTest, WhiteMatedUnderABrainMap) {
  const std::string directory = makeTempDirectory();
  std::ofstream(directory + "/map.txt") << "f16_offset 0\n";
  RunResult run = runVarnek(
      {"--io-mode", "test", "--brain-map", "map.txt", "--pgnfile", "game.pgn"}, "", directory);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(out.end() - 3, out.end()),
      (std::vector<std::string>{"Will move: c8 to b7", "Move #26 WHITE", "White is check-mate"}));
  std::vector<std::string> pgn = lines(readFile(directory + "/game.pgn"));
  ASSERT_EQ(pgn.size(), 10u);
  EXPECT_EQ(pgn[6], "[Result \"0-1\"]");
  EXPECT_TRUE(pgn[8].ends_with(" 25.Ka7a8 Bc8b7  0-1")) << pgn[8];
}

// Without random tie-breaks the best-material brain falls into a repetition that never ends
// (there is no draw by repetition), so only the first forty moves are compared.
TEST(TestModeRunTest, SimpleShannonOpeningMatchesTheFixture) {
  std::vector<std::string> expected =
      lines(readFile(kData + "/test-mode-simple-shannon-40-moves.txt"));
  std::size_t bytes = 0;
  for (const std::string& line : expected) bytes += line.size() + 1;
  RunResult run =
      runVarnek({"--io-mode", "test", "--brain-mode", "simple_shannon", "--pgnfile", "game.pgn"},
                "", makeTempDirectory(), 60, bytes);
  ASSERT_TRUE(run.stoppedAtOutputLimit);
  std::vector<std::string> out = lines(run.out.substr(0, bytes));
  expectSameLines(out, expected);
}

TEST(TestModeRunTest, FailureAtTheEndOfAGameEndsInTheCrashReport) {
  std::string directory = makeTempDirectory();
  RunResult run = runVarnek({"--io-mode", "test", "--brain-mode", "choose_first_from_list",
                             "--pgnfile", "missing/game.pgn"},
                            "", directory);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> out = lines(run.out);
  auto ending = std::find(out.begin(), out.end(), "Not enough objects to move around.");
  ASSERT_NE(ending, out.end());
  ASSERT_GE(out.end() - ending, 10);
  EXPECT_EQ(ending[2], std::string(76, '-'));
  EXPECT_EQ(ending[8], "Error localized message: missing/game.pgn (No such file or directory)");
}

}  // namespace
