#include <gtest/gtest.h>

#include "BrainMapFile.h"
#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"

using namespace testing_support;

namespace {

const BrainMap& defaults() {
  static const BrainMap map(std::nullopt);
  return map;
}

}  // namespace

TEST(BrainMaterialTest, InitialPositionIsWorthMinusFourForWhite) {
  // Balanced but for the own-pawn-ahead count: every White back-rank piece has a White pawn on
  // the row above, no Black piece has a Black pawn there (the direction is row 7 for both).
  Scene initial;
  const Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  EXPECT_EQ(brain.shannonValue(initial, Color::WHITE), -4.0);
  EXPECT_EQ(brain.shannonValue(initial, Color::BLACK), 4.0);
}

TEST(BrainMaterialTest, EachWeightMultipliesItsOwnDifference) {
  // White: queen, rook, bishop, two knights (one blocks the a-pawn), an unmoved stuck pawn and a
  // moved pawn; the rook stands under its own pawn. Black: two rooks, three unmoved pawns.
  auto position = scene("Ke1 Qd1 Ra1 Bc1 Nb1 Na3 Pa2 Pb3:1", "Ke8 Ra8 Rh8 Ph7 Pg7 Pf7");
  const double moveDifference = static_cast<double>(position->getMoves(Color::WHITE).size()) -
                                static_cast<double>(position->getMoves(Color::BLACK).size());
  const char* const keys[] = {"f2_q",  "f2_r",  "f2_b",  "f2_k", "f2_p",
                              "f2_lb", "f2_ip", "f2_dp", "f2_m"};
  const double differences[] = {1, -1, 1, 2, -1, -2, 1, 1, moveDifference};
  for (int i = 0; i < 9; ++i) {
    std::string text;
    for (int j = 0; j < 9; ++j) text += std::string(keys[j]) + (i == j ? " 1\n" : " 0\n");
    const BrainMap map = brainMapFrom(text);
    const Brain brain(BrainMode::COMBINED, map, OpeningMode::NONE, nullptr);
    EXPECT_EQ(brain.shannonValue(*position, Color::WHITE), differences[i]) << keys[i];
    EXPECT_EQ(brain.shannonValue(*position, Color::BLACK), -differences[i]) << keys[i];
  }
}

TEST(BrainMaterialTest, SideWithoutMovesCostsTenThousand) {
  const Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  // Two pawns blocking each other, no kings: neither side has a move, the balance alone counts.
  auto neither = scene("Pa2", "Pa3");
  EXPECT_EQ(brain.shannonValue(*neither, Color::WHITE), 0.0);
  // With a Black king, only White is without moves.
  auto whiteStuck = scene("Pa2", "Pa3 Kh8");
  EXPECT_EQ(brain.shannonValue(*whiteStuck, Color::WHITE), 0.1 * (0.0 - 3.0) - 10000);
  EXPECT_EQ(brain.shannonValue(*whiteStuck, Color::BLACK), 0.1 * (3.0 - 0.0) + 10000);
}

TEST(BrainMaterialTest, CountingFunctions) {
  auto position = scene("Ke1 Pe2 Rd3 Pd4 Pa7 Nh1 Pc2:1 Pc3", "Ke8 Rb6 Pb7 Ph2 Pc4");
  const PieceList& white = position->getPieces(Color::WHITE);
  const PieceList& black = position->getPieces(Color::BLACK);
  // Own pawn on the row above: Ke1 (e2), Rd3 (d4), Pc2 (c3); the knight under a Black pawn and
  // the Black king on the last row do not count.
  EXPECT_EQ(Brain::countOwnPawnAhead(white, position->getBoard()), 3);
  EXPECT_EQ(Brain::countOwnPawnAhead(black, position->getBoard()), 1);  // Rb6
  EXPECT_EQ(Brain::countUnmovedPawns(white), 4);
  EXPECT_EQ(Brain::countStuckPawns(white), 2);  // Pc2 behind Pc3, Pc3 before Pc4
  // Pb7 behind its rook and Ph2 before the knight; Pc4 is blocked but may take the rook on d3.
  EXPECT_EQ(Brain::countStuckPawns(black), 2);
  int counts[6] = {};
  Brain::countByType(white, counts);
  Brain::countByType(black, counts);
  const int expected[6] = {2, 0, 2, 0, 1, 8};  // kings, queens, rooks, bishops, knights, pawns
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counts[i], expected[i]) << i;
}

TEST(BrainMaterialTest, BestValueTermTakesTheFirstBestUnlessTheCoinSaysOtherwise) {
  Scene initial;
  initial.validateMoves(Color::WHITE);
  MoveList& moves = initial.getMoves(Color::WHITE);
  for (Move* move : moves) ASSERT_TRUE(move->getResultScene());

  const BrainMap heads = brainMapFrom("f1_max 1\nf1_split 1\n");  // every coin is true
  for (bool random : {false, true}) {
    Brain brain(BrainMode::COMBINED, heads, OpeningMode::NONE, nullptr);
    brain.setRandomEnabled(random);
    double best = -10000;
    const Move* first = nullptr;
    const Move* last = nullptr;
    for (const Move* move : moves) {
      const double value = brain.shannonValue(*move->getResultScene(), Color::WHITE);
      if (value > best) {
        best = value;
        first = move;
      }
      if (value == best) last = move;
    }
    ASSERT_NE(first, last) << "the initial position has several best moves";
    Candidates candidates;
    brain.scoreShannonBest(Color::WHITE, moves, candidates);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].getMove(), random ? last : first);
    EXPECT_EQ(candidates[0].getValue(), best / 52.6 + 0.5);
  }
}
