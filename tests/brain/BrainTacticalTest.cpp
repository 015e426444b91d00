#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrainMapFile.h"
#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"

using namespace testing_support;

namespace {

// Each candidate as one line: the move, then its reasons in the order they arrived.
std::vector<std::string> summary(const Candidates& candidates) {
  std::vector<std::string> lines;
  for (const MoveChoice& candidate : candidates) {
    std::string line = Varnek::moveToText(*candidate.getMove(), true);
    for (const std::string& reason : candidate.getChosenBy()) line += " " + reason;
    lines.push_back(line);
  }
  return lines;
}

// A scene with the given side to move, its moves validated so that each carries its successor.
struct Position {
  std::unique_ptr<Scene> scene;
  Color side;
};

Position position(const std::string& white, const std::string& black, Color side) {
  Position result{scene(white, black), side};
  result.scene->validateMoves(side);
  return result;
}

class BrainTacticalTest : public ::testing::Test {
 protected:
  BrainTacticalTest() { lucky_.setRandomEnabled(true); }

  Brain& brain(bool coinWon) { return coinWon ? lucky_ : brain_; }

  BrainMap map_{std::nullopt};
  Brain brain_{BrainMode::COMBINED, map_, OpeningMode::NONE, nullptr};
  // Every draw below 10 is below the split: the coin always lands on the winning side.
  BrainMap luckyMap_{brainMapFrom("f1_split 10\n")};
  Brain lucky_{BrainMode::COMBINED, luckyMap_, OpeningMode::NONE, nullptr};
  Candidates candidates_;
};

struct TermCase {
  const char* white;
  const char* black;
  Color side;
  bool coinWon;
  std::vector<std::string> expected;
};

}  // namespace

TEST_F(BrainTacticalTest, CapturesScoreWhatTheExchangeWins) {
  const TermCase cases[] = {
      // Unattacked after the capture: the cheaper capturer scores more.
      {"Kh1 Qa5 Rd1:1",
       "Kh8 Pd5:1",
       Color::WHITE,
       false,
       {"a5d5 f15_1=>0.11111111111111116", "d1d5 f15_1=>0.5555555555555556"}},
      {"Kh1 Pd4:1", "Ka8 Rd8:1", Color::BLACK, false, {"d8d4 f15_1=>0.5555555555555556"}},
      // Recaptured: our lowest defender (pawn) below theirs (knight) scores f15_2; equal lowest
      // defenders score f15_3 only on a won coin. The pawn taken threatened d4: f15_4 for both.
      {"Kh1 Nf3 Pd4:1",
       "Kh8 Nc6 Pe5:1",
       Color::WHITE,
       false,
       {"f3e5 f15_2=>0.7222222222222222 f15_4=>0.1625", "d4e5 f15_4=>0.1625"}},
      {"Kh1 Nf3 Pd4:1",
       "Kh8 Nc6 Pe5:1",
       Color::WHITE,
       true,
       {"f3e5 f15_2=>0.7222222222222222 f15_4=>0.1625", "d4e5 f15_3=>0.25 f15_4=>0.1625"}},
  };
  for (const TermCase& c : cases) {
    Position p = position(c.white, c.black, c.side);
    Candidates candidates;
    brain(c.coinWon).scoreCaptures(p.scene->getBoard(), p.scene->getMoves(p.side), p.side,
                                   candidates);
    EXPECT_EQ(summary(candidates), c.expected) << c.white << " / " << c.black;
  }
}

TEST_F(BrainTacticalTest, EnPassantIsNoCaptureForCapturesOrCaptureCapturer) {
  std::unique_ptr<Scene> before = scene("Ke1 Pe5:1", "Ke8 Pd7");
  std::unique_ptr<Scene> after = before->successor(*find(before->getMoves(Color::BLACK), "d7d5"));
  after->validateMoves(Color::WHITE);
  MoveList& moves = after->getMoves(Color::WHITE);
  ASSERT_TRUE(contains(moves, "e5d6"));
  brain_.scoreCaptures(after->getBoard(), moves, Color::WHITE, candidates_);
  brain_.scoreCaptureCapturer(after->getBoard(), moves, candidates_);
  EXPECT_TRUE(candidates_.empty());
}

TEST_F(BrainTacticalTest, ProtectionChangeComparesDefendersBeforeAndAfter) {
  // The rook defends the king along the first rank; only f1 puts the rook under the king's cover.
  Position p = position("Kg1:1 Ra1", "Kg8", Color::WHITE);
  brain_.scoreProtectionChange(p.scene->getBoard(), p.scene->getMoves(p.side), candidates_);
  EXPECT_EQ(summary(candidates_), (std::vector<std::string>{"g1g2 f19=>-0.2", "g1h2 f19=>-0.2",
                                                            "g1f2 f19=>-0.2", "a1f1 f19=>0.2"}));

  // A won coin rewards every move that keeps its defenders.
  Candidates lucky;
  lucky_.scoreProtectionChange(p.scene->getBoard(), p.scene->getMoves(p.side), lucky);
  EXPECT_EQ(lucky.size(), p.scene->getMoves(p.side).size());
  EXPECT_EQ(summary(lucky)[1], "g1h1 f19=>0.2");
}

TEST_F(BrainTacticalTest, RescueScoresTheOneBestRescue) {
  const TermCase cases[] = {
      // The knight on a1 is attacked twice and every square it can go to once: with no rescue
      // chosen yet, fewer attackers rescue it.
      {"Kg1:1 Na1", "Ke8 Ra8:1 Rb8:1 Rc8:1 Bh8", Color::WHITE, false, {"a1b3 f7=>2.2"}},
      // The pawn, first in the list, is rescued first; from then on fewer attackers no longer
      // count, so the more valuable knight stays unrescued.
      {"Kg1:1 Pf4:1 Na1",
       "Ke8 Ra8:1 Rb8:1 Rc8:1 Bh8 Pg5:1",
       Color::WHITE,
       false,
       {"f4f5 f7=>2.066666666666667"}},
      // A cheaper piece blocking the attack rescues too; without the coin the first rescue stays.
      {"Kg1:1 Nd1 Ra1:1", "Ke8 Bh8", Color::WHITE, false, {"d1c3 f7=>2.3333333333333335"}},
      {"Kg1:1 Nd1 Ra1:1", "Ke8 Bh8", Color::WHITE, true, {"a1c1 f7=>2.3333333333333335"}},
      // Of two attacked pieces the more valuable one wins, though the knight comes first.
      {"Kh1 Nd4 Rb4:1", "Kh8 Pe5:1 Pa5:1", Color::WHITE, false, {"b4b5 f7=>2.3333333333333335"}},
      {"Kh1 Nf3", "Kh8 Pe5:1", Color::BLACK, false, {"e5e4 f7=>2.066666666666667"}},
  };
  for (const TermCase& c : cases) {
    Position p = position(c.white, c.black, c.side);
    Candidates candidates;
    brain(c.coinWon).scoreRescueAttacked(*p.scene, p.scene->getMoves(p.side), p.side, candidates);
    EXPECT_EQ(summary(candidates), c.expected) << c.white << " / " << c.black;
  }
}

TEST_F(BrainTacticalTest, CaptureCapturerScoresVictimsEvenWhenZero) {
  std::unique_ptr<Scene> before = scene("Kh1 Rd1:1 Na3 Pd4", "Kh8 Nf5 Pb5:1");
  std::unique_ptr<Scene> after = before->successor(*find(before->getMoves(Color::BLACK), "f5d4"));
  after->validateMoves(Color::WHITE);
  brain_.scoreCaptureCapturer(after->getBoard(), after->getMoves(Color::WHITE), candidates_);
  // The knight on d4 has just taken a pawn; the pawn on b5 took nothing but still gets its 0.
  EXPECT_EQ(summary(candidates_),
            (std::vector<std::string>{"d1d4 f22=>0.06666666666666667", "a3b5 f22=>0.0"}));
  EXPECT_EQ(candidates_[1].getIncrements() + candidates_[1].getDecrements(), 0);
}

TEST_F(BrainTacticalTest, MoveIntoAttackCostsByTheMoversValue) {
  const TermCase cases[] = {
      // A pawn takes whatever lands diagonally in front of it.
      {"Kh1 Rd1:1", "Kh8 Pe4:1", Color::WHITE, false, {"d1d3 f24=>-2.0555555555555554"}},
      // The mover of a promotion is the pawn, and each promotion piece is a move of its own.
      {"Ka1 Pe7:5",
       "Kc8 Rh8:1",
       Color::WHITE,
       false,
       {"e7e8q f24=>-1.6111111111111112", "e7e8b f24=>-1.6111111111111112",
        "e7e8r f24=>-1.6111111111111112", "e7e8n f24=>-1.6111111111111112"}},
      {"Kh1 Ra1:1",
       "Kc8 Pe2:5",
       Color::BLACK,
       false,
       {"e2e1q f24=>-1.6111111111111112", "e2e1b f24=>-1.6111111111111112",
        "e2e1r f24=>-1.6111111111111112", "e2e1n f24=>-1.6111111111111112"}},
  };
  for (const TermCase& c : cases) {
    Position p = position(c.white, c.black, c.side);
    Candidates candidates;
    brain(c.coinWon).scoreMoveIntoAttack(p.scene->getBoard(), p.scene->getMoves(p.side), p.side,
                                         candidates);
    EXPECT_EQ(summary(candidates), c.expected) << c.white << " / " << c.black;
  }
}

TEST_F(BrainTacticalTest, CapturePromotedWalksTheOpponentPiecesInTheirOrder) {
  std::vector<Piece> black = pieces("Kh8", Color::BLACK);
  black.emplace_back(PieceType::ROOK, 1, 4, Color::BLACK, 6, false, true);   // b5, promoted
  black.emplace_back(PieceType::QUEEN, 3, 4, Color::BLACK, 6, false, true);  // d5, promoted
  black.emplace_back(PieceType::ROOK, 0, 3, Color::BLACK, 3, false, false);  // a4
  Scene current(pieces("Kh2:1 Rd1:1 Nc3 Ra1:1", Color::WHITE), black);
  current.validateMoves(Color::WHITE);
  brain_.scoreCapturePromoted(current.getMoves(Color::WHITE), current.getPieces(Color::BLACK),
                              candidates_);
  EXPECT_EQ(summary(candidates_),
            (std::vector<std::string>{"c3b5 f25=>0.25", "d1d5 f25=>0.25", "c3d5 f25=>0.25"}));
}

TEST_F(BrainTacticalTest, BlockMobilityThreatRewardsTakingTheMostCrampingPiece) {
  // Rxd1 would leave White 7 of its 19 moves; the queen takes the rook first. The formula's own
  // order of additions leaves a tiny remainder instead of zero.
  Position p = position("Kg1:1 Qd1 Pc2:1 Pe2:1", "Kh8 Rd8:1", Color::WHITE);
  ASSERT_EQ(p.scene->getMoves(Color::WHITE).size(), 19u);
  brain_.scoreBlockMobilityThreat(*p.scene, Color::WHITE, candidates_);
  EXPECT_EQ(summary(candidates_), (std::vector<std::string>{"d1d8 f26=>5.551115123125783E-17"}));
  for (const Move* reply : p.scene->getMoves(Color::BLACK)) EXPECT_TRUE(reply->getResultScene());
}

TEST_F(BrainTacticalTest, BlockMobilityThreatInCheckLeavesCapturesOfTheKingAlone) {
  Position p = position("Kg1:1 Ra1:1", "Kh8 Rg8:1", Color::WHITE);
  brain_.scoreBlockMobilityThreat(*p.scene, Color::WHITE, candidates_);
  int kingCaptures = 0;
  for (const Move* reply : p.scene->getMoves(Color::BLACK)) {
    const bool takesKing = reply->getToX() == 6 && reply->getToY() == 0;
    kingCaptures += takesKing;
    EXPECT_EQ(reply->getResultScene() == nullptr, takesKing) << reply->toString();
  }
  EXPECT_EQ(kingCaptures, 1);
}

TEST_F(BrainTacticalTest, ForkThreatPrefersAPieceThatStartsThreatening) {
  // Rd5 would attack two pieces, but the later Ra8 is a piece without targets that gains one: it
  // becomes the threat with a gain of 1. Bxd8 takes the rook safely and prevents Ra8; Nc8 blocks
  // it on a square the rook attacks, so it only gets the pass that allows attacked squares.
  Position p = position("Kg1:1 Na7 Nb5 Pg5:1 Bb6", "Kh8 Rd8:1", Color::WHITE);
  brain_.scoreForkThreat(*p.scene, p.scene->getBoard(), Color::WHITE,
                         p.scene->getMoves(Color::WHITE), p.scene->getMoves(Color::BLACK),
                         candidates_);
  EXPECT_EQ(summary(candidates_),
            (std::vector<std::string>{"b6d8 f28=>0.325 f28_2_offset=>0.75 f28_3_offset=>0.15",
                                      "a7c8 f28_3_offset=>0.15"}));
  for (const Move* reply : p.scene->getMoves(Color::BLACK)) EXPECT_TRUE(reply->getResultScene());
}

TEST_F(BrainTacticalTest, ForkThreatInCheckComputesNoReplies) {
  Position p = position("Kg1:1 Ra1:1", "Kh8 Rg8:1", Color::WHITE);
  brain_.scoreForkThreat(*p.scene, p.scene->getBoard(), Color::WHITE,
                         p.scene->getMoves(Color::WHITE), p.scene->getMoves(Color::BLACK),
                         candidates_);
  EXPECT_TRUE(candidates_.empty());
  for (const Move* reply : p.scene->getMoves(Color::BLACK)) EXPECT_FALSE(reply->getResultScene());
}

TEST_F(BrainTacticalTest, ExposureCountsMoreValuablePiecesLeftMoreAttacked) {
  // The knight shields the queen from the rook on d8: each knight move exposes it. Rook, queen
  // and king moves expose nothing worth more than the mover; castling moves the rook onto an
  // empty square, which is passed over.
  Position p = position("Ke1 Rh1 Qd1 Nd2", "Ka8 Rd8:1", Color::WHITE);
  ASSERT_TRUE(contains(p.scene->getMoves(Color::WHITE), "e1g1"));
  brain_.scoreExposure(Color::WHITE, p.scene->getBoard(), p.scene->getMoves(Color::WHITE),
                       candidates_);
  EXPECT_EQ(summary(candidates_),
            (std::vector<std::string>{"d2e4 f29=>-1.1", "d2c4 f29=>-1.1", "d2f3 f29=>-1.1",
                                      "d2f1 f29=>-1.1", "d2b3 f29=>-1.1", "d2b1 f29=>-1.1"}));
}

TEST_F(BrainTacticalTest, CaptureDefenceScoresEachPreventedCapture) {
  // Black threatens Rxd2, Rxa8 and exf4. Moving the knight or the a8 rook away leaves the rook a
  // move to the emptied square; taking the rook prevents two captures; every bishop move leaves
  // the pawn without a diagonal move; blocking on b8 or c8 lands on an attacked square.
  Position p = position("Kg1:1 Ra8:1 Nd2 Bf4", "Kh8 Rd8:1 Pe5:1", Color::WHITE);
  brain_.scoreCaptureDefence(p.scene->getBoard(), p.scene->getMoves(Color::WHITE),
                             p.scene->getMoves(Color::BLACK), Color::WHITE, candidates_);
  EXPECT_EQ(summary(candidates_),
            (std::vector<std::string>{"a8d8 f30=>0.5 f30=>0.5", "f4g5 f30=>0.5", "f4h6 f30=>0.5",
                                      "f4e5 f30=>0.5", "f4g3 f30=>0.5", "f4h2 f30=>0.5",
                                      "f4e3 f30=>0.5"}));
}

TEST(BrainTacticalMovesTo, KeepsListOrder) {
  std::unique_ptr<Scene> current = scene("Kh1 Rd1:1 Nc3", "Kh8 Pd5:1");
  EXPECT_EQ(texts(Brain::movesTo(current->getMoves(Color::WHITE), 3, 4)),
            (std::vector<std::string>{"d1d5", "c3d5"}));
  EXPECT_TRUE(Brain::movesTo(current->getMoves(Color::WHITE), 7, 7).empty());
}
