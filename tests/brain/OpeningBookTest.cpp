/*
 * Tests OpeningBook against the test server through the BookTest fixture. bookValue scores a move
 * by its row's ratio (wins + draws/2 - losses) / losses for the side that moved. It scales that
 * ratio by 2 / |average ratio of that colour|, using averages loaded when the book opens and again
 * at each commit. remember queues moves and forgetLast drops the newest. commitResult adds one
 * game result to each queued move's row, inserting or updating, and then reloads the averages.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "BookServer.h"
#include "SceneBuilder.h"
#include "brain/OpeningBook.h"

using book_server::kPassword;
using book_server::kUser;
using testing_support::find;
using testing_support::scene;

namespace {

const std::string kInitial = "RNBQKBNRPPPPPPPP________________________________pppppppprnbqkbnr";

class OpeningBookTest : public book_server::BookTest {
 protected:
  // A move of the initial scene by its coordinate text.
  const Move& move(const std::string& text) {
    // Both colours are searched because white and black moves alike come from the one initial
    // scene; an unknown text throws so a typo fails the test.
    for (Color color : {Color::WHITE, Color::BLACK})
      if (const Move* found = find(initial_.getMoves(color), text)) return *found;
    throw std::logic_error("no move " + text);
  }
  const Board& board() const { return initial_.getBoard(); }

  Scene initial_;
};

TEST_F(OpeningBookTest, EmptyTableScoresNothingAndScalesByTwo) {
  OpeningBook book(url(), kUser, kPassword);
  for (Color color : {Color::WHITE, Color::BLACK})
    for (const Move* each : initial_.getMoves(color))
      EXPECT_EQ(book.bookValue(board(), color, *each), 0.0) << Varnek::moveToText(*each, true);

  // Averages are loaded when the book opens and after each game, never in between: with the
  // empty table's averages of 1.0 the ratio 2 is scaled by 2.0.
  insertRow(kInitial, "e2e4", "W", 3, 0, 1);
  // The row arrived after the book opened, so the average is still 1.0: ratio (3 - 1) / 1 = 2,
  // times 2 / 1.0, gives 4.
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("e2e4")), 4.0);
  book.resetPending();  // now White's average is 2
  // Now 2 × (2 / 2) = 2.
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("e2e4")), 2.0);
}

TEST_F(OpeningBookTest, EachColourHasItsOwnAverage) {
  insertRow(kInitial, "e2e4", "W", 3, 0, 1);  // ratio 2
  insertRow(kInitial, "d2d4", "W", 1, 2, 1);  // ratio 1: a draw counts half
  insertRow(kInitial, "g1f3", "W", 5, 0, 0);  // never lost: no ratio, not in the average
  OpeningBook book(url(), kUser, kPassword);
  insertRow(kInitial, "e7e5", "B", 1, 0, 3);  // Black's ratio 2, Black's average still 1.0

  // White's ratios 2 and 1 average 1.5, and g1f3 has no losses so it is left out; e2e4 then scores
  // 2 × 2 / 1.5 ≈ 2.67.
  const double whiteScale = 2.0 / 1.5;
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("e2e4")), 2.0 * whiteScale);
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("d2d4")), 1.0 * whiteScale);
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("g1f3")), 0.0);  // however often it won
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("c2c4")), 0.0);  // no row
  // Black's row was inserted after opening, so Black's average is still 1.0 and its ratio 2 gives
  // 4.
  EXPECT_EQ(book.bookValue(board(), Color::BLACK, move("e7e5")), 4.0);
  // The row belongs to the side that played the move.
  EXPECT_EQ(book.bookValue(board(), Color::BLACK, move("e2e4")), 0.0);
}

TEST_F(OpeningBookTest, NegativeAndZeroAverages) {
  insertRow(kInitial, "e7e5", "B", 2, 0, 1);  // Black's ratio ((1 + 0) - 2) / 2 = -0.5
  insertRow(kInitial, "d2d4", "W", 2, 0, 1);  // White's ratios 1 and -1 average exactly 0,
  insertRow(kInitial, "e2e4", "W", 0, 0, 1);  // which counts as no average (1.0)
  OpeningBook book(url(), kUser, kPassword);
  // The value is scaled by the average's size: -0.5 × (2 / 0.5) = -2.
  EXPECT_EQ(book.bookValue(board(), Color::BLACK, move("e7e5")), -0.5 * (2.0 / 0.5));
  // With White's average treated as 1.0, d2d4's ratio 1 gives 2 and e2e4's ratio -1 gives -2.
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("d2d4")), 2.0);
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("e2e4")), -2.0);
}

TEST_F(OpeningBookTest, CommitInsertsThenUpdates) {
  OpeningBook book(url(), kUser, kPassword);
  // The key does not tell the side to move; the colour column does.
  book.remember(board(), Color::WHITE, move("e2e4"));
  book.remember(board(), Color::BLACK, move("e7e5"));
  // The first commit inserts both rows; each remembered move receives the game's white/draw/black
  // counts.
  book.commitResult(1, 0, 0);
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "1/0/0");
  EXPECT_EQ(row(kInitial, "e7e5", "B"), "1/0/0");

  book.remember(board(), Color::WHITE, move("e2e4"));
  // Only e2e4 is pending, because the previous commit cleared the queue, so e7e5's row stays as it
  // was.
  book.commitResult(0, 1, 0);
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "1/1/0");
  EXPECT_EQ(row(kInitial, "e7e5", "B"), "1/0/0");
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(OpeningBookTest, MoveRememberedTwiceCountsTwice) {
  OpeningBook book(url(), kUser, kPassword);
  book.remember(board(), Color::WHITE, move("g1f3"));
  // The same move queued twice is applied twice to one row: an insert, then an update, for black =
  // 2.
  book.remember(board(), Color::WHITE, move("g1f3"));
  book.commitResult(0, 0, 1);
  EXPECT_EQ(row(kInitial, "g1f3", "W"), "0/0/2");
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(OpeningBookTest, ForgottenMovesGetNoResult) {
  OpeningBook book(url(), kUser, kPassword);
  book.remember(board(), Color::WHITE, move("e2e4"));
  book.remember(board(), Color::BLACK, move("e7e5"));
  book.remember(board(), Color::WHITE, move("d2d4"));
  // This drops the two newest, e7e5 and d2d4; d7d5 then joins e2e4 in the queue.
  book.forgetLast(2);
  book.remember(board(), Color::BLACK, move("d7d5"));
  book.commitResult(1, 0, 0);
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "1/0/0");
  EXPECT_EQ(row(kInitial, "d7d5", "B"), "1/0/0");
  EXPECT_EQ(rowCount(), 2);

  // More than are remembered forgets them all.
  book.remember(board(), Color::WHITE, move("g1f3"));
  book.forgetLast(3);
  // Nothing is left pending, so this commit writes no row.
  book.commitResult(0, 0, 1);
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(OpeningBookTest, CommitWithoutPendingMovesOnlyReloadsAverages) {
  OpeningBook book(url(), kUser, kPassword);
  book.remember(board(), Color::WHITE, move("e2e4"));
  book.commitResult(0, 0, 1);  // clears the pending moves
  insertRow(kInitial, "d2d4", "W", 3, 0, 1);
  // Between commits the averages stay as the last commit left them; with an average of size 1,
  // d2d4's ratio 2 scores 4.
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("d2d4")), 4.0);

  book.commitResult(1, 0, 0);
  EXPECT_EQ(row(kInitial, "e2e4", "W"), "0/0/1");
  EXPECT_EQ(row(kInitial, "d2d4", "W"), "3/0/1");
  EXPECT_EQ(rowCount(), 2);
  // Ratios -1 and 2 average 0.5.
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("d2d4")), 2.0 * (2.0 / 0.5));
}

TEST_F(OpeningBookTest, SceneKeyTellsTheColoursOfPieces) {
  auto whitePawn = scene("Ke1 Pe4", "Ke8");
  auto blackPawn = scene("Ke1", "Ke8 Pe4");
  const std::string whiteKey = OpeningBook::sceneKey(whitePawn->getBoard());
  const std::string blackKey = OpeningBook::sceneKey(blackPawn->getBoard());
  // e1 is square 4, e4 square 28, e8 square 60.
  std::string expected(64, '_');
  // The key puts each piece at its square index: upper case for White, lower case for Black, '_'
  // where the square is empty.
  expected[4] = 'K';
  expected[60] = 'k';
  expected[28] = 'P';
  EXPECT_EQ(whiteKey, expected);
  expected[28] = 'p';
  EXPECT_EQ(blackKey, expected);

  // Keys that differ only in case are different rows.
  OpeningBook book(url(), kUser, kPassword);
  // The same king move in both scenes lands in separate rows because the two keys differ only in
  // the case of one letter.
  book.remember(whitePawn->getBoard(), Color::WHITE,
                *find(whitePawn->getMoves(Color::WHITE), "e1d1"));
  book.commitResult(1, 0, 0);
  book.remember(blackPawn->getBoard(), Color::WHITE,
                *find(blackPawn->getMoves(Color::WHITE), "e1d1"));
  book.commitResult(0, 0, 1);
  EXPECT_EQ(row(whiteKey, "e1d1", "W"), "1/0/0");
  EXPECT_EQ(row(blackKey, "e1d1", "W"), "0/0/1");
}

TEST_F(OpeningBookTest, FailedStatementMidCommitKeepsWrittenRowsAndPendingMoves) {
  OpeningBook book(url(), kUser, kPassword);
  // The trigger refuses only the insert for g8f6, so the commit fails partway through its queue.
  execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON book FOR EACH ROW BEGIN "
      "IF NEW.move = 'g8f6' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; "
      "END IF; END");
  book.remember(board(), Color::WHITE, move("g1f3"));
  book.remember(board(), Color::BLACK, move("g8f6"));
  book.remember(board(), Color::WHITE, move("b1c3"));
  try {
    book.commitResult(1, 0, 0);
    FAIL() << "the refused insert must fail the commit";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("refused by test"), std::string::npos);
  }
  // g1f3 was written before the failure and stays written; b1c3 comes after it in the queue and
  // was not reached, so only one row exists.
  EXPECT_EQ(row(kInitial, "g1f3", "W"), "1/0/0");
  EXPECT_EQ(rowCount(), 1);

  // The pending moves are still there: committing again writes all three.
  execute("DROP TRIGGER refuse");
  // The queue survived the failure, so all three moves are applied, and g1f3 counts the result a
  // second time.
  book.commitResult(1, 0, 0);
  EXPECT_EQ(row(kInitial, "g1f3", "W"), "2/0/0");
  EXPECT_EQ(row(kInitial, "g8f6", "B"), "1/0/0");
  EXPECT_EQ(row(kInitial, "b1c3", "W"), "1/0/0");
}

class BookWithoutKeyTest : public OpeningBookTest {
 protected:
  // The fixture then creates no table, so each test builds its own or none.
  bool createTable() override { return false; }
};

TEST_F(BookWithoutKeyTest, DuplicateRowsGetOneUpdate) {
  execute(
      "CREATE TABLE book (scene CHAR(64) NOT NULL, move VARCHAR(5) NOT NULL, "
      "color CHAR(1) NOT NULL, white INT NOT NULL, draw INT NOT NULL, black INT NOT NULL)");
  insertRow(kInitial, "e2e4", "W", 1, 0, 0);
  insertRow(kInitial, "e2e4", "W", 1, 0, 0);
  OpeningBook book(url(), kUser, kPassword);
  book.remember(board(), Color::WHITE, move("e2e4"));
  // The matching rows already exist, so nothing is inserted; the sums show that only one of the
  // two duplicates received the +1 (1 + 1 + 1 = 3 over 2 rows).
  book.commitResult(1, 0, 0);
  Statement& sums = sql_->statement("SELECT SUM(white) AS total, COUNT(*) AS n FROM book");
  sums.run({});
  EXPECT_EQ(*sums.getDouble("total"), 3.0);
  EXPECT_EQ(*sums.getInteger("n"), 2);
}

TEST_F(BookWithoutKeyTest, MissingTableFailsWhenTheBookOpens) {
  // Without a book table the constructor itself throws, before any move is scored or remembered.
  EXPECT_THROW(OpeningBook(url(), kUser, kPassword), std::runtime_error);
}

TEST_F(OpeningBookTest, ConnectsOverLoopbackPort) {
  insertRow(kInitial, "e2e4", "W", 3, 0, 1);
  // The same book is reached by host and port instead of url(); the score matches the one over
  // url(): ratio 2 × 2 / 1.0 gives 2 × 2 = 4.
  OpeningBook book("mysql://127.0.0.1:" + book_server::port() + "/" + database_, kUser, kPassword);
  EXPECT_EQ(book.bookValue(board(), Color::WHITE, move("e2e4")), 2.0);
}

TEST_F(OpeningBookTest, ConnectionFailuresNameTheUserButNeverThePassword) {
  const std::string secret = "Secret-Pw-4711";
  struct Case {
    std::string url;
    std::string user;
  };
  for (const Case& each : {
           // Every case must fail to open, and the message must never contain the password, even
           // when the URL itself carries it.
           Case{url(), kUser},                                                // wrong password
           Case{url(), "nobody"},                                             // unknown user
           Case{"mysql://127.0.0.1:1/" + database_, kUser},                   // nothing listens
           Case{book_server::socketUrl("no_such_database"), kUser},           // no database
           Case{"mysql://" + kUser + ":" + secret + "@localhost/db", kUser},  // credentials in URL
       }) {
    try {
      OpeningBook book(each.url, each.user, secret);
      ADD_FAILURE() << each.url << " opened";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
      // The user name is looked for in the message only when the URL has no credentials in it.
      if (each.url.find('@') == std::string::npos) {
        EXPECT_NE(message.find("'" + each.user + "'"), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
