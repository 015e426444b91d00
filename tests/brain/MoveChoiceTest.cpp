/*
 * Tests MoveChoice, which holds one candidate move's running score. Brain::addScore merges
 * repeated scores for the same move into a single candidate, and addValue adds to the total. Each
 * contribution is kept as a "reason=>value" entry and counted by its own sign. toText and print
 * show the move, the total, both counts and the reasons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/MoveChoice.h"

using namespace testing_support;

TEST(MoveChoiceTest, PrintsMoveValueCountsAndReasons) {
  Scene initial;
  initial.validateMoves(Color::WHITE);  // caches every successor: "next scene known: yes"
  Candidates candidates;
  Move* e2e4 = find(initial.getMoves(Color::WHITE), "e2e4");
  // Both scores go to the same move, so they merge into one candidate: 10000 + 0.2 = 10000.2, with
  // two positive contributions.
  Brain::addScore(candidates, e2e4, 10000, "find checkmate");
  Brain::addScore(candidates, e2e4, 0.2, "f3");
  ASSERT_EQ(candidates.size(), 1u);

  // Capture has to begin before print writes to stdout, and GetCapturedStdout ends it.
  testing::internal::CaptureStdout();
  candidates[0].print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "from: E2, to: E4, movetype: REGULAR, next scene known: yes, , value: 10000.2 "
            "(# inc: 2, # dec: 0)\n"
            "Chosen by: find checkmate=>10000.0, f3=>0.2, \n");
}

TEST(MoveChoiceTest, WrapperOfATypedMovePrintsNull) {
  // A bare Move has no successor scene, so it prints "next scene known: no".
  Move typed(4, 1, 4, 3, MoveType::REGULAR, nullptr, std::nullopt);
  // No starting value and an empty reason make the total print as null and give the single entry
  // "=>null".
  const MoveChoice choice(&typed, std::nullopt, "");
  EXPECT_EQ(choice.toText(),
            "from: E2, to: E4, movetype: REGULAR, next scene known: no, , value: null "
            "(# inc: 0, # dec: 0)\n"
            "Chosen by: =>null, \n");
}

TEST(MoveChoiceTest, ContributionsCountBySignNotByTotal) {
  Move move(0, 1, 0, 2, MoveType::REGULAR, nullptr, std::nullopt);

  // A zero contribution is listed as a reason but counts as neither an increment nor a decrement.
  MoveChoice zero(&move, 0.0, "f9");
  EXPECT_EQ(zero.getValue(), 0.0);
  EXPECT_EQ(zero.getIncrements() + zero.getDecrements(), 0);
  EXPECT_EQ(zero.getChosenBy(), std::vector<std::string>{"f9=>0.0"});

  MoveChoice balanced(&move, 0.5, "f10");
  // -0.5 cancels the 0.5 to a total of 0.0, yet each sign is still counted once.
  balanced.addValue(-0.5, "f11");
  EXPECT_EQ(balanced.getValue(), 0.0);
  EXPECT_EQ(balanced.getIncrements(), 1);
  EXPECT_EQ(balanced.getDecrements(), 1);
  EXPECT_EQ(balanced.getChosenBy(), (std::vector<std::string>{"f10=>0.5", "f11=>-0.5"}));

  // NaN is recorded, counted neither way, and sticks to the total.
  MoveChoice poisoned(&move, 1.0, "f4");
  poisoned.addValue(std::numeric_limits<double>::quiet_NaN(), "f13");
  poisoned.addValue(2.0, "f14");
  EXPECT_TRUE(std::isnan(*poisoned.getValue()));
  // Both increments come from 1.0 and 2.0, because the NaN contribution is counted neither way.
  EXPECT_EQ(poisoned.getIncrements(), 2);
  EXPECT_EQ(poisoned.getDecrements(), 0);
  EXPECT_EQ(poisoned.getChosenBy()[1], "f13=>NaN");
}
