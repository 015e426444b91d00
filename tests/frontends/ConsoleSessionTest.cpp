/*
 * Drives whole console games through the Session helper, which runs the program with the given
 * options and piped input, then checks the printed transcript, the log file and the PGN file it
 * leaves. The fixture's play adds the first-in-list brain and log and PGN paths inside the
 * session's own directory. It also requires a zero exit status and empty error output.
 * withoutBoards drops the board pictures so that expectations can list only the dialogue. The
 * tests cover a won game, a mate by the default brain, CR LF input, input that runs out, and
 * verbose move explanations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Session.h"

using testing_support::Session;
using Lines = std::vector<std::string>;

namespace {

// The engine's name as the PGN tags give it, used to build the expected Event, White and Black
// tags.
const std::string kEngine = "VARNEK v1.12 (Sat Jan 20 23:21:36 2007)";

class ConsoleSessionTest : public ::testing::Test {
 protected:
  // A console game against the engine that takes the first legal move.
  Lines play(const std::string& input, const std::string& options = "") {
    // choose_first_from_list makes every engine reply the first move in its list, so transcripts
    // repeat exactly; extra options go last on the command line.
    Lines output =
        session.run("--brain-mode choose_first_from_list --logfile " + session.path("varnek.log") +
                        " --pgnfile " + session.path("games.pgn") + " " + options,
                    input);
    // EXPECT rather than ASSERT, so a failed run still returns its output for the caller's own
    // comparisons; streaming the errors shows why a nonzero status happened.
    EXPECT_EQ(session.exitStatus(), 0) << session.errors();
    EXPECT_EQ(session.errors(), "");
    return output;
  }

  // The PGN file's lines, read through the session.
  Lines pgn() { return session.pgnLines(); }

  // The output without the board pictures.
  static Lines withoutBoards(const Lines& output) {
    Lines result;
    for (const std::string& line : output) {
      // A line counts as board if it is a separator row, the file-letter footer, or a rank row
      // starting with a digit 1 to 8 and a space. For example "8 *R*|..." is dropped but "Move #1"
      // stays, since 'M' is no digit; a two-character line such as "1 " is kept by the size check.
      const bool board = line.starts_with("  ---") || line.starts_with("   A |") ||
                         (line.size() > 2 && line[0] >= '1' && line[0] <= '8' && line[1] == ' ');
      if (!board) result.push_back(line);
    }
    return result;
  }

  Session session;
};

}  // namespace

// The whole transcript of a game that the person wins as White, with the answers and moves that
// the dialogue skips, refuses or takes back on the way.
TEST_F(ConsoleSessionTest, ScholarsMateTranscript) {
  // The input starts with a padded colour answer and an empty line. It then gives a padded
  // upper-case coordinate move, declines it with n, and gives e4, confirmed with yes; every later
  // move is confirmed with y.
  const Lines output = play("x  white\n\n  E2E4 \nn\ne4\nyes\nBc4\ny\nQh5\ny\nQxf7\ny\n");
  // The stored transcript under the test data directory is the whole expected console output,
  // boards included.
  EXPECT_EQ(output, Session::lines(VARNEK_TEST_DATA "/console-scholars-mate.txt"));
  // The log repeats the console's first line and records only confirmed moves: the declined E2E4
  // never appears. Each engine move carries its value in brackets.
  EXPECT_EQ(session.logLines(),
            (Lines{output[0], "Opponent plays with white", "1. opponent moves: e2 to e4",
                   "1. VARNEK moves: a7 to a5 (0.01)", "2. opponent moves: f1 to c4",
                   "2. VARNEK moves: a5 to a4 (0.01)", "3. opponent moves: d1 to h5",
                   "3. VARNEK moves: a4 to a3 (0.01)", "4. opponent moves: h5 to f7",
                   "Black is check-mate"}));
  // Each move is written as the piece letter and both squares, with x before a captured square,
  // and the result follows after two spaces.
  EXPECT_EQ(pgn(),
            (Lines{"[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "[Result \"1-0\"]", "",
                   "1.Pe2e4 Pa7a5 2.Bf1c4 Pa5a4 3.Qd1h5 Pa4a3 4.Qh5xf7  1-0", ""}));
}

// The person plays White into a quick mate; the default brain, playing Black, takes it: the
// check gives its move the find-checkmate bonus.
TEST_F(ConsoleSessionTest, EngineAsBlackMatesThePerson) {
  // No brain mode is given here, so the default brain chooses Black's replies.
  const Lines output = session.run(
      "--logfile " + session.path("varnek.log") + " --pgnfile " + session.path("games.pgn"),
      "w\nf3\ny\ng4\ny\nh3\ny\n");
  EXPECT_EQ(session.exitStatus(), 0) << session.errors();
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(output.back(), "White is check-mate");  // no board after the end
  // The first two output lines are the banner, taken from the output itself so that only the
  // dialogue is pinned. Each engine move is framed by "Computer: :-) " lines, the second carrying
  // its value. The mating d6 to g3 is valued at 10000.87..., far above the earlier replies.
  EXPECT_EQ(withoutBoards(output), (Lines{output[0],
                                          output[1],
                                          "Play with black or white? (b/w)",
                                          "Move #1",
                                          "Your move: Move f2 to f3? (y/n)",
                                          "Computer: :-) ",
                                          "Will move: d7 to d5",
                                          "Computer: :-) 1.0574999999999999",
                                          "Move #2",
                                          "Your move: Move g2 to g4? (y/n)",
                                          "Computer: :-) ",
                                          "Will move: d8 to d6",
                                          "Computer: :-) 2.0958894474603302",
                                          "Move #3",
                                          "Your move: Move h2 to h3? (y/n)",
                                          "Computer: :-) ",
                                          "Will move: d6 to g3",
                                          "Computer: :-) 10000.871266510887",
                                          "Move #4",
                                          "White is check-mate"}));
  EXPECT_EQ(session.logLines(),
            (Lines{output[0], "Opponent plays with white", "1. opponent moves: f2 to f3",
                   "1. VARNEK moves: d7 to d5 (1.0574999999999999)", "2. opponent moves: g2 to g4",
                   "2. VARNEK moves: d8 to d6 (2.0958894474603302)", "3. opponent moves: h2 to h3",
                   "3. VARNEK moves: d6 to g3 (10000.871266510887)", "White is check-mate"}));
  // Result 0-1, since the engine playing Black gave the mate.
  EXPECT_EQ(pgn(),
            (Lines{"[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "[Result \"0-1\"]", "",
                   "1.Pf2f3 Pd7d5 2.Pg2g4 Qd8d6 3.Ph2h3 Qd6g3  0-1", ""}));
}

// Typed or piped from a file made on Windows, every line ends in CR LF: the same game.
TEST_F(ConsoleSessionTest, LinesEndingInCrLfGiveTheSameGame) {
  // The same input as the scholar's mate transcript, so the stored file serves for both.
  const std::string input = "x  white\n\n  E2E4 \nn\ne4\nyes\nBc4\ny\nQh5\ny\nQxf7\ny\n";
  std::string crlf;
  // Each '\n' becomes "\r\n" and every other character is copied alone; for example "n\n" turns
  // into "n\r\n".
  for (char c : input) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  EXPECT_EQ(play(crlf), Session::lines(VARNEK_TEST_DATA "/console-scholars-mate.txt"));
  // A second session with plain LF input gives the reference log and PGN; its own directory keeps
  // its files apart from the fixture's.
  Session lf;
  lf.run("--brain-mode choose_first_from_list --logfile " + lf.path("varnek.log") + " --pgnfile " +
             lf.path("games.pgn"),
         input);
  EXPECT_EQ(session.logLines(), lf.logLines());
  EXPECT_EQ(pgn(), lf.pgnLines());
}

// --verbose adds an explanation line and a "Chosen by" line after each move, the person's
// included. Input ends at the engine's second turn, so the output stops at a bare "Your move: "
// prompt.
TEST_F(ConsoleSessionTest, AsBlackTheEngineOpensAndTheEndOfInputAbandonsTheGame) {
  EXPECT_EQ(withoutBoards(play("b\ne5\ny\n", "--verbose")),
            (Lines{"*** Varnek v1.12 (c) 2007-2026 the Varnek developers, varnek@example.org ***",
                   "Build version: Sat Jan 20 23:21:36 2007", "Play with black or white? (b/w)",
                   "Move #1", "Will move: a2 to a4",
                   "from: A2, to: A4, movetype: REGULAR, next scene known: yes, , value: 0.01 (# "
                   "inc: 1, # dec: 0)",
                   "Chosen by: f4=>0.01, ", "Computer: :-) 0.01", "Your move: Move e7 to e5? (y/n)",
                   // the person's move is explained too
                   "from: E7, to: E5, movetype: REGULAR, next scene known: yes, , value: null (# "
                   "inc: 0, # dec: 0)",
                   "Chosen by: =>null, ", "Computer: :-) ", "Move #2", "Will move: a4 to a5",
                   "from: A4, to: A5, movetype: REGULAR, next scene known: yes, , value: 0.01 (# "
                   "inc: 1, # dec: 0)",
                   "Chosen by: f4=>0.01, ", "Computer: :-) 0.01", "Your move: "}));
  // The first log line is left out; the rest shows the engine opening as White, and the game
  // abandoned once input runs out.
  const Lines log = session.logLines();
  EXPECT_EQ(Lines(log.begin() + 1, log.end()),
            (Lines{"Opponent plays with black", "1. VARNEK moves: a2 to a4 (0.01)",
                   "1. opponent moves: e7 to e5", "2. VARNEK moves: a4 to a5 (0.01)",
                   "Input ended; the game is abandoned."}));
  // With the engine as White the names change places, and the unfinished game is written with "*".
  EXPECT_EQ(pgn(), (Lines{"[Event \"" + kEngine + " versus opponent\"]", "[Site \"?\"]",
                          "[Round \"1\"]", "[White \"" + kEngine + "\"]", "[Black \"opponent\"]",
                          "[Result \"*\"]", "", "1.Pa2a4 Pe7e5 2.Pa4a5  *", ""}));
}

TEST_F(ConsoleSessionTest, EndOfInputAtTheQuestionsEndsTheRun) {
  // Before a colour is chosen nothing is recorded.
  EXPECT_EQ(withoutBoards(play("x?\n")).back(), "Play with black or white? (b/w)");
  EXPECT_EQ(session.logLines().back(), "Input ended before a colour was chosen.");
  // No colour means no game, so the PGN file reads back empty.
  EXPECT_EQ(Session::read(session.path("games.pgn")), "");

  // At the confirmation the game so far is written with "*".
  Session atConfirmation;
  // The input ends with an unterminated "q" while the first move waits for its confirmation.
  atConfirmation.run("--brain-mode choose_first_from_list --logfile " +
                         atConfirmation.path("varnek.log") + " --pgnfile " +
                         atConfirmation.path("games.pgn"),
                     "w\ne4\nq");
  EXPECT_EQ(atConfirmation.exitStatus(), 0);
  EXPECT_EQ(atConfirmation.logLines().back(), "Input ended; the game is abandoned.");
  // Only the tag is checked: the person chose White, so the written record names the opponent as
  // White.
  EXPECT_TRUE(Session::read(atConfirmation.path("games.pgn")).find("[White \"opponent\"]") !=
              std::string::npos);
}

// A move that only the coordinate parser reads is explained as that parser gave it, without the
// scene that the list's own move has cached; a move read in algebraic form is the list's own.
TEST_F(ConsoleSessionTest, VerboseExplainsTheTypedMoveAsParsed) {
  // Upper-case E2E4 is refused by the algebraic parser and read by the coordinate parser, which
  // reports no next scene. Lower-case d4 is read algebraically, giving the list's own move, whose
  // scene is known.
  const Lines output = withoutBoards(play("w\nE2E4\ny\nd4\ny\n", "--verbose"));
  EXPECT_EQ(
      std::count(output.begin(), output.end(),
                 "from: E2, to: E4, movetype: REGULAR, next scene known: no, , value: null (# "
                 "inc: 0, # dec: 0)"),
      1);
  EXPECT_EQ(std::count(output.begin(), output.end(),
                       "from: D2, to: D4, movetype: REGULAR, next scene known: yes, , value: null "
                       "(# inc: 0, # dec: 0)"),
            1);
}
