/*
 * Unit tests for Board: where the initial Scene puts pieces, what moving onto an occupied square
 * leaves behind, which piece holds a square when two start on it, and which misuses end the
 * process with "Invariant failed" and exit code 1.
 */
#include <gtest/gtest.h>

#include "SceneBuilder.h"
#include "scene/Board.h"

using namespace testing_support;

TEST(BoardTest, InitialSquares) {
  Scene initial;
  const Board& board = initial.getBoard();
  ASSERT_NE(board.getPiece(0, 0), nullptr);
  EXPECT_EQ(board.getPiece(0, 0)->getType(), PieceType::ROOK);
  EXPECT_EQ(board.getPiece(0, 0)->getColor(), Color::WHITE);
  EXPECT_EQ(board.getPiece(4, 7)->getType(), PieceType::KING);
  EXPECT_EQ(board.getPiece(4, 7)->getColor(), Color::BLACK);
  EXPECT_EQ(board.getPiece(4, 4), nullptr);
}

// The white rook moves from a1 to a6, where the black knight stands; afterwards a6 holds the
// rook's own pointer and a1 is empty.
TEST(BoardTest, MovingOntoAPieceDropsIt) {
  Piece rook(PieceType::ROOK, 0, 0, Color::WHITE, false, false);
  Piece knight(PieceType::KNIGHT, 0, 5, Color::BLACK, false, false);
  PieceList white;
  PieceList black;
  white.push_back(&rook);
  black.push_back(&knight);
  Board board(white, black);
  board.movePiece(0, 0, 0, 5);
  EXPECT_EQ(board.getPiece(0, 5), &rook);
  EXPECT_EQ(board.getPiece(0, 0), nullptr);
}

// Both rooks start on c3; the test expects the piece placed later, the black rook from the second
// list, to hold the square.
TEST(BoardTest, LaterPieceOnTheSameSquareWins) {
  Piece whiteRook(PieceType::ROOK, 2, 2, Color::WHITE, false, false);
  Piece blackRook(PieceType::ROOK, 2, 2, Color::BLACK, false, false);
  PieceList white;
  PieceList black;
  white.push_back(&whiteRook);
  black.push_back(&blackRook);
  Board board(white, black);
  EXPECT_EQ(board.getPiece(2, 2), &blackRook);
}

// Each call below exits: removing from a2, moving from the empty e5, moving a piece onto its own
// square, and reading rank -1.
TEST(BoardDeathTest, InvariantsOfTheGrid) {
  Scene initial;
  Board& board = initial.getBoard();
  EXPECT_EXIT(board.removePiece(0, 1), testing::ExitedWithCode(1), "Invariant failed");
  EXPECT_EXIT(board.movePiece(4, 4, 4, 5), testing::ExitedWithCode(1), "Invariant failed");
  EXPECT_EXIT(board.movePiece(0, 0, 0, 0), testing::ExitedWithCode(1), "Invariant failed");
  EXPECT_EXIT(board.getPiece(0, -1), testing::ExitedWithCode(1), "Invariant failed");

  Piece blackRook(PieceType::ROOK, 2, 2, Color::BLACK, false, false);
  PieceList white;
  PieceList empty;
  white.push_back(&blackRook);
  // A white list holding a black piece is rejected when the Board is built.
  EXPECT_EXIT(Board(white, empty), testing::ExitedWithCode(1), "Invariant failed");
}
