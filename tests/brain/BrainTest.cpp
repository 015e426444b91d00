#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "BrainMapFile.h"
#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "brain/NumberText.h"
#include "scene/SceneMove.h"

using namespace testing_support;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const BrainMap& defaults() {
  static const BrainMap map(std::nullopt);
  return map;
}

// The legal moves of the colour, validated as a front-end would before asking the brain.
MoveList& legalMoves(Scene& scene, Color color) {
  scene.validateMoves(color);
  return scene.getMoves(color);
}

std::vector<std::string> reasons(const std::optional<MoveChoice>& choice) {
  return choice ? choice->getChosenBy() : std::vector<std::string>{};
}

std::string moveText(const std::optional<MoveChoice>& choice) {
  return choice ? Varnek::moveToText(*choice->getMove(), true) : "none";
}

}  // namespace

TEST(BrainTest, AddScoreKeepsOneCandidatePerSquaresTypeAndPromotion) {
  auto promotion = scene("Pe7 Ke1", "Kh8");
  MoveList& moves = legalMoves(*promotion, Color::WHITE);
  Candidates candidates;
  Brain::addScore(candidates, find(moves, "e7e8q"), 1.0, "f10");
  Brain::addScore(candidates, find(moves, "e7e8n"), 2.0, "f10");
  Brain::addScore(candidates, find(moves, "e7e8q"), 0.5, "f11");
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].getValue(), 1.5);
  EXPECT_EQ(candidates[0].getChosenBy(), (std::vector<std::string>{"f10=>1.0", "f11=>0.5"}));
  EXPECT_EQ(candidates[1].getValue(), 2.0);

  // An equal move object without the cached successor still adds to the listed move's candidate,
  // which keeps the object that was scored first.
  Scene initial;
  Move* listed = find(legalMoves(initial, Color::WHITE), "e2e4");
  Move fresh(4, 1, 4, 3, MoveType::REGULAR, nullptr, std::nullopt);
  candidates.clear();
  Brain::addScore(candidates, listed, 1.0, "f4");
  Brain::addScore(candidates, &fresh, 1.0, "f9");
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].getMove(), listed);
  EXPECT_EQ(candidates[0].getValue(), 2.0);
}

// Candidates for the first moves of the initial position, each with the given contributions, and
// the index of the one the selection returns.
class SelectionTest : public testing::Test {
 protected:
  int select(Brain& brain, const std::vector<std::vector<double>>& contributions) {
    MoveList& moves = initial_.getMoves(Color::WHITE);
    Candidates candidates;
    for (std::size_t i = 0; i < contributions.size(); ++i)
      for (double delta : contributions[i]) Brain::addScore(candidates, moves[i], delta, "f");
    const std::optional<MoveChoice> winner = brain.selectWinner(candidates);
    for (std::size_t i = 0; i < contributions.size(); ++i)
      if (winner && winner->getMove() == moves[i]) return static_cast<int>(i);
    return -1;
  }

  Scene initial_;
};

TEST_F(SelectionTest, TotalsThenCountsThenListOrder) {
  Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  ASSERT_FALSE(brain.isRandomEnabled());  // a coin asked with the switch off would fail a check
  struct Case {
    std::vector<std::vector<double>> contributions;
    int winner;
    const char* rule;
  };
  const Case cases[] = {
      {{{1}, {1}, {1}}, 0, "equal totals and counts: the earlier stays"},
      {{{1}, {2}}, 1, "greater total"},
      {{{3}, {1, 1}}, 0, "greater total wins with fewer increments"},
      {{{0.5, 0.5}, {1}}, 0, "equal totals: more increments"},
      {{{1}, {0.5, 0.5}}, 1, "equal totals: more increments, later"},
      {{{2, -1}, {1}}, 1, "equal totals and increments: fewer decrements"},
      {{{1}, {2, -1}}, 0, "more decrements never replace"},
      {{{0}, {-1}}, 0, "zero beats a negative total"},
      {{{kNaN}, {1}}, 0, "a NaN first candidate is never replaced"},
      {{{1}, {kNaN}}, 0, "a later NaN never replaces the best"},
      {{{1}, {kNaN}, {2}}, 2, "a NaN in between changes nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(select(brain, c.contributions), c.winner) << c.rule;
  EXPECT_FALSE(brain.selectWinner(Candidates{}));
}

TEST_F(SelectionTest, CoinBreaksOnlyFullTiesWithTheSwitchOn) {
  // f1_max 1: every draw is 0, so the coin is true when f1_split is 1 and false when it is 0.
  const BrainMap heads = brainMapFrom("f1_max 1\nf1_split 1\n");
  const BrainMap tails = brainMapFrom("f1_max 1\nf1_split 0\n");
  Brain alwaysHeads(BrainMode::RANDOM, heads, OpeningMode::NONE, nullptr);
  Brain alwaysTails(BrainMode::RANDOM, tails, OpeningMode::NONE, nullptr);
  EXPECT_EQ(select(alwaysHeads, {{1}, {1}, {1}}), 2);
  EXPECT_EQ(select(alwaysTails, {{1}, {1}, {1}}), 0);
  alwaysHeads.setRandomEnabled(false);
  EXPECT_EQ(select(alwaysHeads, {{1}, {1}, {1}}), 0);

  // f1_max 0 makes any coin fail, so a selection that gets through asked none.
  const BrainMap broken = brainMapFrom("f1_max 0\n");
  Brain noCoin(BrainMode::RANDOM, broken, OpeningMode::NONE, nullptr);
  EXPECT_EQ(select(noCoin, {{1}, {2}, {0.5, 0.5}, {3, -1}, {1.5, 0.5}}), 4);
  EXPECT_EQ(select(noCoin, {{kNaN}, {kNaN}}), 0);
  EXPECT_THROW(select(noCoin, {{1}, {1}}), std::runtime_error);
}

TEST(BrainTest, CoinFollowsTheBrainMap) {
  const auto flips = [](const std::string& mapText, int times) {
    const BrainMap map = brainMapFrom(mapText);
    Brain brain(BrainMode::RANDOM, map, OpeningMode::NONE, nullptr);
    int heads = 0;
    for (int i = 0; i < times; ++i) heads += brain.coinFlip() ? 1 : 0;
    return heads;
  };
  const int heads = flips("", 1000);  // defaults 10 and 5: one half
  EXPECT_GT(heads, 400);
  EXPECT_LT(heads, 600);
  EXPECT_EQ(flips("f1_split 0", 100), 0);
  EXPECT_EQ(flips("f1_split 10", 100), 100);
  EXPECT_EQ(flips("f1_max 1e300\nf1_split Infinity", 100), 100);  // both saturate
  EXPECT_EQ(flips("f1_max 1.9\nf1_split 0.9", 100), 0);           // toward zero: 1 and 0
  for (const char* bad : {"f1_max 0", "f1_max 0.9", "f1_max -3", "f1_max NaN", "f1_max -1e300"}) {
    EXPECT_THROW(flips(bad, 1), std::runtime_error) << bad;
  }
}

TEST(BrainDeathTest, CoinWithTheSwitchOffIsAProgrammingError) {
  Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  EXPECT_DEATH(brain.coinFlip(), "randomEnabled_");
}

TEST(BrainTest, NoLegalMoveGivesNone) {
  auto mated = scene("Kh1", "Qg2 Kf3");
  legalMoves(*mated, Color::WHITE);
  for (BrainMode mode : {BrainMode::RANDOM, BrainMode::COMBINED}) {
    Brain brain(mode, defaults(), OpeningMode::RANDOM, nullptr);
    EXPECT_FALSE(brain.chooseMove(1, {}, mated.get(), Color::WHITE));
  }
}

TEST(BrainTest, FirstFromListWithTheCheckmateBonus) {
  Brain brain(BrainMode::CHOOSE_FIRST_FROM_LIST, defaults(), OpeningMode::NONE, nullptr);

  Scene initial;
  MoveList& moves = legalMoves(initial, Color::WHITE);
  std::optional<MoveChoice> choice = brain.chooseMove(1, {}, &initial, Color::WHITE);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->getMove(), moves[0]);
  EXPECT_EQ(choice->getValue(), 0.01);
  EXPECT_EQ(reasons(choice), std::vector<std::string>{"f4=>0.01"});

  // The pawn's only move checks, and it is the first move of the list.
  auto checkFirst = scene("Pd6:1 Ke1", "Ke8");
  legalMoves(*checkFirst, Color::WHITE);
  choice = brain.chooseMove(3, {}, checkFirst.get(), Color::WHITE);
  EXPECT_EQ(moveText(choice), "d6d7");
  EXPECT_EQ(choice->getValue(), 10000.01);
  EXPECT_EQ(reasons(choice), (std::vector<std::string>{"find checkmate=>10000.0", "f4=>0.01"}));

  // The same check behind the king's moves wins against the first move.
  auto checkLater = scene("Ke1 Pd6:1", "Ke8");
  legalMoves(*checkLater, Color::WHITE);
  choice = brain.chooseMove(3, {}, checkLater.get(), Color::WHITE);
  EXPECT_EQ(moveText(choice), "d6d7");
  EXPECT_EQ(reasons(choice), std::vector<std::string>{"find checkmate=>10000.0"});
}

TEST(BrainTest, OpeningModeDecidesEachSidesFirstMove) {
  auto checkFirst = scene("Pd6:1 Ke1", "Ke8");
  legalMoves(*checkFirst, Color::WHITE);
  // Opening random: a random legal move with the single reason f3, whatever the brain mode; the
  // checking move gets no bonus.
  for (BrainMode mode :
       {BrainMode::CHOOSE_FIRST_FROM_LIST, BrainMode::SIMPLE_SHANNON, BrainMode::COMBINED}) {
    Brain brain(mode, defaults(), OpeningMode::RANDOM, nullptr);
    const std::optional<MoveChoice> choice =
        brain.chooseMove(1, {}, checkFirst.get(), Color::WHITE);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->getValue(), 0.2);
    EXPECT_EQ(reasons(choice), std::vector<std::string>{"f3=>0.2"});
    EXPECT_TRUE(Varnek::containsMove(*choice->getMove(), checkFirst->getMoves(Color::WHITE)));
  }
  // After move 1 the opening mode plays no part; without a book, BOOK is NONE.
  Brain random(BrainMode::CHOOSE_FIRST_FROM_LIST, defaults(), OpeningMode::RANDOM, nullptr);
  EXPECT_EQ(random.chooseMove(2, {}, checkFirst.get(), Color::WHITE)->getValue(), 10000.01);
  Brain book(BrainMode::CHOOSE_FIRST_FROM_LIST, defaults(), OpeningMode::BOOK, nullptr);
  EXPECT_EQ(book.chooseMove(1, {}, checkFirst.get(), Color::WHITE)->getValue(), 10000.01);
}

TEST(BrainTest, RandomModeScoresOneRandomMove) {
  Scene initial;
  MoveList& moves = legalMoves(initial, Color::WHITE);
  Brain brain(BrainMode::RANDOM, defaults(), OpeningMode::NONE, nullptr);
  EXPECT_TRUE(brain.isRandomEnabled());
  std::set<const Move*> chosen;
  for (int i = 0; i < 100; ++i) {
    const std::optional<MoveChoice> choice = brain.chooseMove(2, {}, &initial, Color::WHITE);
    ASSERT_TRUE(choice);
    EXPECT_EQ(reasons(choice), std::vector<std::string>{"f3=>0.2"});
    EXPECT_NE(std::find(moves.begin(), moves.end(), choice->getMove()), moves.end());
    chosen.insert(choice->getMove());
  }
  EXPECT_GT(chosen.size(), 5u);
}

TEST(BrainTest, SimpleShannonTakesTheBestScene) {
  auto rookHangs = scene("Ke1 Rd1", "Kh8 Rd5");
  legalMoves(*rookHangs, Color::WHITE);
  Brain brain(BrainMode::SIMPLE_SHANNON, defaults(), OpeningMode::NONE, nullptr);
  const std::optional<MoveChoice> choice = brain.chooseMove(5, {}, rookHangs.get(), Color::WHITE);
  ASSERT_EQ(moveText(choice), "d1d5");
  const double best = brain.shannonValue(*choice->getMove()->getResultScene(), Color::WHITE);
  EXPECT_EQ(choice->getValue(), best / 52.6 + 0.5);
  EXPECT_EQ(reasons(choice),
            std::vector<std::string>{"f5=>" + Varnek::numberText(best / 52.6 + 0.5)});
}

TEST(BrainTest, FallBacksWhenNoTermScores) {
  // The rescue mode finds nothing attacked in the initial position: the best value decides.
  Scene initial;
  legalMoves(initial, Color::WHITE);
  Brain rescue(BrainMode::TARQ_RESCUE_OBJECTS, defaults(), OpeningMode::NONE, nullptr);
  std::optional<MoveChoice> choice = rescue.chooseMove(2, {}, &initial, Color::WHITE);
  ASSERT_TRUE(choice);
  ASSERT_EQ(choice->getChosenBy().size(), 1u);
  EXPECT_EQ(choice->getChosenBy()[0].substr(0, 4), "f5=>");

  // Every scene value NaN: the best-value term scores nothing, the random move decides.
  const BrainMap poisoned = brainMapFrom("f2_q NaN\n");
  Brain shannon(BrainMode::SIMPLE_SHANNON, poisoned, OpeningMode::NONE, nullptr);
  choice = shannon.chooseMove(2, {}, &initial, Color::WHITE);
  EXPECT_EQ(reasons(choice), std::vector<std::string>{"f3=>0.2"});
}

TEST(BrainTest, CombinedModeRunsTheCheckmateTermFirst) {
  auto checkLater = scene("Ke1 Pd6:1", "Ke8");
  legalMoves(*checkLater, Color::WHITE);
  Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  const std::optional<MoveChoice> choice = brain.chooseMove(3, {}, checkLater.get(), Color::WHITE);
  EXPECT_EQ(moveText(choice), "d6d7");
  EXPECT_EQ(reasons(choice).at(0), "find checkmate=>10000.0");
}

// The reply-piece term reads the history entry before the last; a game from an edited position
// can reach a later move number with fewer entries, which once indexed before the list.
TEST(BrainTest, CombinedModeWithAShortHistory) {
  auto start = std::make_shared<Scene>();
  Move* e2e4 = find(legalMoves(*start, Color::WHITE), "e2e4");
  std::unique_ptr<Scene> next = start->successor(*e2e4);
  legalMoves(*next, Color::BLACK);
  const History history{SceneMove(start, e2e4)};
  Brain brain(BrainMode::COMBINED, defaults(), OpeningMode::NONE, nullptr);
  EXPECT_TRUE(brain.chooseMove(5, history, next.get(), Color::BLACK));
  EXPECT_TRUE(brain.chooseMove(5, {}, next.get(), Color::BLACK));
}
