// The protocol and console modes with an opening book open, against the test server.
#include <gtest/gtest.h>

#include <algorithm>

#include "BookServer.h"
#include "frontends/Session.h"

using testing_support::Session;
using Lines = std::vector<std::string>;

namespace {

// Board texts that book rows are keyed by, rank 1 first as the later comment shows; the other two
// are the positions after White's e2e4 and d2d4.
const std::string kInitial = "RNBQKBNRPPPPPPPP________________________________pppppppprnbqkbnr";
const std::string kAfterE4 = "RNBQKBNRPPPP_PPP____________P___________________pppppppprnbqkbnr";
const std::string kAfterD4 = "RNBQKBNRPPP_PPPP___________P____________________pppppppprnbqkbnr";

class ModesBookTest : public book_server::BookTest {
 protected:
  Lines play(const std::string& options, const std::string& input) {
    // Every run logs to the session's directory and learns against the test server, with its user
    // and password.
    Lines output = session.run(options + " --logfile " + session.path("varnek.log") + " --learn '" +
                                   url() + "' " + book_server::kUser + " " + book_server::kPassword,
                               input);
    EXPECT_EQ(session.exitStatus(), 0) << session.errors();
    return output;
  }

  Session session;
};

}  // namespace

TEST_F(ModesBookTest, ProtocolResultCommitsBothSidesMovesOrIsRefused) {
  // "*" and an empty result are refused with a message, and the later 1-0 then commits both sides'
  // moves.
  EXPECT_EQ(play("--io-mode xboard --brain-mode choose_first_from_list",
                 "e4\nresult * {Game aborted}\nresult\nresult 1-0 {White mates}\nquit\n"),
            (Lines{"move a7a5", "Unable to parse 'result'-parameter: \"* {Game aborted}\"",
                   "Unable to parse 'result'-parameter: \"null\""}));
  // row gives white/draw/black counts: "1/0/0" is one White win for that move from that position.
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "1/0/0");
  EXPECT_EQ(row(kAfterE4, "a7a5", "B"), "1/0/0");
  EXPECT_EQ(rowCount(), 2);
  const Lines log = session.logLines();
  EXPECT_NE(
      std::find(log.begin(), log.end(), "Unable to parse 'result'-parameter: \"* {Game aborted}\""),
      log.end());
}

// Moves taken back got the game's result too, so the book rated moves of games never played.
TEST_F(ModesBookTest, ProtocolResultSkipsTakenBackMoves) {
  // remove takes back e2e4 and its reply, so only the d2d4 game reaches the book: two rows.
  EXPECT_EQ(play("--io-mode xboard --brain-mode choose_first_from_list",
                 "new\ne2e4\nremove\nd2d4\nresult 1-0\nquit\n"),
            (Lines{"move a7a5", "move a7a5"}));
  EXPECT_EQ(row(kInitial, "d2d4", "W"), "1/0/0");
  EXPECT_EQ(row(kAfterD4, "a7a5", "B"), "1/0/0");
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(ModesBookTest, ProtocolCombinedModeAnnouncesTheBookTermBeforeItsMove) {
  // Without a brain mode the combined mode prints its book term before the move.
  const Lines output = play("--io-mode xboard", "new\ne2e4\nquit\n");
  ASSERT_EQ(output.size(), 2u);
  EXPECT_EQ(output[0], "Algorithm_LearnWithBook");
  EXPECT_TRUE(output[1].starts_with("move ")) << output[1];
}

// The engine, playing Black with the default brain, mates the person: every move of the game is
// counted as a win for Black.
TEST_F(ModesBookTest, ConsoleMateOfWhiteCommitsABlackWin) {
  // Three moves a side, each a row, all counted as Black wins: six rows.
  play("", "w\nf3\ny\ng4\ny\nh3\ny\n");
  const Lines log = session.logLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{"3. VARNEK moves: d6 to g3 (10000.871266510887)", "White is check-mate"}));
  EXPECT_EQ(row(kInitial, "f2f3", "W"), "0/0/1");
  // The position before the mating move, rank 1 first.
  const std::string beforeMate = std::string("RNBQKBNR") + "PPPPP___" + "_____P_P" + "______P_" +
                                 "___p____" + "___q____" + "ppp_pppp" + "rnb_kbnr";
  EXPECT_EQ(row(beforeMate, "d6g3", "B"), "0/0/1");
  EXPECT_EQ(rowCount(), 6);
  // Every stored row has exactly one Black win and nothing else.
  Statement& blackWins =
      sql_->statement("SELECT COUNT(*) AS n FROM book WHERE white=0 AND draw=0 AND black=1");
  blackWins.run({});
  EXPECT_EQ(*blackWins.getInteger("n"), 6);
}

TEST_F(ModesBookTest, ConsoleMateCommitsTheGame) {
  play("--brain-mode choose_first_from_list", "w\ne4\ny\nBc4\ny\nQh5\ny\nQxf7\ny\n");
  EXPECT_EQ(session.logLines().back(), "Black is check-mate");
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "1/0/0");
  EXPECT_EQ(row(kAfterE4, "a7a5", "B"), "1/0/0");
  // Seven rows: White's four moves and Black's three replies.
  EXPECT_EQ(rowCount(), 7);
}
