#include <gtest/gtest.h>

#include <algorithm>

#include "Session.h"

using testing_support::Session;
using Lines = std::vector<std::string>;

namespace {

// The engine takes the first legal move, so its replies are fixed by the move lists alone.
const std::string kArgs =
    "--io-mode xboard --brain-mode choose_first_from_list --logfile varnek.log --pgnfile games.pgn";

std::string script(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class XboardSessionTest : public ::testing::Test {
 protected:
  Lines play(const Lines& input, const std::string& args = kArgs) {
    std::string withPaths = args;
    for (const char* name : {"varnek.log", "games.pgn"}) {
      const std::size_t at = withPaths.find(name);
      if (at != std::string::npos)
        withPaths.replace(at, std::string(name).size(), session.path(name));
    }
    Lines output = session.run(withPaths, script(input));
    EXPECT_EQ(session.exitStatus(), 0) << session.errors();
    EXPECT_EQ(session.errors(), "");
    return output;
  }

  Lines pgn() { return session.pgnLines(); }

  bool logHas(const std::string& line) {
    const Lines log = session.logLines();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  Session session;
};

// A move in coordinate form without promotion, e2e4.
bool isCoordinateMove(const std::string& text) {
  return text.size() == 4 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8' &&
         text[2] >= 'a' && text[2] <= 'h' && text[3] >= '1' && text[3] <= '8';
}

const std::string kFeatures =
    "feature name=1 ping=1 san=1 sigint=0 sigterm=0 analyze=0 ics=1 setboard=0 playother=0 "
    "myname=\"VARNEK v1.12 / Sat Jan 20 23:21:36 2007\"";
const std::string kEngine = "VARNEK v1.12 (Sat Jan 20 23:21:36 2007)";
const std::string kGreeting =
    "tellopponent You're playing against VARNEK v1.12 (build: Sat Jan 20 23:21:36 2007), see "
    "https://varnek.example.org, mail varnek@example.org";

}  // namespace

TEST_F(XboardSessionTest, AnswersTheHandshakeAndIgnoresWhatItNeedsNot) {
  EXPECT_EQ(
      play({"xboard",
            "protover 2",
            "accepted san",
            "variant normal",
            "level 40 5 0",
            "st 10",
            "sd 3",
            "time 100",
            "otim 100",
            "?",
            "draw",
            "hard",
            "easy",
            "post",
            "nopost",
            "analyze",
            "computer",
            "random",
            "rating 1500 1400",
            "",
            "ping 17",
            "ping",
            "bk",
            "result 1-0 {White mates}",
            "result",
            "quit",
            "ping 99"}),
      (Lines{"", kFeatures, "pong 17", "pong null", "\tValues of beta may give rise to dom.", ""}));
  const Lines log = session.logLines();
  EXPECT_EQ(Lines(log.begin() + 1, log.begin() + 5),
            (Lines{"Build version: Sat Jan 20 23:21:36 2007", "Varnek in xboard mode started",
                   "In: <xboard>", "In: <protover 2>"}));
  EXPECT_TRUE(log.front().starts_with("*** Varnek v1.12"));
  EXPECT_TRUE(logHas("In: <>"));
  EXPECT_TRUE(logHas("Random is enabled."));
  EXPECT_TRUE(logHas("ICS rating: 1500 1400"));
  EXPECT_EQ(log.back(), "---exit---");
  EXPECT_FALSE(logHas("In: <ping 99>"));  // nothing is read after quit
}

TEST_F(XboardSessionTest, UnknownWordsAreMovesAndOnlyTheFirstWordCounts) {
  EXPECT_EQ(play({"Quit", "usermove e2e4", "nf3", "e2e4 please"}),
            (Lines{"Illegal move (Move uit: not in list of valid movesMove quit: invalid from/to "
                   "characters): Quit",
                   "Illegal move (Move usermove: not in list of valid movesMove usermove: invalid "
                   "from/to characters): usermove",
                   "Illegal move (Move nf3: not in list of valid movesMove nf3: format not "
                   "recognized): nf3",
                   "move a7a5"}));
  EXPECT_TRUE(
      logHas("Illegal move (Move nf3: not in list of valid movesMove nf3: format not "
             "recognized): nf3"));
  EXPECT_TRUE(
      logHas("got move 1 from opponent: from: E2, to: E4, movetype: REGULAR, next scene "
             "known: yes, "));
  EXPECT_TRUE(logHas("(varnek) move 2: a7a5, value: 0.01"));
  const Lines log = session.logLines();
  EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"Got null!", "---exit---"}));  // no quit
}

TEST_F(XboardSessionTest, IgnoresTheEchoOfItsMoveAlsoAfterTakingBack) {
  EXPECT_EQ(play({"new", "e4", "a7a5", "Nf3", "hint", "remove", "a5a4", "undo", "undo", "undo",
                  "d4", "quit"}),
            (Lines{"move a7a5", "move a5a4", "Hint: a2a3", "move a7a5"}));
  const Lines log = session.logLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "ignoring my own move"), 2);
  // Three undo after remove go back to the start: d4 is White's first move again.
  EXPECT_TRUE(
      logHas("got move 1 from opponent: from: D2, to: D4, movetype: REGULAR, next scene "
             "known: yes, "));
  // Moves taken back stay in the game's record, which is written with "?" once discarded.
  EXPECT_EQ(pgn(),
            (Lines{"[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "[Result \"?\"]", "",
                   "1.Pe2e4 Pa7a5 2.Ng1f3 Pa5a4 3.Pd2d4 Pa7a5  ?", ""}));
}

TEST_F(XboardSessionTest, ForceModeRecordsBothSidesUntilGo) {
  EXPECT_EQ(play({"force", "e4", "e5", "go", "Nc6", "new", "go", "e5", "new", "quit"}),
            (Lines{"move a2a4", "move a4a5", "move a2a4", "move a4a5"}));
  // go makes the engine White and starts a new record; the force moves went to the writer it
  // replaced, which is written last, when the process cleans it up.
  EXPECT_EQ(pgn(), (Lines{"[Event \"" + kEngine + " versus opponent\"]",
                          "[Site \"?\"]",
                          "[Round \"1\"]",
                          "[White \"" + kEngine + "\"]",
                          "[Black \"opponent\"]",
                          "[Result \"*\"]",
                          "",
                          "1.Pa2a4 Nb8c6 2.Pa4a5  *",
                          "",
                          "[Event \"" + kEngine + " versus opponent\"]",
                          "[Site \"?\"]",
                          "[Round \"1\"]",
                          "[White \"" + kEngine + "\"]",
                          "[Black \"opponent\"]",
                          "[Result \"*\"]",
                          "",
                          "1.Pa2a4 Pe7e5 2.Pa4a5  *",
                          "",
                          "[Event \"opponent versus " + kEngine + "\"]",
                          "[Site \"?\"]",
                          "[Round \"1\"]",
                          "[White \"opponent\"]",
                          "[Black \"" + kEngine + "\"]",
                          "[Result \"?\"]",
                          "",
                          "1.Pe2e4 Pe7e5  ?",
                          ""}));
}

TEST_F(XboardSessionTest, AnOpponentMoveForTheEnginesColourGetsNoReply) {
  // After undo the engine's colour is to move; the front-end's move for it is played, and the
  // engine answers only once its colour is to move again.
  EXPECT_EQ(play({"e4", "undo", "d7d5", "undo", "undo", "d4", "quit"}),
            (Lines{"move a7a5", "move a7a5"}));
  EXPECT_TRUE(
      logHas("got move 1 from opponent: from: D7, to: D5, movetype: REGULAR, next scene "
             "known: yes, "));
}

TEST_F(XboardSessionTest, WhiteAndBlackSetTheSideToMove) {
  EXPECT_EQ(play({"black", "e5", "white", "e5", "quit"}),
            (Lines{"move a2a4",
                   "Illegal move (Move e5: not in list of valid movesMove e5: format "
                   "not recognized): e5"}));
}

TEST_F(XboardSessionTest, EditRefusesBadLinesAndPositionsAndKeepsTheGame) {
  EXPECT_EQ(
      play({"e4",   "edit", "#",   "Ke1", "xe9", "x",   "Pe9",  "Xe4", "",    ".",
            "edit", "Ke1",  "Qe2", "c",   "Ke8", ".",   "edit", "Ke1", "c",   "Ke8",
            "Pa1",  "Pb1",  "Pc1", "Pd1", "Pf1", "Pg1", "Ph1",  "Pa2", "Pb2", "Pc2",
            "Pd2",  "Pe2",  "Pf2", "Pg2", "Ph2", "Pa3", "Pb3",  ".",   "d4",  "quit"}),
      (Lines{"move a7a5", "tellusererror Command xe9 not understood.",
             "tellusererror Command x not understood.", "tellusererror Command Pe9 not understood.",
             "tellusererror Command Xe4 not understood.", "tellusererror Command  not understood.",
             "tellusererror Position refused: Black has no pieces.",
             "tellusererror Position refused: Black is in check with White to move.",
             "tellusererror Position refused: Black has more than sixteen pieces.", "move a5a4"}));
  EXPECT_TRUE(logHas("Putting a QUEEN with color WHITE at position 4,1 (Qe2)"));
  EXPECT_TRUE(logHas("Command xe9 not understood."));
  EXPECT_TRUE(logHas("Position refused: Black has no pieces."));
  EXPECT_FALSE(logHas("In: <Ke1>"));  // edit lines are not logged as input
}

TEST_F(XboardSessionTest, EditStartsANewGameWithWhiteToMove) {
  // A position without a black king is refused. Then, each from an edited position: White mated
  // with force mode still on from before the edit, Black mated, and a stalemate.
  EXPECT_EQ(play({"black", "force", "edit", "#",   "Kg6", "Ra1", "c",   "Qg8",  ".",    "edit",
                  "Kh1",   "Pg2",   "Ph2",  "Pb2", "c",   "Kg8", "Ra8", ".",    "b3",   "Ra1",
                  "edit",  "#",     "Ra1",  "Kg6", "c",   "kg8", ".",   "hint", "Ra8#", "go",
                  "edit",  "Kf7",   "Qg5",  "c",   "kh8", ".",   "Qg6", "quit"}),
            (Lines{"tellusererror Position refused: Black has no king.", "0-1 {Black mates}",
                   "Hint: a1a8", "1-0 {White mates}", "1-0 {White mates}", "1-0 {White mates}"}));
  EXPECT_EQ(pgn(),
            (Lines{"[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "[Result \"0-1\"]", "",
                   "1.Pb2b3 Ra8a1  0-1", "", "[Event \"opponent versus " + kEngine + "\"]",
                   "[Site \"?\"]", "[Round \"1\"]", "[White \"opponent\"]",
                   "[Black \"" + kEngine + "\"]", "[Result \"1-0\"]", "", "1.Ra1a8  1-0", "",
                   // go in the mated position: a writer of its own, finished without moves
                   "[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "",
                   "[Event \"opponent versus " + kEngine + "\"]", "[Site \"?\"]", "[Round \"1\"]",
                   "[White \"opponent\"]", "[Black \"" + kEngine + "\"]", "[Result \"1-0\"]", "",
                   "1.Qg5g6  1-0", ""}));
}

TEST_F(XboardSessionTest, EditedPiecesStandInSquareOrder) {
  // The engine's first legal move comes from the first piece of the list: the king on e1, though
  // the pawn's line came first.
  EXPECT_EQ(play({"edit", "Ph2", "Ke1", "c", "Ke8", ".", "hint", "quit"}), (Lines{"Hint: e1e2"}));
}

// A side switched to move twice could take the other king; the game then ends as a mate, and
// the brain, which needs both kings, is asked for neither a move nor a hint.
TEST_F(XboardSessionTest, CapturedKingEndsTheGameAsAMate) {
  EXPECT_EQ(play({"edit", "Ke1", "Ra1", "c", "Ke8", "Ph7", ".", "force", "Ra8", "white", "Rxe8",
                  "hint", "go", "black", "h6", "quit"}),
            (Lines{"1-0 {White mates}", "Hint: no move", "1-0 {White mates}",
                   "Illegal move (Move h6: not in list of valid movesMove h6: format not "
                   "recognized): h6"}));
}

TEST_F(XboardSessionTest, GreetsOnAChessServerOncePerGameAndName) {
  EXPECT_EQ(
      play({"ics -", "name alice", "e4",       "new",        "ics", "name", "ics freechess.org",
            "e4",    "d4",         "new",      "name alice", "e4",  "new",  "name bob",
            "e4",    "new",        "name bob", "e4",         "new", "name", "e4",
            "quit"}),
      (Lines{"move a7a5", kGreeting, "move a7a5", "move a5a4", kGreeting, "move a7a5", kGreeting,
             "move a7a5", "move a7a5", kGreeting, "move a7a5"}));
  EXPECT_TRUE(logHas("Opponent is on host: -"));
  EXPECT_TRUE(logHas("Opponent is on host: null"));
  EXPECT_TRUE(logHas("playing against: alice"));
  EXPECT_TRUE(logHas("playing against: null"));
}

TEST_F(XboardSessionTest, CombinedModeRepliesWithACoordinateMove) {
  const Lines output =
      play({"new", "e2e4", "hint", "quit"}, "--io-mode xboard --logfile varnek.log --verbose");
  ASSERT_EQ(output.size(), 4u);
  // The choice's explanation comes first, then the move, then the hint.
  EXPECT_TRUE(output[0].starts_with("from: ")) << output[0];
  EXPECT_TRUE(output[1].starts_with("Chosen by: ")) << output[1];
  EXPECT_TRUE(output[2].starts_with("move ") && isCoordinateMove(output[2].substr(5))) << output[2];
  EXPECT_TRUE(output[3].starts_with("Hint: ") && isCoordinateMove(output[3].substr(6)))
      << output[3];
}

// Front-ends and files made on Windows end their lines in CR LF; such a session runs exactly as
// with line feeds alone, edit lines and "quit" included. A CR anywhere else stays in the line,
// also one at the end of input without a line feed.
TEST_F(XboardSessionTest, LinesEndingInCrLfAreTheSameLines) {
  const Lines input = {"xboard", "protover 2", "new", "Nf3",  "ping 1", "hint",   "force",
                       "e4",     "a5a4",       "go",  "edit", "#",      "Ke1",    "Qd1",
                       "c",      "Ke8",        ".",   "Qd7",  "quit",   "ping 99"};
  const Lines output = play(input);
  EXPECT_EQ(std::count_if(output.begin(), output.end(),
                          [](const std::string& line) { return line.starts_with("move "); }),
            3);
  EXPECT_EQ(std::count(output.begin(), output.end(), "pong 1"), 1);
  EXPECT_EQ(std::count(output.begin(), output.end(), "pong 99"), 0);

  Session crlf;
  std::string text;
  for (const std::string& line : input) text += line + "\r\n";
  const std::string args = "--io-mode xboard --brain-mode choose_first_from_list --logfile " +
                           crlf.path("varnek.log") + " --pgnfile " + crlf.path("games.pgn");
  EXPECT_EQ(crlf.run(args, text), output);
  EXPECT_EQ(crlf.logLines(), session.logLines());
  EXPECT_EQ(crlf.pgnLines(), pgn());

  Session inner;
  EXPECT_EQ(
      inner.run("--io-mode xboard --logfile " + inner.path("varnek.log"), "ping 1\r2\r\nping 3\r"),
      (Lines{"pong 1\r2", "pong 3\r"}));
}
