#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CandidateTexts.h"
#include "scene/PiecePath.h"

using namespace testing_support;

namespace {

std::vector<std::string> stepTexts(const PiecePath& path) {
  std::vector<std::string> result;
  for (int i = 0; i < path.getStepCount(); ++i)
    result.push_back(Varnek::moveToText(path.getStep(i), true));
  return result;
}

class BrainPathsTest : public TermTest {
 protected:
  // The walk of the piece on the square toward the enemy king of the scene.
  std::unique_ptr<PiecePath> walk(const std::string& square, const Move* lastMove = nullptr) {
    Piece* piece = scene_->getPiece(square[0] - 'a', square[1] - '1');
    return brain_.pathTo(*piece, *scene_, *scene_->findKing(Varnek::opposite(piece->getColor())),
                         lastMove);
  }
  Piece& at(const std::string& square) {
    return *scene_->getPiece(square[0] - 'a', square[1] - '1');
  }
};

}  // namespace

TEST_F(BrainPathsTest, WalkStopsWhereTheKingCanBeTakenAndMarksTheOwnPiecesItMeets) {
  setScene("Kh1 Ra1", "Kh8", Color::WHITE);
  EXPECT_EQ(at("h1").getDefenderCount(), 1);  // the rook's own ray
  EXPECT_EQ(at("a1").getDefenderCount(), 0);
  std::unique_ptr<PiecePath> path = walk("a1");
  ASSERT_TRUE(path);
  // a8 is nearest to h8; from a8 the probe could take the king, which is no step.
  EXPECT_EQ(stepTexts(*path), std::vector<std::string>{"a1a8"});
  EXPECT_EQ(path->getOwner(), &at("a1"));
  // The first probe's ray along rank 1 met the king; the probe on a8 looked down at the real rook.
  EXPECT_EQ(at("h1").getDefenderCount(), 2);
  EXPECT_EQ(at("a1").getDefenderCount(), 1);
}

TEST_F(BrainPathsTest, EqualDistancesKeepTheCandidateGeneratedFirst) {
  // From d4 the knight reaches e6 and c6, both at the same distance from d8; e6 comes first.
  setScene("Ka1 Nd4", "Kd8", Color::WHITE);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stepTexts(*walk("d4")), std::vector<std::string>{"d4e6"});
}

TEST_F(BrainPathsTest, EqualDistancesGoEitherWayWithRandomTies) {
  setScene("Ka1 Nd4", "Kd8", Color::WHITE);
  brain_.setRandomEnabled(true);
  std::set<std::string> firstSteps;
  for (int i = 0; i < 64; ++i) firstSteps.insert(stepTexts(*walk("d4")).at(0));
  EXPECT_EQ(firstSteps, (std::set<std::string>{"d4c6", "d4e6"}));
}

TEST_F(BrainPathsTest, KingTakenFromTheStartSquareGivesAnEmptyPath) {
  // The capture may be the probe's first candidate or come after others.
  for (const char* black : {"Ka2", "Ka8"}) {
    setScene("Kh1 Ra1", black, Color::WHITE);
    std::unique_ptr<PiecePath> path = walk("a1");
    ASSERT_TRUE(path) << black;
    EXPECT_EQ(path->getStepCount(), 0) << black;
  }
}

TEST_F(BrainPathsTest, WalkThatOnlyRepeatsItsStepsHasNoPath) {
  // The king's corridor a1-a2-a3 is closed by its own pieces: a1a2, a2a3, a3a2, and from a2
  // the only way on repeats a2a3 (a1 holds the real king).
  setScene("Ka1 Nb1 Bb2 Nb3 Ba4 Nb4", "Kh8", Color::WHITE);
  EXPECT_EQ(walk("a1"), nullptr);
}

TEST_F(BrainPathsTest, PieceWithoutMovesGetsNoPathWhenPathsAreAssigned) {
  setScene("Kh1 Pe2 Ne3 Ra1", "Ke8", Color::WHITE);
  brain_.assignPathsToKing(*scene_, Color::WHITE, nullptr);
  EXPECT_EQ(at("e2").getPath(), nullptr);  // blocked by its own knight
  ASSERT_NE(at("a1").getPath(), nullptr);
  EXPECT_EQ(stepTexts(*at("a1").getPath()), std::vector<std::string>{"a1a8"});
  EXPECT_EQ(at("a1").getPath()->getOwner(), &at("a1"));
}

TEST_F(BrainPathsTest, OnlyTheLastMoveLetsThePawnsFirstStepTakeEnPassant) {
  auto before = scene("Ke1 Pe5:1", "Kc8 Pd7");
  Move* doubleStep = find(before->getMoves(Color::BLACK), "d7d5");
  ASSERT_TRUE(doubleStep);
  scene_ = before->successor(*doubleStep);
  ASSERT_EQ(at("d5").getAttackerCount(), 1);  // the scene's own en passant capture

  std::unique_ptr<PiecePath> path = walk("e5", scene_->getLastMove());
  ASSERT_TRUE(path);
  EXPECT_EQ(stepTexts(*path), (std::vector<std::string>{"e5d6", "d6d7"}));
  EXPECT_EQ(path->getStep(0).getType(), MoveType::EN_PASSANT);
  EXPECT_EQ(at("d5").getAttackerCount(), 2);  // the probe's entry

  // Without the last move the pawn walks up the e-file onto the last rank and is stuck there.
  EXPECT_EQ(walk("e5"), nullptr);
  EXPECT_EQ(at("d5").getAttackerCount(), 2);
  // So only the king's path (e1d2 d2c3 c3c4 c4c5 c5c6 c6c7) counts toward the mean.
  EXPECT_EQ(brain_.averagePathToKing(*scene_, Color::BLACK), 6.0);
  scene_.reset();  // before the scene whose move it refers to
}

// The rook on d2 is one step (d2d7) from taking the king on d8; the king needs six steps
// (e1e2 first). d7 lies next to the black king; with a bishop on b4 the rook is pinned.
struct BestPathCase {
  const char* black;
  bool allowAttacked;
  const char* firstStep;
};

void PrintTo(const BestPathCase& c, std::ostream* out) {
  *out << c.black << (c.allowAttacked ? ", attacked allowed" : "");
}

class BestPathTest : public BrainPathsTest, public ::testing::WithParamInterface<BestPathCase> {};

TEST_P(BestPathTest, ChoosesTheLowestKeyAmongLegalFirstSteps) {
  const BestPathCase& c = GetParam();
  setScene("Ke1 Rd2", c.black, Color::WHITE);
  brain_.assignPathsToKing(*scene_, Color::WHITE, nullptr);
  ASSERT_EQ(at("d2").getPath()->getStepCount(), 1);
  ASSERT_EQ(at("e1").getPath()->getStepCount(), 6);
  Move* step = brain_.firstStepOfBestPath(*scene_, Color::WHITE, c.allowAttacked);
  ASSERT_TRUE(step);
  EXPECT_EQ(Varnek::moveToText(*step, true), c.firstStep);
  EXPECT_TRUE(step->getResultScene());
}

INSTANTIATE_TEST_SUITE_P(Cases, BestPathTest,
                         ::testing::Values(BestPathCase{"Kd8 Pd7", false, "e1e2"},
                                           BestPathCase{"Kd8 Pd7", true, "d2d7"},
                                           BestPathCase{"Kd8 Pd7 Bb4", true, "e1e2"},
                                           BestPathCase{"Kd8 Pd7 Bb4", false, "e1e2"}));

TEST_F(BrainPathsTest, EqualKeysGoToTheLowerValueThenToTheFirstPiece) {
  // Both rooks are one step from the king on e8 (h1h8, a1a8); a knight on h8 gives the rook on h1
  // the value 3 on its way.
  for (auto [black, expected] : {std::pair{"Ke8", "h1h8"}, std::pair{"Ke8 Nh8", "a1a8"}}) {
    setScene("Kb3 Rh1 Ra1", black, Color::WHITE);
    brain_.assignPathsToKing(*scene_, Color::WHITE, nullptr);
    Move* step = brain_.firstStepOfBestPath(*scene_, Color::WHITE, false);
    ASSERT_TRUE(step) << black;
    EXPECT_EQ(Varnek::moveToText(*step, true), expected) << black;
  }
}

TEST_F(BrainPathsTest, PathWithoutStepsIsPassedOver) {
  // The rook could take the king where it stands (a position set up by hand).
  setScene("Ke1 Ra1", "Ka8", Color::WHITE);
  brain_.assignPathsToKing(*scene_, Color::WHITE, nullptr);
  ASSERT_EQ(at("a1").getPath()->getStepCount(), 0);
  Move* step = brain_.firstStepOfBestPath(*scene_, Color::WHITE, true);
  ASSERT_TRUE(step);
  EXPECT_EQ(Varnek::moveToText(*step, true), "e1d2");  // the king's way to a8
}

TEST_F(BrainPathsTest, HuntKingScoresTheBestFirstStepsAsPathSteps) {
  setScene("Ke1 Rd2", "Kd8 Pd7", Color::WHITE);
  brain_.scoreHuntKing(*scene_, Color::WHITE, nullptr, candidates_);
  EXPECT_EQ(scored(), (std::vector<std::string>{"e1e2 f6_1=>0.5", "d2d7 f6_2=>0.25"}));
  // The candidates hold the paths' own step objects, each with its successor.
  EXPECT_EQ(candidates_[0].getMove(), &at("e1").getPath()->getStep(0));
  EXPECT_EQ(candidates_[1].getMove(), &at("d2").getPath()->getStep(0));
  EXPECT_TRUE(candidates_[1].getMove()->getResultScene());
}

TEST_F(BrainPathsTest, HuntKingScoresOneStepTwiceWhenBothChoicesAgree) {
  setScene("Ke1 Rd2", "Kd8 Pd7 Bb4", Color::WHITE);
  brain_.scoreHuntKing(*scene_, Color::WHITE, nullptr, candidates_);
  EXPECT_EQ(scored(), std::vector<std::string>{"e1e2 f6_1=>0.5 f6_2=>0.25"});
}

TEST_F(BrainPathsTest, KingDistancePrefersTheMoveThatLengthensTheEnemyPaths) {
  // After Nxb2 only the black king walks to h1 (6 steps); after the other knight moves the rook
  // takes 1 or 2 steps, so the mean is 3.5 or 4. The king's own moves are never scored.
  MoveList& moves = setScene("Kh1 Nd1", "Ka8 Rb2", Color::WHITE);
  brain_.scoreKingDistance(scene_->getBoard(), moves, Color::WHITE, candidates_);
  EXPECT_EQ(scored(), std::vector<std::string>{"d1b2 f16=>0.625"});
  EXPECT_EQ(brain_.averagePathToKing(*find(moves, "d1e3")->getResultScene(), Color::WHITE), 3.5);
  EXPECT_EQ(brain_.averagePathToKing(*find(moves, "d1f2")->getResultScene(), Color::WHITE), 4.0);
}

TEST_F(BrainPathsTest, KingDistanceScoresNothingWhenNoEnemyPieceHasAPath) {
  // The black king and bishop are boxed in by their pawns, and the pawns can only walk down their
  // files onto the last rank, where they are stuck.
  MoveList& moves = setScene("Kh1 Nd4", "Ka8 Bb8 Pa7 Pb7 Pc7", Color::WHITE);
  EXPECT_TRUE(std::isnan(brain_.averagePathToKing(*scene_, Color::WHITE)));
  brain_.scoreKingDistance(scene_->getBoard(), moves, Color::WHITE, candidates_);
  EXPECT_TRUE(candidates_.empty());
}

TEST(BrainPathsGameTest, ChosenPathStepsAreLegalMovesThatCanBePlayed) {
  // Self-play as the test mode plays it: the chosen move object (often a path step owned by a
  // piece of the scene) goes into the history, and the next scene refers to it as its last move.
  const BrainMap map(std::nullopt);
  for (bool random : {false, true}) {
    Brain brain(BrainMode::COMBINED, map, OpeningMode::NONE, nullptr);
    brain.setRandomEnabled(random);
    History history;
    auto current = std::make_shared<Scene>();
    Color color = Color::WHITE;
    for (int ply = 0; ply < 120; ++ply) {
      current->validateMoves(color);
      if (current->hasNoMoves(color)) break;
      std::optional<MoveChoice> choice =
          brain.chooseMove(ply / 2 + 1, history, current.get(), color);
      ASSERT_TRUE(choice);
      Move* move = choice->getMove();
      ASSERT_TRUE(Varnek::containsMove(*move, current->getMoves(color))) << move->toString();
      history.emplace_back(current, move);
      current = current->successor(*move);
      color = Varnek::opposite(color);
    }
  }
}
