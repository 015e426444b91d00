/*
 * Tests for Piece: what copy keeps and drops, what equals compares, move counting, promotion and
 * piece values, the lowest defender value, attacker entries for probe pieces, and the constructor
 * and accessor invariants that end the process with exit code 1.
 */
#include <gtest/gtest.h>

#include "SceneBuilder.h"
#include "scene/Piece.h"
#include "scene/PiecePath.h"

using namespace testing_support;

TEST(PieceTest, CopyKeepsIdentityAndDropsAnnotations) {
  Scene initial;
  Piece* e2 = initial.getPiece(4, 1);
  // The pawn on e2 is defended by the queen, king, bishop and knight, four in all; the copy must
  // lose these, the victims and the path, while equals still holds.
  ASSERT_EQ(e2->getDefenderCount(), 4);
  e2->setPath(std::make_unique<PiecePath>(e2));

  Piece copy = e2->copy();
  EXPECT_TRUE(copy.equals(*e2));
  EXPECT_EQ(copy.getType(), PieceType::PAWN);
  EXPECT_EQ(copy.getDefenderCount(), 0);
  EXPECT_EQ(copy.getVictimCount(), 0);
  EXPECT_EQ(copy.getLowestDefenderValue(), Piece::kNoDefenderValue);
  EXPECT_EQ(copy.getPath(), nullptr);
}

TEST(PieceTest, EqualityComparesTypeSquareColourAndMoveCount) {
  Piece rook(PieceType::ROOK, 0, 0, Color::WHITE, 0, false, false);
  // The two trailing flags take no part in equality, while the move count does.
  EXPECT_TRUE(rook.equals(Piece(PieceType::ROOK, 0, 0, Color::WHITE, 0, true, true)));
  EXPECT_FALSE(rook.equals(Piece(PieceType::ROOK, 0, 0, Color::WHITE, 1, false, false)));
  EXPECT_FALSE(rook.equals(Piece(PieceType::ROOK, 0, 0, Color::BLACK, 0, false, false)));
  EXPECT_FALSE(rook.equals(Piece(PieceType::KNIGHT, 0, 0, Color::WHITE, 0, false, false)));
  EXPECT_FALSE(rook.equals(Piece(PieceType::ROOK, 1, 0, Color::WHITE, 0, false, false)));
}

TEST(PieceTest, MovingCountsEveryMove) {
  // The six-argument constructor starts the piece as not yet moved; moveTo counts even a move onto
  // the square it already stands on.
  Piece king(PieceType::KING, 4, 0, Color::WHITE, false, false);
  EXPECT_TRUE(king.hasNotMoved());
  king.moveTo(4, 0);
  EXPECT_EQ(king.getMoveCount(), 1);
  EXPECT_FALSE(king.hasNotMoved());
}

// Values checked: pawn 1, knight and bishop 3, rook 5, queen 9, king 15; promotion changes type
// and value and marks the piece promoted, a mark that copy keeps.
TEST(PieceTest, PromotionAndValues) {
  Piece pawn(PieceType::PAWN, 0, 6, Color::WHITE, false, false);
  EXPECT_EQ(pawn.getValue(), 1);
  pawn.promote(PieceType::KNIGHT);
  EXPECT_EQ(pawn.getType(), PieceType::KNIGHT);
  EXPECT_EQ(pawn.getValue(), 3);
  EXPECT_TRUE(pawn.isPromoted());
  EXPECT_TRUE(pawn.copy().isPromoted());
  const std::pair<PieceType, int> values[] = {
      {PieceType::ROOK, 5}, {PieceType::BISHOP, 3}, {PieceType::QUEEN, 9}, {PieceType::KING, 15}};
  for (auto [type, value] : values)
    EXPECT_EQ(Piece(type, 0, 0, Color::BLACK, false, false).getValue(), value);
}

TEST(PieceTest, LowestDefenderValue) {
  Piece target(PieceType::KNIGHT, 3, 3, Color::WHITE, false, false);
  EXPECT_EQ(target.getLowestDefenderValue(), 16);  // nobody defends it
  target.addDefender(Piece(PieceType::QUEEN, 3, 0, Color::WHITE, false, false));
  target.addDefender(Piece(PieceType::PAWN, 2, 2, Color::WHITE, false, false));
  target.addDefender(Piece(PieceType::ROOK, 3, 7, Color::WHITE, false, false));
  // The lowest value among the defenders wins, here the pawn's 1, though it was added between the
  // queen and the rook.
  EXPECT_EQ(target.getLowestDefenderValue(), 1);
  EXPECT_EQ(target.getDefenderCount(), 3);
}

// A probe walked again and again (a front-end asking for a hint over and over) keeps adding its
// en passant attacker entry; only real attackers are bounded.
TEST(PieceTest, ProbeAttackerEntriesAreNotBounded) {
  Piece pawn(PieceType::PAWN, 3, 4, Color::BLACK, 1, false, false);
  // The first trailing flag set to true makes this pawn the probe.
  Piece probe(PieceType::PAWN, 4, 4, Color::WHITE, 1, true, false);
  for (int i = 0; i < 40; ++i) pawn.addAttacker(probe);
  std::vector<Move> moves;
  // Generating the black pawn's moves in a scene of two kings leaves all 40 entries in place.
  pawn.generateMoves(*scene("Ke1", "Ke8"), moves, nullptr, nullptr);
  EXPECT_EQ(pawn.getAttackerCount(), 40);
}

TEST(PieceDeathTest, InvariantsOfPieces) {
  // Rank 8 is off the board, and a negative move count is rejected.
  EXPECT_EXIT(Piece(PieceType::ROOK, 0, 8, Color::WHITE, false, false), testing::ExitedWithCode(1),
              "Invariant failed");
  EXPECT_EXIT(Piece(PieceType::ROOK, 0, 0, Color::WHITE, -1, false, false),
              testing::ExitedWithCode(1), "Invariant failed");
  Piece fresh(PieceType::ROOK, 0, 0, Color::WHITE, false, false);
  // Reading the attacker count of a freshly built piece exits.
  EXPECT_EXIT(fresh.getAttackerCount(), testing::ExitedWithCode(1), "Invariant failed");
  Piece probe(PieceType::ROOK, 0, 0, Color::WHITE, 0, true, false);
  // Adding an attacker to a probe piece exits, though the probe itself could be added as an
  // attacker above.
  EXPECT_EXIT(probe.addAttacker(fresh), testing::ExitedWithCode(1), "Invariant failed");
}
