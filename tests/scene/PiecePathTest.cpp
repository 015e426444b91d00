/*
 * Tests for PiecePath, a sequence of moves recorded for one piece: how steps are matched, and the
 * two sums it takes over a scene, namely how many steps land on squares the opponent attacks and
 * the total value of the pieces standing on the step targets.
 */
#include <gtest/gtest.h>

#include "SceneBuilder.h"
#include "scene/PiecePath.h"

using namespace testing_support;

TEST(PiecePathTest, EmptyPath) {
  auto scene = testing_support::scene("Ke1 Ra1", "Ke8");
  PiecePath path(scene->getPiece(0, 0));
  EXPECT_EQ(path.getStepCount(), 0);
  EXPECT_FALSE(path.containsStep(*scene->getMoves(Color::WHITE)[0]));
  EXPECT_EQ(path.countAttackedSteps(*scene), 0);
  EXPECT_EQ(path.sumStepValues(scene->getBoard()), 0);
}

// The promotion piece is ignored when matching, so a queen step matches a rook or no promotion,
// but the move type must agree; the stored step keeps no result scene.
TEST(PiecePathTest, StepsAreMatchedBySquaresAndType) {
  auto scene = testing_support::scene("Ke1 Ra1", "Ke8");
  PiecePath path(scene->getPiece(0, 0));
  path.addStep(Move(0, 6, 0, 7, MoveType::REGULAR, nullptr, PieceType::QUEEN));
  EXPECT_TRUE(path.containsStep(Move(0, 6, 0, 7, MoveType::REGULAR, nullptr, PieceType::ROOK)));
  EXPECT_TRUE(path.containsStep(Move(0, 6, 0, 7, MoveType::REGULAR, nullptr, std::nullopt)));
  EXPECT_FALSE(path.containsStep(Move(0, 6, 0, 7, MoveType::EN_PASSANT, nullptr, std::nullopt)));
  EXPECT_EQ(path.getStep(0).getResultScene(), nullptr);
}

TEST(PiecePathTest, AttackedStepsAndValuesOnTheWay) {
  // The black rook on d8 attacks d1..d7; the white rook walks a1-d1-d8.
  auto scene = testing_support::scene("Kh1 Ra1 Pb2", "Kh8 Rd8");
  PiecePath path(scene->getPiece(0, 0));
  path.addStep(Move(0, 0, 3, 0, MoveType::REGULAR, nullptr, std::nullopt));  // d1: attacked
  path.addStep(Move(3, 0, 3, 7, MoveType::REGULAR, nullptr, std::nullopt));  // d8: the rook
  path.addStep(Move(3, 7, 3, 0, MoveType::REGULAR, nullptr, std::nullopt));  // d1 again
  path.addStep(Move(3, 0, 1, 1, MoveType::REGULAR, nullptr, std::nullopt));  // b2: own pawn
  // d1 is visited twice and counts both times, giving 2; the step onto d8, where the attacking
  // rook itself stands, is not counted.
  EXPECT_EQ(path.countAttackedSteps(*scene), 2);
  // Values come from the pieces on the step targets whatever their colour: the black rook on d8
  // (5) and the own pawn on b2 (1); the empty d1 adds nothing.
  EXPECT_EQ(path.sumStepValues(scene->getBoard()), 5 + 1);
}
