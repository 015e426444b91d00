/*
 * Tests two check-related terms of the brain on hand-built scenes with White to move. checkValue
 * is compared with a table of cases, each naming the rule it exercises. findCheckmate is expected
 * to give the same fixed bonus to each White move whose check value is non-zero, and none to moves
 * whose value is zero. Both terms read successor scenes that prepared caches in White's moves
 * beforehand.
 */
#include <gtest/gtest.h>

#include "BrainMapFile.h"
#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"

using namespace testing_support;

namespace {

// The scene with a result scene cached in every White move, as the brain has it before any term
// runs. The scenes here need not be legal positions: only the check value's rules count.
std::unique_ptr<Scene> prepared(const std::string& white, const std::string& black) {
  auto result = scene(white, black);
  // Only moves without a cached result scene get one, so a successor computed earlier is kept.
  for (Move* move : result->getMoves(Color::WHITE))
    if (!move->getResultScene()) move->setResultScene(result->successor(*move));
  return result;
}

}  // namespace

TEST(BrainCheckTest, CheckValue) {
  const BrainMap map(std::nullopt);
  Brain brain(BrainMode::COMBINED, map, OpeningMode::NONE, nullptr);
  struct Case {
    const char* white;
    const char* black;
    const char* move;
    double value;
    const char* rule;
  };
  // clang-format off
  const Case cases[] = {
    {"Ke1 Ra1",     "Ke8",     "a1a7", 0,       "quiet move"},
    {"Ke1 Ra1",     "Ke8",     "a1a8", 3,       "gives check"},
    {"Ke6 Ra1",     "Ke8",     "a1a8", 3,       "mate: Black still has pseudo-legal moves"},
    {"Ke1 Ra8 Rh2", "Ke8",     "h2h8", 0,       "Black was in check already"},
    {"Pa2",         "Ke8 Pa4", "a2a3", -100000, "White has no move afterwards"},
    {"Ke1 Pa2",     "Pa4",     "a2a3", 100000,  "Black has no move afterwards"},
    {"Pa2",         "Pa4",     "a2a3", 0,       "neither side has a move afterwards"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case builds a fresh scene, so no cached successor is shared between cases.
    auto position = prepared(c.white, c.black);
    const Move* move = find(position->getMoves(Color::WHITE), c.move);
    // A move missing from White's list stops the case, with its rule named in the failure.
    ASSERT_TRUE(move) << c.rule;
    EXPECT_EQ(brain.checkValue(*position, Color::WHITE, *move), c.value) << c.rule;
  }
}

// The lambda checks that every candidate carries the label 10000.0, so the bonus does not scale
// with the check value or with the f8_ka weight.
TEST(BrainCheckTest, FindCheckmateGivesTheSameBonusToEveryNonZeroValue) {
  const auto bonusMoves = [](const BrainMap& map, const std::string& white,
                             const std::string& black) {
    Brain brain(BrainMode::COMBINED, map, OpeningMode::NONE, nullptr);
    auto position = prepared(white, black);
    Candidates candidates;
    brain.findCheckmate(*position, position->getMoves(Color::WHITE), Color::WHITE, candidates);
    std::vector<std::string> result;
    for (const MoveChoice& candidate : candidates) {
      EXPECT_EQ(candidate.getChosenBy(), std::vector<std::string>{"find checkmate=>10000.0"});
      result.push_back(Varnek::moveToText(*candidate.getMove(), true));
    }
    return result;
  };
  const BrainMap defaults(std::nullopt);
  using Texts = std::vector<std::string>;
  EXPECT_EQ(bonusMoves(defaults, "Ke1 Ra1", "Ke8"), Texts{"a1a8"});
  // Each rook move that gives check earns the bonus, listed in White's move order.
  EXPECT_EQ(bonusMoves(defaults, "Ke1 Ra1 Rh2", "Ke8"), (Texts{"a1a8", "h2h8", "h2e2"}));
  EXPECT_EQ(bonusMoves(defaults, "Pa2", "Ke8 Pa4"), Texts{"a2a3"});  // -100000 earns it too
  EXPECT_EQ(bonusMoves(defaults, "Pa2", "Pa4"), Texts{});
  // Of the three weights tried, only zero turns the bonus off; NaN and -1 still give a1a8 the same
  // 10000.0 label.
  EXPECT_EQ(bonusMoves(brainMapFrom("f8_ka 0"), "Ke1 Ra1", "Ke8"), Texts{});
  EXPECT_EQ(bonusMoves(brainMapFrom("f8_ka NaN"), "Ke1 Ra1", "Ke8"), Texts{"a1a8"});
  EXPECT_EQ(bonusMoves(brainMapFrom("f8_ka -1"), "Ke1 Ra1", "Ke8"), Texts{"a1a8"});
}
