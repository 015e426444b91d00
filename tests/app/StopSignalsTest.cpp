// Games stopped by SIGINT, SIGTERM or SIGHUP through the real executable: the game so far is
// written as at the end of input, and the process then ends by the signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/RunVarnek.h"

namespace {

using testing_support::lines;
using testing_support::makeTempDirectory;
using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runVarnekAndStop;
using testing_support::Stop;
using Lines = std::vector<std::string>;

const std::string kEngine = "VARNEK v1.12 (Sat Jan 20 23:21:36 2007)";

// The PGN file without its date tag, which changes with the day.
Lines pgnLines(const std::string& path) {
  Lines result = lines(readFile(path));
  std::erase_if(result, [](const std::string& line) { return line.starts_with("[Date "); });
  return result;
}

// The log lines without their date and time (the first six words).
Lines logLines(const std::string& path) {
  Lines result;
  for (const std::string& line : lines(readFile(path))) {
    std::size_t at = 0;
    for (int word = 0; word < 6 && at != std::string::npos; ++word) at = line.find(' ', at + 1);
    result.push_back(at == std::string::npos ? line : line.substr(at + 1));
  }
  return result;
}

Lines lastLines(const Lines& all, std::size_t count) {
  return Lines(all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end());
}

// A PGN move in the display form of the "Will move: " lines: Pe2e4 is e2 to e4, Pg7xh8=Q is
// g7 to h8q, a pawn's capture without "x" is en passant and reads e5d6.
std::string displayText(const std::string& pgnMove) {
  const std::string move = pgnMove.substr(pgnMove.find('.') + 1);
  if (move == "O-O" || move == "O-O-O") return move;
  const bool capture = move[3] == 'x';
  const std::string from = move.substr(1, 2);
  const std::string to = move.substr(capture ? 4 : 3, 2);
  if (move[0] == 'P' && !capture && from[0] != to[0]) return from + to;
  const std::size_t promotion = move.find('=');
  return from + " to " + to +
         (promotion == std::string::npos
              ? ""
              : std::string(1, static_cast<char>(std::tolower(move[promotion + 1]))));
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The best-material brain repeats its moves forever, so only a signal ends its game. The game
// stops between moves: every move printed is in the PGN, with the result "*". Further signals
// while the first is handled do not cut the writing short (signals that are pending together
// have no order, so any of them may be the one taken), and one that the program started with
// ignored stays ignored.
TEST(StopSignalsTest, StoppedTestModeGameIsWrittenWithEveryMovePrinted) {
  struct Case {
    std::vector<int> signals;
    std::vector<int> endsByOneOf;
    std::vector<int> ignoredAtStart = {};
  };
  const std::vector<Case> cases = {
      {{SIGINT}, {SIGINT}},
      {{SIGTERM}, {SIGTERM}},
      {{SIGINT, SIGTERM, SIGHUP, SIGINT}, {SIGINT, SIGTERM, SIGHUP}},
      {{SIGHUP, SIGTERM}, {SIGTERM}, {SIGHUP}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.signals.size());
    const std::string directory = makeTempDirectory();
    const Stop stop{[](const std::string& out) { return out.find("Move #30 WHITE") != out.npos; },
                    test.signals, test.ignoredAtStart};
    // The output limit only ends a game that the signal failed to stop.
    const RunResult run = runVarnekAndStop({"--io-mode", "test", "--brain-mode", "simple_shannon",
                                            "--pgnfile", "game.pgn", "--logfile", "varnek.log"},
                                           "", stop, directory, 60, 4 << 20);
    ASSERT_FALSE(run.timedOut || run.stoppedAtOutputLimit);
    EXPECT_TRUE(std::ranges::count(test.endsByOneOf, run.signal) == 1) << run.signal;
    EXPECT_EQ(run.err, "");
    const Lines out = lines(run.out);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.back().starts_with("Will move: ")) << out.back();
    Lines printed;
    for (const std::string& line : out)
      if (line.starts_with("Will move: ")) printed.push_back(line.substr(11));

    const Lines pgn = pgnLines(directory + "/game.pgn");
    ASSERT_EQ(pgn.size(), 9u);
    EXPECT_EQ(Lines(pgn.begin(), pgn.begin() + 7),
              (Lines{"[Event \"" + kEngine + " versus opponent\"]", "[Site \"?\"]", "[Round \"1\"]",
                     "[White \"" + kEngine + "\"]", "[Black \"opponent\"]", "[Result \"*\"]", ""}));
    EXPECT_TRUE(pgn[7].ends_with("  *")) << pgn[7];
    // Every move is followed by a blank.
    const std::string moveText = pgn[7].substr(0, pgn[7].size() - 2);
    Lines recorded;
    for (std::size_t at = 0; at < moveText.size();) {
      const std::size_t blank = moveText.find(' ', at);
      recorded.push_back(displayText(moveText.substr(at, blank - at)));
      at = blank + 1;
    }
    EXPECT_GE(printed.size(), 59u);
    EXPECT_EQ(recorded, printed);
    EXPECT_EQ(pgn[8], "");
    // Test mode writes no log, stopped or not.
    EXPECT_FALSE(std::filesystem::exists(directory + "/varnek.log"));
  }
}

// The console game waits at its prompt, the protocol loop for its next line: the signal ends the
// run as the end of input would (the console writes "*"; the protocol's unfinished game is
// written with "?" at exit), and the log says it was stopped.
TEST(StopSignalsTest, StoppedConsoleAndProtocolGamesAreWrittenAsAtTheEndOfInput) {
  const Stop::Predicate atSecondPrompt = [](const std::string& out) {
    return occurrences(out, "Your move: ") == 2 && out.ends_with("Your move: ");
  };
  const Stop::Predicate afterReply = [](const std::string& out) {
    return out.ends_with("move a7a5\n");
  };
  const Lines consolePgn = {"[Event \"opponent versus " + kEngine + "\"]",
                            "[Site \"?\"]",
                            "[Round \"1\"]",
                            "[White \"opponent\"]",
                            "[Black \"" + kEngine + "\"]",
                            "[Result \"*\"]",
                            "",
                            "1.Pe2e4 Pa7a5  *",
                            ""};
  Lines protocolPgn = consolePgn;
  protocolPgn[5] = "[Result \"?\"]";
  protocolPgn[7] = "1.Pe2e4 Pa7a5  ?";
  struct Case {
    std::string ioMode;
    std::string input;
    Stop::Predicate when;
    int signal;
    Lines pgn;
    Lines logEnd;  // without the line naming the signal
  };
  const Lines consoleEnd = {"1. VARNEK moves: a7 to a5 (0.01)",
                            "Input ended; the game is abandoned."};
  const Lines protocolEnd = {"(varnek) move 2: a7a5, value: 0.01", "Got null!", "---exit---"};
  const std::vector<Case> cases = {
      {"console", "w\ne4\ny\n", atSecondPrompt, SIGINT, consolePgn, consoleEnd},
      {"console", "w\ne4\ny\n", atSecondPrompt, SIGTERM, consolePgn, consoleEnd},
      {"console", "w\ne4\ny\n", atSecondPrompt, SIGHUP, consolePgn, consoleEnd},
      {"xboard", "new\ne2e4\n", afterReply, SIGINT, protocolPgn, protocolEnd},
      {"xboard", "new\ne2e4\n", afterReply, SIGTERM, protocolPgn, protocolEnd},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.ioMode + " " + std::to_string(test.signal));
    const std::string directory = makeTempDirectory();
    const RunResult run =
        runVarnekAndStop({"--io-mode", test.ioMode, "--brain-mode", "choose_first_from_list",
                          "--logfile", "varnek.log", "--pgnfile", "games.pgn"},
                         test.input, Stop{test.when, {test.signal}}, directory);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, test.signal);
    EXPECT_EQ(run.err, "");
    // The prompt's line is ended.
    if (test.ioMode == "console") {
      EXPECT_TRUE(run.out.ends_with("Your move: \n"));
    }
    EXPECT_EQ(pgnLines(directory + "/games.pgn"), test.pgn);
    Lines logEnd = test.logEnd;
    logEnd.push_back(std::string("Run stopped by ") +
                     (test.signal == SIGINT    ? "SIGINT"
                      : test.signal == SIGTERM ? "SIGTERM"
                                               : "SIGHUP") +
                     ".");
    EXPECT_EQ(lastLines(logLines(directory + "/varnek.log"), logEnd.size()), logEnd);
  }
}

}  // namespace
