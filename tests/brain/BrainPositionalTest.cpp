#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "CandidateTexts.h"

using namespace testing_support;

namespace {

using Texts = std::vector<std::string>;

class BrainPositionalTest : public TermTest {};

}  // namespace

TEST_F(BrainPositionalTest, AloneOnRankAndFileIgnoreTheSquareItself) {
  setScene("Kh1 Rd4 Pb4", "Kh8 Pd7", Color::WHITE);
  const Board& board = scene_->getBoard();
  struct Case {
    const char* square;
    bool rank;
    bool file;
  };
  for (Case c : {Case{"d4", false, false}, Case{"d5", true, false}, Case{"h1", true, false},
                 Case{"e7", false, true}, Case{"a1", false, true}, Case{"a2", true, true}}) {
    const int x = c.square[0] - 'a';
    const int y = c.square[1] - '1';
    EXPECT_EQ(Brain::aloneOnRank(board, x, y), c.rank) << c.square;
    EXPECT_EQ(Brain::aloneOnFile(board, x, y), c.file) << c.square;
  }
}

TEST_F(BrainPositionalTest, OpenLinesJudgesDestinationsOnTheCurrentBoard) {
  // The rook shares rank 4 with the pawn and file d with the black pawn. Along its own rank or
  // file it never finds that line empty, since it still stands there; capturing the only piece of
  // rank 7 scores like a move to an empty rank.
  MoveList& moves = setScene("Kh1 Rd4 Pb4", "Kh8 Pd7", Color::WHITE);
  brain_.scoreOpenLines(moves, scene_->getBoard(), candidates_);
  EXPECT_EQ(scored(), (Texts{"d4d5 f9_x=>0.8", "d4d6 f9_x=>0.8", "d4d7 f9_x=>0.8", "d4e4 f9_y=>0.8",
                             "d4f4 f9_y=>0.8", "d4g4 f9_y=>0.8", "d4d3 f9_x=>0.8", "d4d2 f9_x=>0.8",
                             "d4c4 f9_y=>0.8"}));
}

TEST_F(BrainPositionalTest, OpenLinesIgnoresAPieceAloneOnItsRankOrFile) {
  for (auto [white, black] : {std::pair{"Kh1 Rd4", "Kh8 Pd7"}, std::pair{"Kh1 Rd4 Pb4", "Kh8"},
                              std::pair{"Kh1 Qd4", "Kg8 Pd7"}}) {
    candidates_.clear();
    MoveList& moves = setScene(white, black, Color::WHITE);
    brain_.scoreOpenLines(moves, scene_->getBoard(), candidates_);
    EXPECT_EQ(scored(), Texts{}) << white << " / " << black;
  }
}

TEST_F(BrainPositionalTest, OpenLinesCountsAQueenLikeARook) {
  MoveList& moves = setScene("Kh1 Qd4 Pb4", "Kg8 Pd7", Color::WHITE);
  brain_.scoreOpenLines(moves, scene_->getBoard(), candidates_);
  const Texts texts = scored();
  EXPECT_EQ(texts.at(0), "d4d5 f9_x=>0.8");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "d4e5 f9_x=>0.8 f9_y=>0.8"), texts.end());
}

TEST_F(BrainPositionalTest, PromotionToAFreeSquareScoresEachPromotionPiece) {
  MoveList& moves = setScene("Kh1 Pb7:5", "Kh6", Color::WHITE);
  brain_.scorePromotion(moves, *scene_, Color::WHITE, candidates_);
  EXPECT_EQ(scored(), (Texts{"b7b8q f10_o=>1.0", "b7b8b f10_o=>1.0", "b7b8r f10_o=>1.0",
                             "b7b8n f10_o=>1.0"}));
}

TEST_F(BrainPositionalTest, BlackPromotesFromRowOneToRowZero) {
  MoveList& moves = setScene("Kh1", "Ka8 Pc2:5", Color::BLACK);
  brain_.scorePromotion(moves, *scene_, Color::BLACK, candidates_);
  EXPECT_EQ(scored(), (Texts{"c2c1q f10_o=>1.0", "c2c1b f10_o=>1.0", "c2c1r f10_o=>1.0",
                             "c2c1n f10_o=>1.0"}));
}

TEST_F(BrainPositionalTest, PromotionOntoAnAttackedSquareScoresNothing) {
  // b8 is attacked and empty: nothing captured there, so no defender value to undercut. The
  // black rook's square is no square that a black move ends on, so taking it is a free promotion.
  MoveList& moves = setScene("Kh1 Ra1 Pb7:5", "Kh6 Ra8 Qd8", Color::WHITE);
  brain_.scorePromotion(moves, *scene_, Color::WHITE, candidates_);
  EXPECT_EQ(scored(), (Texts{"b7a8q f10_o=>1.0", "b7a8b f10_o=>1.0", "b7a8r f10_o=>1.0",
                             "b7a8n f10_o=>1.0"}));
}

TEST_F(BrainPositionalTest, CentralizeRewardsMinorPiecesAndRooksEnteringTheCentre) {
  // The rook already stands in the centre; queen and pawn moves do not count.
  MoveList& moves = setScene("Kh1 Nc3 Bg2 Rd4 Qa5 Pe2", "Kh8", Color::WHITE);
  brain_.scoreCentralize(moves, *scene_, candidates_);
  EXPECT_EQ(scored(), (Texts{"c3d5 f11=>0.3", "c3e4 f11=>0.3", "g2e4 f11=>0.3", "g2d5 f11=>0.3"}));
}

TEST_F(BrainPositionalTest, CastlingCountsTheKingsDefendersAfterwards) {
  // After O-O-O the rook on d1 and the knight on b3 defend c1; after O-O only the rook on f1.
  MoveList& moves = setScene("Ke1 Ra1 Rh1 Nb3", "Ke8", Color::WHITE);
  brain_.scoreCastling(moves, candidates_, Color::WHITE);
  EXPECT_EQ(scored(), (Texts{"e1c1 f12=>0.425", "e1g1 f12=>0.3625"}));
}

struct GatheringCase {
  const char* white;
  std::vector<std::string> expected;
};

void PrintTo(const GatheringCase& c, std::ostream* out) { *out << c.white; }

class GatheringTest : public BrainPositionalTest,
                      public ::testing::WithParamInterface<GatheringCase> {};

TEST_P(GatheringTest, RewardsRooksAndBishopsMovingCloser) {
  MoveList& moves = setScene(GetParam().white, "Ke8", Color::WHITE);
  brain_.scoreGathering(*scene_, Color::WHITE, moves, candidates_);
  EXPECT_EQ(scored(), GetParam().expected);
}

// Rooks 7 apart; the unmoved king makes the f13_cmin penalty apply to unmoved movers. Moves
// that keep the distance (a single rook, equal distances) do not qualify with random ties off.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatheringTest,
    ::testing::Values(
        GatheringCase{"Ke1 Ra1 Rh1",
                      {"a1b1 f13=>-0.1", "a1c1 f13=>0.0", "a1d1 f13=>0.09999999999999998",
                       "h1g1 f13=>-0.1", "h1f1 f13=>0.0"}},
        GatheringCase{
            "Ke1 Ra1:1 Rh1",
            {"a1b1 f13=>0.4", "a1c1 f13=>0.5", "a1d1 f13=>0.6", "h1g1 f13=>-0.1", "h1f1 f13=>0.0"}},
        GatheringCase{
            "Ke1:1 Ra1 Rh1",
            {"a1b1 f13=>0.4", "a1c1 f13=>0.5", "a1d1 f13=>0.6", "h1g1 f13=>0.4", "h1f1 f13=>0.5"}},
        GatheringCase{"Ke1 Ra1", {}},
        GatheringCase{"Ke1 Bc1 Bf1",
                      {"c1d2 f13=>-0.12360679774997899", "c1e3 f13=>-0.12360679774997899",
                       "f1e2 f13=>-0.12360679774997899", "f1d3 f13=>-0.12360679774997899"}}));

TEST_F(BrainPositionalTest, DevelopmentInTheInitialPosition) {
  scene_ = std::make_unique<Scene>();
  scene_->validateMoves(Color::WHITE);
  MoveList& moves = scene_->getMoves(Color::WHITE);
  brain_.scoreDevelopment(scene_->getBoard(), scene_->getPieces(Color::WHITE), moves, candidates_);
  const Texts texts = scored();
  ASSERT_EQ(texts.size(), 20u);
  for (const std::string& text : texts) {
    const bool knight = text.starts_with("b1") || text.starts_with("g1");
    EXPECT_EQ(text.substr(5), knight ? "f14=>0.2" : "f14p=>0.25") << text;
  }
}

TEST_F(BrainPositionalTest, DevelopmentAverageTruncates) {
  // 4 moves by 3 pieces average 1: the knight (1 move) is not below it, the pawn (0) is.
  MoveList& moves = setScene("Kh1:3 Nb1:1 Pc2", "Kh8", Color::WHITE);
  brain_.scoreDevelopment(scene_->getBoard(), scene_->getPieces(Color::WHITE), moves, candidates_);
  EXPECT_EQ(scored(), (Texts{"c2c4 f14p=>0.25 f14a=>0.05", "c2c3 f14p=>0.25 f14a=>0.05"}));
}

TEST_F(BrainPositionalTest, DevelopmentGivesTheUnmovedKingOnlyTheAverageBonus) {
  MoveList& moves = setScene("Ke1 Rh1:4 Nb1:4", "Ke8", Color::WHITE);
  brain_.scoreDevelopment(scene_->getBoard(), scene_->getPieces(Color::WHITE), moves, candidates_);
  EXPECT_EQ(scored(), (Texts{"e1e2 f14a=>0.05", "e1f1 f14a=>0.05", "e1d1 f14a=>0.05",
                             "e1f2 f14a=>0.05", "e1d2 f14a=>0.05"}));
}

struct RookCutsCase {
  const char* white;
  const char* black;
  Color color;
  std::vector<std::string> expected;
};

void PrintTo(const RookCutsCase& c, std::ostream* out) { *out << c.white << " / " << c.black; }

class RookCutsKingTest : public BrainPositionalTest,
                         public ::testing::WithParamInterface<RookCutsCase> {};

TEST_P(RookCutsKingTest, RewardsARookMovingNextToTheEnemyKingsLines) {
  const RookCutsCase& c = GetParam();
  MoveList& moves = setScene(c.white, c.black, c.color);
  brain_.scoreRookCutsKing(*scene_, moves, c.color, candidates_);
  EXPECT_EQ(scored(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RookCutsKingTest,
    ::testing::Values(
        // Files d and f and rank 7 lie next to the king on e8.
        RookCutsCase{
            "Kh3 Ra1", "Ke8", Color::WHITE, {"a1a7 f17=>1.0", "a1d1 f17=>1.0", "a1f1 f17=>1.0"}},
        // Another rook already cuts the king off, and a rook next to it scores nothing either.
        RookCutsCase{"Kh3 Ra1 Rd2", "Ke8", Color::WHITE, {}},
        // The bishop attacks f1.
        RookCutsCase{"Kh3 Ra1", "Ke8 Bc4", Color::WHITE, {"a1a7 f17=>1.0", "a1d1 f17=>1.0"}},
        RookCutsCase{
            "Ke1", "Kh6 Ra8", Color::BLACK, {"a8d8 f17=>1.0", "a8f8 f17=>1.0", "a8a2 f17=>1.0"}}));

TEST_F(BrainPositionalTest, MobilityGainComparesTheResultsListWithTheLegalCount) {
  // Six legal moves now; the result scenes' pseudo-legal counts are 8, 8, 11, 11, 7 and 9.
  MoveList& moves = setScene("Kh1 Nb1", "Kh8", Color::WHITE);
  brain_.scoreMobilityGain(moves, Color::WHITE, candidates_);
  EXPECT_EQ(scored(), (Texts{"h1h2 f21=>0.05", "h1g1 f21=>0.05", "h1g2 f21=>0.11", "b1c3 f21=>0.11",
                             "b1a3 f21=>0.03", "b1d2 f21=>0.06999999999999999"}));
}

TEST_F(BrainPositionalTest, RookBeforeCastlingPenalisesOnlyUnmovedRooksOfAnUnmovedKing) {
  // Castling itself and the moved rook are not penalised.
  MoveList& moves = setScene("Ke1 Ra1 Rh1:1", "Ke8", Color::WHITE);
  brain_.scoreRookBeforeCastling(scene_->findKing(Color::WHITE), *scene_, moves, candidates_);
  EXPECT_EQ(scored(), (Texts{"a1a2 f27=>-0.5", "a1a3 f27=>-0.5", "a1a4 f27=>-0.5", "a1a5 f27=>-0.5",
                             "a1a6 f27=>-0.5", "a1a7 f27=>-0.5", "a1a8 f27=>-0.5", "a1b1 f27=>-0.5",
                             "a1c1 f27=>-0.5", "a1d1 f27=>-0.5"}));

  candidates_.clear();
  MoveList& kingMoved = setScene("Ke1:1 Ra1", "Ke8", Color::WHITE);
  brain_.scoreRookBeforeCastling(scene_->findKing(Color::WHITE), *scene_, kingMoved, candidates_);
  EXPECT_EQ(scored(), Texts{});
}

TEST_F(BrainPositionalTest, EarlyQueenAndKingMovesStopAtTheMoveLimit) {
  // 17 queen moves, then the king's 4 steps and its castling, each scored once.
  for (auto [moveNumber, reason] :
       {std::pair{1, "f20_idx=>-0.0075"}, std::pair{3, "f20_idx=>-0.0025"}, std::pair{4, ""}}) {
    candidates_.clear();
    MoveList& moves = setScene("Ke1 Qd1 Rh1", "Ke8", Color::WHITE);
    brain_.scoreEarlyQueenKing(*scene_, Color::WHITE, moves, moveNumber, candidates_);
    if (*reason == '\0') {
      EXPECT_EQ(scored(), Texts{}) << moveNumber;
      continue;
    }
    const Texts texts = scored();
    ASSERT_EQ(texts.size(), 22u) << moveNumber;
    EXPECT_EQ(texts.front(), "d1d2 " + std::string(reason));
    EXPECT_EQ(texts[17], "e1e2 " + std::string(reason));
    EXPECT_EQ(texts.back(), "e1g1 " + std::string(reason));
    for (const std::string& text : texts) EXPECT_TRUE(text.ends_with(reason)) << text;
  }
}
