/*
 * Tests two history terms of the brain. The repetition term penalises a move that the same side
 * already played with the same piece type and the same promotion piece. The reply-piece term
 * scores every move from a per-colour table, indexed by the type of the piece that moved last and
 * the type of the piece moving now. Repetition cases play a move list from a built scene, record
 * it in a history and score the side to move. Reply-piece cases score one known move of each piece
 * type in a fixed position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CandidateTexts.h"

using namespace testing_support;

namespace {

using Texts = std::vector<std::string>;

class BrainHistoryTest : public TermTest {
 protected:
  // Plays the moves from the scene, White first, and scores the repetition term for the side to
  // move in the scene reached.
  Texts repetitionsAfter(const std::string& white, const std::string& black,
                         const std::vector<std::string>& moves) {
    History history;
    std::shared_ptr<Scene> current(scene(white, black));
    Color color = Color::WHITE;
    // Colours alternate from White, so an even number of moves leaves White to move.
    for (const std::string& move : moves) {
      current = play(history, current, color, move);
      color = Varnek::opposite(color);
    }
    current->validateMoves(color);
    brain_.scoreRepetition(*current, history, color, current->getMoves(color), candidates_);
    return scored();
  }
};

}  // namespace

// Eight plies play g1f3 twice, yet White's g1f3 is scored only once, with the default f23 weight
// of -3.
TEST_F(BrainHistoryTest, RepetitionPenalisesAMoveOnceHoweverOftenItWasPlayed) {
  EXPECT_EQ(repetitionsAfter("Kh1 Ng1", "Kh8 Ng8",
                             {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}),
            Texts{"g1f3 f23=>-3.0"});
}

// Black's king shuffles between h8 and g8 only to pass the turn; after ten plies White is to move.
TEST_F(BrainHistoryTest, RepetitionNeedsTheSameSideAndPieceType) {
  // The queen's d1d2 was played by the rook; only the king's h1h2 repeats.
  EXPECT_EQ(repetitionsAfter(
                "Kh1 Rd1 Qe1", "Kh8",
                {"d1d2", "h8g8", "d2a2", "g8h8", "h1h2", "h8g8", "h2h1", "g8h8", "e1d1", "h8g8"}),
            Texts{"h1h2 f23=>-3.0"});
  // The fixture's candidates accumulate across calls, so they are cleared before the second scene.
  candidates_.clear();
  // Black's knight played c3b1 before; the white knight's c3b1 is no repetition.
  EXPECT_EQ(repetitionsAfter("Kh1 Ne4", "Kh8 Nc3", {"h1g1", "c3b1", "e4c3", "b1a3"}), Texts{});
}

// The queen leaves a8 and the second pawn reaches a7, so only the queen promotion repeats; any
// other promotion on a7a8 goes unscored.
TEST_F(BrainHistoryTest, RepetitionComparesThePromotionPiece) {
  EXPECT_EQ(
      repetitionsAfter("Kh1 Pa7:4 Pa6:3", "Kh8", {"a7a8q", "h8h7", "a8b8", "h7g7", "a6a7", "g7h7"}),
      Texts{"a7a8q f23=>-3.0"});
}

// One move of each piece type per colour: its mover's letter and its coordinate text.
struct Mover {
  char letter;
  const char* move;
};
// The order P, R, N, B, Q, K must match the letters string in reason, which indexes these arrays
// by letter position.
constexpr Mover kWhiteMovers[] = {{'P', "e2e4"}, {'R', "a1a2"}, {'N', "b1c3"},
                                  {'B', "c1d2"}, {'Q', "d1d2"}, {'K', "h1g1"}};
constexpr Mover kBlackMovers[] = {{'P', "e7e5"}, {'R', "a8a7"}, {'N', "b8c6"},
                                  {'B', "c8d7"}, {'Q', "d8d7"}, {'K', "h8g8"}};
constexpr PieceType kTypes[] = {PieceType::PAWN,   PieceType::ROOK,  PieceType::KNIGHT,
                                PieceType::BISHOP, PieceType::QUEEN, PieceType::KING};

class ReplyPieceTest : public BrainHistoryTest {
 protected:
  // The reply-piece score of each mover type for the colour after a previous move of the type.
  std::vector<double> scores(Color color, PieceType previous) {
    const bool white = color == Color::WHITE;
    // Each mover of the arrays stands on the square its move starts from, with its path clear.
    MoveList& moves = white ? setScene("Kh1 Qd1 Ra1 Bc1 Nb1 Pe2", "Kh8", color)
                            : setScene("Kh1", "Kh8 Qd8 Ra8 Bc8 Nb8 Pe7", color);
    const Piece previousMover(previous, 0, 0, color, false, false);
    // Cleared on every call because reason and the sum test call this repeatedly with the same
    // fixture.
    candidates_.clear();
    brain_.scoreReplyPiece(color, previousMover, scene_->getBoard(), moves, candidates_);
    // Every move is scored.
    EXPECT_EQ(candidates_.size(), moves.size());
    std::vector<double> result;
    // Values follow mover order, so index 0 is the pawn and index 5 the king, whatever order the
    // term produced them in.
    for (const Mover& mover : white ? kWhiteMovers : kBlackMovers) {
      for (const MoveChoice& candidate : candidates_)
        if (Varnek::moveToText(*candidate.getMove(), true) == mover.move)
          result.push_back(*candidate.getValue());
    }
    EXPECT_EQ(result.size(), 6u);
    return result;
  }
  std::string reason(Color color, PieceType previous, char mover) {
    // Called only to fill the candidates for this colour and previous type; its values are not
    // used here.
    scores(color, previous);
    const std::string letters = "PRNBQK";
    for (const MoveChoice& candidate : candidates_) {
      const std::string text = Varnek::moveToText(*candidate.getMove(), true);
      const Mover* movers = color == Color::WHITE ? kWhiteMovers : kBlackMovers;
      // The first entry of the reason list is the term's label with its value.
      if (text == movers[letters.find(mover)].move) return candidate.getChosenBy().at(0);
    }
    return "none";
  }
};

TEST_F(ReplyPieceTest, ScoresByTheTableOfTheSideToMove) {
  struct Case {
    Color color;
    PieceType previous;
    char mover;
    const char* reason;
  };
  // Rows are the previous mover, columns the piece that moves now; the two colours' tables differ.
  for (Case c : {Case{Color::WHITE, PieceType::KNIGHT, 'N', "f32=>0.474623602137609"},
                 Case{Color::WHITE, PieceType::KNIGHT, 'P', "f32=>0.522973261818774"},
                 Case{Color::WHITE, PieceType::PAWN, 'P', "f32=>0.8333733166099749"},
                 Case{Color::WHITE, PieceType::QUEEN, 'K', "f32=>0.08574013843057081"},
                 Case{Color::WHITE, PieceType::KING, 'Q', "f32=>0.0831031237381748"},
                 Case{Color::WHITE, PieceType::BISHOP, 'R', "f32=>0.22401500962797302"},
                 Case{Color::WHITE, PieceType::ROOK, 'B', "f32=>0.21183516277991601"},
                 Case{Color::BLACK, PieceType::PAWN, 'P', "f32=>0.90639096556642"},
                 Case{Color::BLACK, PieceType::QUEEN, 'K', "f32=>0.0822060498955077"},
                 Case{Color::BLACK, PieceType::KING, 'Q', "f32=>0.07898882395808329"},
                 Case{Color::BLACK, PieceType::ROOK, 'B', "f32=>0.190715609743161"},
                 Case{Color::BLACK, PieceType::BISHOP, 'R', "f32=>0.213280852025085"},
                 Case{Color::BLACK, PieceType::KNIGHT, 'K', "f32=>0.128250700801131"}}) {
    // Each failure names the colour, the previous type and the mover letter.
    EXPECT_EQ(reason(c.color, c.previous, c.mover), c.reason)
        << toString(c.color) << " " << toString(c.previous) << " " << c.mover;
  }
}

// For each colour the 36 scores, one for each pair of previous type and current mover, are summed
// after each is divided by 10.
TEST_F(ReplyPieceTest, EachColoursWeightsSumToOne) {
  for (Color color : {Color::WHITE, Color::BLACK}) {
    double sum = 0.0;
    for (PieceType previous : kTypes)
      for (double value : scores(color, previous)) sum += value / 10;  // f32_mul
    EXPECT_NEAR(sum, 1.0, 1e-12) << toString(color);
  }
}
