#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "Session.h"
#include "scene/Board.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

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

// One record as the session's PGN file holds it (without the date tag).
Lines record(Color engine, const std::string& result, const std::string& moveLine) {
  const std::string white = engine == Color::WHITE ? kEngine : "opponent";
  const std::string black = engine == Color::WHITE ? "opponent" : kEngine;
  return {"[Event \"" + white + " versus " + black + "\"]",
          "[Site \"?\"]",
          "[Round \"1\"]",
          "[White \"" + white + "\"]",
          "[Black \"" + black + "\"]",
          "[Result \"" + result + "\"]",
          "",
          moveLine + "  " + result,
          ""};
}

// A move as the PGN record writes it, read off the board before the move.
std::string recordText(const Board& before, const Move& move) {
  if (move.getType() == MoveType::SHORT_CASTLING) return "O-O";
  if (move.getType() == MoveType::LONG_CASTLING) return "O-O-O";
  const auto square = [](int x, int y) {
    return std::string{static_cast<char>('a' + x), static_cast<char>('1' + y)};
  };
  std::string text =
      Varnek::pieceLetter(before.getPiece(move.getFromX(), move.getFromY())->getType(), true) +
      square(move.getFromX(), move.getFromY());
  if (before.getPiece(move.getToX(), move.getToY())) text += "x";
  text += square(move.getToX(), move.getToY());
  if (move.getPromoteTo()) {
    text += '=';
    text += Varnek::pieceLetter(*move.getPromoteTo(), true);
  }
  return text;
}

// Replays a record's move line from the initial position: each move must be a legal move of the
// side to move, White's moves carry the full-move number, and a decisive result must be a mate
// of the loser. Returns what is wrong, or an empty text.
std::string replayFault(const std::string& moveLine, const std::string& result) {
  std::istringstream words(moveLine);
  Lines tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  if (tokens.empty() || tokens.back() != result) return "the move line does not end in " + result;
  tokens.pop_back();

  std::vector<std::unique_ptr<Scene>> scenes;
  scenes.push_back(std::make_unique<Scene>());
  Color side = Color::WHITE;
  int number = 1;
  for (std::string token : tokens) {
    if (side == Color::WHITE) {
      const std::string prefix = std::to_string(number) + ".";
      if (!token.starts_with(prefix)) return token + " should be numbered " + prefix;
      token.erase(0, prefix.size());
    }
    Scene& scene = *scenes.back();
    scene.validateMoves(side);
    const std::vector<Move*>& moves = scene.getMoves(side);
    const auto legal = std::find_if(moves.begin(), moves.end(), [&](const Move* move) {
      return recordText(scene.getBoard(), *move) == token;
    });
    if (legal == moves.end()) return token + " is not a legal move here";
    scenes.push_back(scene.successor(**legal));
    side = Varnek::opposite(side);
    if (side == Color::WHITE) ++number;
  }
  scenes.back()->validateMoves(side);
  const bool mated = scenes.back()->hasNoMoves(side);
  const std::string mate = side == Color::WHITE ? "0-1" : "1-0";
  if (mated != (result == mate)) return "the result " + result + " does not fit the last position";
  return "";
}

// One record of a PGN file: its result and its move line (empty for a game without moves).
struct Record {
  std::string result;
  std::string moveLine;
};

std::vector<Record> readRecords(const Lines& pgn) {
  std::vector<Record> records;
  for (const std::string& line : pgn) {
    if (line.starts_with("[Event ") || records.empty()) records.emplace_back();
    if (line.starts_with("[Result \"")) records.back().result = line.substr(9, line.size() - 11);
    if (!line.empty() && !line.starts_with("[")) records.back().moveLine = line;
  }
  return records;
}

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
  // The moves taken back left the game's record, which is written with "?" once discarded.
  EXPECT_EQ(pgn(), record(Color::BLACK, "?", "1.Pd2d4 Pa7a5"));
}

TEST_F(XboardSessionTest, ForceModeRecordsBothSidesUntilGo) {
  EXPECT_EQ(play({"force", "e4", "e5", "go", "Nc6", "new", "go", "e5", "new", "quit"}),
            (Lines{"move a2a4", "move a4a5", "move a2a4", "move a4a5"}));
  // go makes the engine White; the record, under tags that say so, keeps the force moves.
  Lines games = record(Color::WHITE, "*", "1.Pe2e4 Pe7e5 2.Pa2a4 Nb8c6 3.Pa4a5");
  const Lines second = record(Color::WHITE, "*", "1.Pa2a4 Pe7e5 2.Pa4a5");
  games.insert(games.end(), second.begin(), second.end());
  EXPECT_EQ(pgn(), games);
}

// go started a record of its own, so a game that the engine joined after force mode lost the
// moves before it (left in a stray record with "?"), and a game of go alone became one record
// per move.
TEST_F(XboardSessionTest, GoKeepsTheGamesMovesInItsOneRecord) {
  struct Case {
    Lines input;
    Lines output;
    Lines pgn;
  };
  const Case cases[] = {
      // As a front-end starts a game with the engine as Black.
      {{"new", "force", "Nf3", "black", "go", "c4", "new", "quit"},
       {"move a7a5", "move a5a4"},
       record(Color::BLACK, "*", "1.Ng1f3 Pa7a5 2.Pc2c4 Pa5a4")},
      // Every go switches the engine to the side to move; the tags name the last one.
      {{"new", "go", "go", "go", "go", "quit"},
       {"move a2a4", "move a7a5", "move b2b4", "move a5b4"},
       record(Color::BLACK, "?", "1.Pa2a4 Pa7a5 2.Pb2b4 Pa5xb4")},
  };
  int game = 0;
  for (const Case& c : cases) {
    // Each case writes a PGN file of its own.
    const std::string name = "game" + std::to_string(++game) + ".pgn";
    EXPECT_EQ(play(c.input, "--io-mode xboard --brain-mode choose_first_from_list --pgnfile " +
                                session.path(name)),
              c.output)
        << "case " << game;
    EXPECT_EQ(session.pgnLines(name), c.pgn) << "case " << game;
  }
}

TEST_F(XboardSessionTest, EveryGameOfASessionReadsBackAsALegalGame) {
  EXPECT_EQ(play({// The engine joins as Black and is mated.
                  "new", "force", "e4", "black", "go", "Bc4", "Qh5", "Qxf7",
                  // The engine starts as White and is switched to Black in mid-game.
                  "new", "go", "e5", "force", "d6", "d4", "go", "Nf3",
                  // The engine plays both sides.
                  "new", "go", "go", "go", "go",
                  // The engine takes over White after two moves; the session ends inside the game.
                  "new", "force", "d4", "d5", "go", "Nf6", "quit"}),
            (Lines{"move a7a5", "move a5a4", "move a4a3", "1-0 {White mates}", "move a2a4",
                   "move a4a5", "move a7a6", "move b7b5", "move a2a4", "move a7a5", "move b2b4",
                   "move a5b4", "move a2a4", "move a4a5"}));

  const std::vector<Record> records = readRecords(pgn());
  ASSERT_EQ(records.size(), 4u);
  const std::string results[] = {"1-0", "*", "*", "?"};
  for (std::size_t game = 0; game < records.size(); ++game) {
    EXPECT_EQ(records[game].result, results[game]) << "game " << game + 1;
    EXPECT_EQ(replayFault(records[game].moveLine, records[game].result), "")
        << "game " << game + 1 << ": " << records[game].moveLine;
  }
}

// "undo" and "remove" left the moves they took back in the game's record, so it showed moves
// never played, a side moving twice in a row and a shifted numbering.
TEST_F(XboardSessionTest, TakenBackMovesLeaveTheGamesRecord) {
  const Lines taggedOnly = {"[Event \"opponent versus " + kEngine + "\"]",
                            "[Site \"?\"]",
                            "[Round \"1\"]",
                            "[White \"opponent\"]",
                            "[Black \"" + kEngine + "\"]",
                            ""};
  struct Case {
    Lines input;
    Lines pgn;
  };
  const Case cases[] = {
      {{"new", "e2e4", "remove", "d2d4", "quit"}, record(Color::BLACK, "?", "1.Pd2d4 Pa7a5")},
      {{"new", "e2e4", "undo", "undo", "d2d4", "quit"}, record(Color::BLACK, "?", "1.Pd2d4 Pa7a5")},
      // In force mode: the numbering goes on from the moves that stand.
      {{"new", "force", "e2e4", "e7e5", "undo", "d7d5", "Nf3", "quit"},
       record(Color::BLACK, "?", "1.Pe2e4 Pd7d5 2.Ng1f3")},
      {{"new", "force", "e2e4", "e7e5", "Nf3", "Nc6", "remove", "Nc3", "go", "quit"},
       record(Color::BLACK, "?", "1.Pe2e4 Pe7e5 2.Nb1c3 Pa7a5")},
      // After go took the record over.
      {{"new", "force", "e4", "e5", "go", "Nc6", "remove", "Nf6", "quit"},
       record(Color::WHITE, "?", "1.Pe2e4 Pe7e5 2.Pa2a4 Ng8f6 3.Pa4a5")},
      // Every move taken back: a game without moves.
      {{"new", "e4", "remove", "quit"}, taggedOnly},
      // A remove with a single move in the history changes nothing.
      {{"new", "force", "e4", "remove", "e5", "quit"}, record(Color::BLACK, "?", "1.Pe2e4 Pe7e5")},
      // The mate wrote the record: a takeback reaches only moves recorded since, here one of two.
      {{"new", "force", "e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7", "undo", "Qf3", "remove",
        "quit"},
       record(Color::BLACK, "1-0", "1.Pe2e4 Pe7e5 2.Bf1c4 Nb8c6 3.Qd1h5 Ng8f6 4.Qh5xf7")},
  };
  int game = 0;
  for (const Case& c : cases) {
    const std::string name = "game" + std::to_string(++game) + ".pgn";
    play(c.input,
         "--io-mode xboard --brain-mode choose_first_from_list --pgnfile " + session.path(name));
    EXPECT_EQ(session.pgnLines(name), c.pgn) << "case " << game;
  }
}

// Takebacks in and out of force mode, before and after go, over three games: each record holds
// exactly the moves that stand in its game, and reads back as a legal game.
TEST_F(XboardSessionTest, GamesWithTakebacksReadBackAsTheGamesPlayed) {
  EXPECT_EQ(play({// The engine as Black; both commands outside force mode.
                  "new", "e4", "Nf3", "remove", "d4", "undo", "undo", "c4",
                  // Force mode, then the engine joins as Black, then as White.
                  "new", "force", "e4", "e5", "Nf3", "undo", "Nc3", "go", "Bc4", "remove", "force",
                  "d4", "d5", "go",
                  // The engine as White; its own first move taken back, then played again.
                  "new", "go", "e5", "remove", "d5", "undo", "undo", "undo", "go", "quit"}),
            (Lines{"move a7a5", "move a5a4", "move a5a4", "move a5a4", "move a7a5", "move a5a4",
                   "move f1b5", "move a2a4", "move a4a5", "move a4a5", "move a2a4"}));
  const std::vector<Record> records = readRecords(pgn());
  const Record expected[] = {{"*", "1.Pe2e4 Pa7a5 2.Pc2c4 Pa5a4  *"},
                             {"*", "1.Pe2e4 Pe7e5 2.Nb1c3 Pa7a5 3.Pd2d4 Pd7d5 4.Bf1b5  *"},
                             {"?", "1.Pa2a4  ?"}};
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t game = 0; game < records.size(); ++game) {
    EXPECT_EQ(records[game].moveLine, expected[game].moveLine) << "game " << game + 1;
    EXPECT_EQ(replayFault(records[game].moveLine, expected[game].result), "")
        << "game " << game + 1 << ": " << records[game].moveLine;
  }
}

// The full-move number goes up when White is to move again, so with the engine as White its
// first move and Black's reply both carry 1 and its second move 2.
TEST_F(XboardSessionTest, MoveNumberWithTheEngineAsWhite) {
  EXPECT_EQ(play({"new", "go", "e5", "quit"}), (Lines{"move a2a4", "move a4a5"}));
  const Lines log = session.logLines();
  auto first = std::find(log.begin(), log.end(), "In: <go>");
  ASSERT_NE(first, log.end());
  EXPECT_EQ(Lines(first + 1, first + 5),
            (Lines{"(varnek) move 1: a2a4, value: 0.01", "In: <e5>",
                   "got move 1 from opponent: from: E7, to: E5, movetype: REGULAR, next scene "
                   "known: yes, ",
                   "(varnek) move 2: a4a5, value: 0.01"}));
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

// Sixteen pieces is a full side and is accepted, for both colours: the hint and the reply come
// from the edited position (its pieces in square order put the b1 knight first), not from the
// game played before it.
TEST_F(XboardSessionTest, EditAcceptsSixteenPiecesASide) {
  EXPECT_EQ(play({"e4",  "edit", "Ra1", "Nb1", "Bc1", "Qd1", "Ke1",  "Bf1", "Ng1", "Rh1",
                  "Pa2", "Pb2",  "Pc2", "Pd2", "Pe4", "Pf2", "Pg2",  "Ph2", "c",   "Pa7",
                  "Pb7", "Pc7",  "Pd7", "Pe7", "Pf7", "Pg7", "Ph7",  "Ra8", "Nb8", "Bc8",
                  "Qd8", "Ke8",  "Bf8", "Ng8", "Rh8", ".",   "hint", "Nf3", "quit"}),
            (Lines{"move a7a5", "Hint: b1c3", "move a7a5"}));
  EXPECT_TRUE(
      logHas("got move 1 from opponent: from: G1, to: F3, movetype: REGULAR, next scene "
             "known: yes, "));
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
