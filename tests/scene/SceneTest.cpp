#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "SceneBuilder.h"
#include "scene/PiecePath.h"
#include "scene/Scene.h"

using namespace testing_support;

namespace {

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// Plays a move of the scene's list on a fresh successor.
std::unique_ptr<Scene> play(Scene& scene, Color color, const std::string& move) {
  scene.validateMoves(color);
  Move* listed = find(scene.getMoves(color), move);
  EXPECT_NE(listed, nullptr) << move;
  return scene.successor(*listed);
}

}  // namespace

TEST(SceneTest, InitialMoveListsInGenerationOrder) {
  Scene initial;
  EXPECT_EQ(texts(initial.getMoves(Color::WHITE)),
            split("a2a4 a2a3 b2b4 b2b3 c2c4 c2c3 d2d4 d2d3 e2e4 e2e3 f2f4 f2f3 g2g4 g2g3 h2h4 "
                  "h2h3 b1c3 b1a3 g1h3 g1f3"));
  EXPECT_EQ(texts(initial.getMoves(Color::BLACK)),
            split("a7a5 a7a6 b7b5 b7b6 c7c5 c7c6 d7d5 d7d6 e7e5 e7e6 f7f5 f7f6 g7g5 g7g6 h7h5 "
                  "h7h6 b8c6 b8a6 g8h6 g8f6"));
  EXPECT_EQ(initial.getLastMove(), nullptr);
  EXPECT_FALSE(initial.areMovesValidated());

  initial.validateMoves(Color::WHITE);
  EXPECT_EQ(initial.getMoves(Color::WHITE).size(), 20u);
  EXPECT_EQ(initial.getMoves(Color::BLACK).size(), 20u);
  EXPECT_FALSE(initial.hasNoMoves(Color::WHITE));
  EXPECT_FALSE(initial.hasNoMoves(Color::BLACK));
}

TEST(SceneTest, InitialBookkeeping) {
  Scene initial;
  for (const Piece* piece : initial.getPieces(Color::WHITE)) {
    bool mobile = piece->getType() == PieceType::PAWN || piece->getType() == PieceType::KNIGHT;
    EXPECT_EQ(piece->getPossibleMoveCount(), mobile ? 2 : 0);
    EXPECT_EQ(piece->getCaptureTargetCount(), 0);
    EXPECT_EQ(piece->getAttackerCount(), 0);
  }
  struct Defence {
    int x, y, count, lowest;
  };
  const Defence defences[] = {
      {4, 1, 4, 3},   // e2: g1 knight, f1 bishop, queen, king
      {3, 1, 4, 3},   // d2: b1 knight, c1 bishop, queen, king
      {3, 0, 1, 15},  // d1 queen: the king
      {4, 0, 1, 9},   // e1 king: the queen
      {0, 1, 1, 5},   // a2: the a1 rook
      {1, 0, 1, 5},   // b1 knight: the a1 rook
  };
  for (const Defence& d : defences) {
    const Piece* piece = initial.getPiece(d.x, d.y);
    EXPECT_EQ(piece->getDefenderCount(), d.count) << d.x << "," << d.y;
    EXPECT_EQ(piece->getLowestDefenderValue(), d.lowest) << d.x << "," << d.y;
  }
}

TEST(SceneTest, SuccessorPlaysTheMoveOnCopies) {
  Scene initial;
  initial.validateMoves(Color::WHITE);
  Move* e2e4 = find(initial.getMoves(Color::WHITE), "e2e4");
  std::unique_ptr<Scene> next = initial.successor(*e2e4);
  EXPECT_EQ(next->getLastMove(), e2e4);
  EXPECT_EQ(next->getPiece(4, 1), nullptr);
  ASSERT_NE(next->getPiece(4, 3), nullptr);
  EXPECT_EQ(next->getPiece(4, 3)->getMoveCount(), 1);
  EXPECT_NE(next->getPiece(0, 0), initial.getPiece(0, 0));
  EXPECT_NE(initial.getPiece(4, 1), nullptr);
  EXPECT_EQ(e2e4->getMovedPiece(), e2e4->getResultScene()->getPiece(4, 3));
}

TEST(SceneTest, CaptureRecordsTheVictimForOneScene) {
  auto scene = testing_support::scene("Ke1 Rd1", "Ke8 Nd5");
  auto captured = play(*scene, Color::WHITE, "d1d5");
  EXPECT_EQ(captured->getPieces(Color::BLACK).size(), 1u);
  EXPECT_EQ(captured->getPiece(3, 4)->getVictimCount(), 1);
  auto later = play(*captured, Color::BLACK, "e8f8");
  EXPECT_EQ(later->getPiece(3, 4)->getVictimCount(), 0);
}

TEST(SceneTest, EnPassantOnlyUnderItsConditions) {
  auto scene = testing_support::scene("Ke1 Pe5:2", "Ke8 Pd7 Pa7");
  auto afterDoubleStep = play(*scene, Color::BLACK, "d7d5");
  Move* capture = find(afterDoubleStep->getMoves(Color::WHITE), "e5d6");
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getType(), MoveType::EN_PASSANT);
  EXPECT_EQ(afterDoubleStep->getPiece(3, 4)->getAttackerCount(), 1);
  EXPECT_EQ(afterDoubleStep->getPiece(4, 4)->getCaptureTargetCount(), 0);

  auto taken = play(*afterDoubleStep, Color::WHITE, "e5d6");
  EXPECT_EQ(taken->getPiece(3, 4), nullptr);
  EXPECT_EQ(taken->getPieces(Color::BLACK).size(), 2u);
  EXPECT_EQ(taken->getPiece(3, 5)->getColor(), Color::WHITE);

  struct Refused {
    const char* white;
    const char* black;
    const char* blackMove;
    const char* why;
  };
  const Refused refused[] = {
      {"Ke1 Pe5:2", "Ke8 Rd7", "d7d5", "a rook, not a pawn"},
      {"Ke1 Pe5:2", "Ke8 Pd6:1", "d6d5", "a single step"},
      {"Ke1 Pe5:2", "Ke8 Pc7", "c7c5", "two files apart"},
  };
  for (const Refused& r : refused) {
    auto start = testing_support::scene(r.white, r.black);
    auto next = play(*start, Color::BLACK, r.blackMove);
    for (const Move* move : next->getMoves(Color::WHITE))
      EXPECT_NE(move->getType(), MoveType::EN_PASSANT) << r.why;
  }
  // A position given as lists has no last move, so no en passant.
  auto edited = testing_support::scene("Ke1 Pe5:2", "Ke8 Pd5:1");
  for (const Move* move : edited->getMoves(Color::WHITE))
    EXPECT_NE(move->getType(), MoveType::EN_PASSANT);

  // Black's capture en passant removes the White pawn from rank 4.
  auto blackSide = testing_support::scene("Ke1 Pe2", "Ke8 Pd4:2");
  auto afterWhite = play(*blackSide, Color::WHITE, "e2e4");
  auto blackTakes = play(*afterWhite, Color::BLACK, "d4e3");
  EXPECT_EQ(blackTakes->getPiece(4, 3), nullptr);
  EXPECT_EQ(blackTakes->getPieces(Color::WHITE).size(), 1u);
}

TEST(SceneTest, PromotionsInTheirOrder) {
  auto scene = testing_support::scene("Ke1 Pb7:5", "Kh8 Ra8");
  std::vector<std::string> pawnMoves;
  for (const std::string& text : texts(scene->getMoves(Color::WHITE)))
    if (text.rfind("b7", 0) == 0) pawnMoves.push_back(text);
  EXPECT_EQ(pawnMoves, split("b7b8q b7b8b b7b8r b7b8n b7a8q b7a8b b7a8r b7a8n"));
  const Piece* pawn = scene->getPiece(1, 6);
  EXPECT_EQ(pawn->getPossibleMoveCount(), 8);
  EXPECT_EQ(pawn->getCaptureTargetCount(), 4);
  EXPECT_EQ(scene->getPiece(0, 7)->getAttackerCount(), 4);

  auto knight = play(*scene, Color::WHITE, "b7a8n");
  EXPECT_EQ(knight->getPiece(0, 7)->getType(), PieceType::KNIGHT);
  EXPECT_TRUE(knight->getPiece(0, 7)->isPromoted());
  // A move without a promotion piece type promotes to a queen.
  Move typed(1, 6, 1, 7, MoveType::REGULAR, nullptr, std::nullopt);
  EXPECT_EQ(scene->successor(typed)->getPiece(1, 7)->getType(), PieceType::QUEEN);
}

TEST(SceneTest, DoubleStepFollowsTheMoveCount) {
  auto scene = testing_support::scene("Ke1 Pc4 Pg7", "Ka8");
  EXPECT_TRUE(contains(scene->getMoves(Color::WHITE), "c4c6"));
  EXPECT_FALSE(contains(scene->getMoves(Color::WHITE), "g7g9"));
  EXPECT_TRUE(contains(scene->getMoves(Color::WHITE), "g7g8q"));
}

TEST(SceneTest, CastlingGeneratedByTheRook) {
  auto scene = testing_support::scene("Ke1 Rh1 Ra1 Qd1", "Ke8");
  std::vector<std::string> rookMoves;
  for (const std::string& text : texts(scene->getMoves(Color::WHITE)))
    if (text == "e1g1" || text == "e1c1") rookMoves.push_back(text);
  EXPECT_EQ(rookMoves, split("e1g1"));  // d1 is occupied: no long castling
  // Within the h1 rook's moves, castling comes right after the rays.
  std::vector<std::string> all = texts(scene->getMoves(Color::WHITE));
  auto castling = std::find(all.begin(), all.end(), "e1g1");
  EXPECT_EQ(*(castling - 1), "h1f1");

  auto black = testing_support::scene("Ke1", "Ke8 Rh8 Ra8");
  black->validateMoves(Color::BLACK);
  EXPECT_TRUE(contains(black->getMoves(Color::BLACK), "e8g8"));
  EXPECT_TRUE(contains(black->getMoves(Color::BLACK), "e8c8"));
  auto castled = play(*black, Color::BLACK, "e8g8");
  EXPECT_EQ(castled->getPiece(6, 7)->getType(), PieceType::KING);
  EXPECT_EQ(castled->getPiece(5, 7)->getType(), PieceType::ROOK);
  EXPECT_EQ(castled->getPiece(5, 7)->getMoveCount(), 1);
  EXPECT_EQ(castled->getPieces(Color::BLACK).size(), 3u);
}

// Positions set up by hand make every piece unmoved; castling needs the rook in its own corner
// and its own king on file e of that rank, or applying the move would fail.
TEST(SceneTest, NoCastlingOutsideTheCorners) {
  const std::pair<const char*, const char*> positions[] = {
      {"Ke1 Rh3", "Ke8"},      // rook off the back rank
      {"Kd1 Rh1", "Ke8"},      // king off file e
      {"Ke3 Rh3", "Kc8"},      // both beside each other on another rank
      {"Ke8 Rh8 Ra8", "Ke1"},  // White pieces on Black's back rank
      {"Ke1", "Ka5 Rh1 Ra1"},  // Black rooks in White's corners
  };
  for (auto [white, black] : positions) {
    auto scene = testing_support::scene(white, black);
    for (Color color : {Color::WHITE, Color::BLACK}) {
      scene->validateMoves(color);
      for (const Move* move : scene->getMoves(color))
        EXPECT_EQ(move->getType(), MoveType::REGULAR) << white << " / " << black;
    }
  }
}

TEST(SceneTest, CastlingFilter) {
  struct Case {
    const char* black;
    bool shortStays;
    const char* why;
  };
  const Case cases[] = {
      {"Ka8", true, "nothing attacked"},        {"Ka8 Re7", false, "king in check"},
      {"Ka8 Ba6", false, "f1 attacked"},        {"Ka8 Rg7", false, "g1 attacked after castling"},
      {"Ka8 Pe2:6", false, "enemy pawn on e2"}, {"Ka8 Pg2:6", false, "enemy pawn on g2"},
      {"Ka8 Rh7", true, "only h1 attacked"},
  };
  for (const Case& c : cases) {
    auto scene = testing_support::scene("Ke1 Rh1", c.black);
    scene->validateMoves(Color::WHITE);
    EXPECT_EQ(contains(scene->getMoves(Color::WHITE), "e1g1"), c.shortStays) << c.why;
  }
  auto longSide = testing_support::scene("Ke1 Ra1", "Ka8 Rb7");
  longSide->validateMoves(Color::WHITE);
  EXPECT_TRUE(contains(longSide->getMoves(Color::WHITE), "e1c1"));  // only b1 attacked
  auto pawnOnC2 = testing_support::scene("Ke1 Ra1", "Kh8 Pc2:6");
  pawnOnC2->validateMoves(Color::WHITE);
  EXPECT_FALSE(contains(pawnOnC2->getMoves(Color::WHITE), "e1c1"));
}

// Every square between king and rook must be empty, b1 too although the king never crosses it;
// an opponent's piece blocks as well as an own one. Both rooks stand in every row, so a blocker
// on one side must leave the other side's castling alone.
TEST(SceneTest, CastlingBlockers) {
  struct Case {
    const char* own;       // the castling side's pieces besides king and rooks
    const char* opponent;  // the other side's pieces besides its king
    bool longCastles, shortCastles;
  };
  const Case cases[] = {
      {"", "", true, true},     {"Nb1", "", false, true}, {"Bc1", "", false, true},
      {"Qd1", "", false, true}, {"Bf1", "", true, false}, {"Ng1", "", true, false},
      {"", "Nb1", false, true}, {"", "Ng1", true, false},
  };
  // Black's rows are White's mirrored onto rank 8.
  auto onRank8 = [](std::string pieces) {
    for (char& c : pieces)
      if (c == '1') c = '8';
    return pieces;
  };
  for (const Case& c : cases) {
    auto white = testing_support::scene(std::string("Ke1 Ra1 Rh1 ") + c.own,
                                        std::string("Ke8 ") + c.opponent);
    auto black =
        testing_support::scene("Ke1 " + onRank8(c.opponent), "Ke8 Ra8 Rh8 " + onRank8(c.own));
    const std::string why = std::string("own: ") + c.own + ", opponent: " + c.opponent;
    EXPECT_EQ(contains(white->getMoves(Color::WHITE), "e1c1"), c.longCastles) << why;
    EXPECT_EQ(contains(white->getMoves(Color::WHITE), "e1g1"), c.shortCastles) << why;
    EXPECT_EQ(contains(black->getMoves(Color::BLACK), "e8c8"), c.longCastles) << why;
    EXPECT_EQ(contains(black->getMoves(Color::BLACK), "e8g8"), c.shortCastles) << why;
  }
}

// The king passes d1 (d8) when it castles long and ends on c1 (c8); b1 (b8) is only crossed by
// the rook, so an attack there does not matter.
TEST(SceneTest, LongCastlingFilter) {
  struct Case {
    const char* white;
    const char* black;
    Color side;
    bool stays;
    const char* why;
  };
  const Case cases[] = {
      {"Ke1 Ra1", "Kh8", Color::WHITE, true, "nothing attacked"},
      {"Ke1 Ra1", "Kh8 Rd7", Color::WHITE, false, "d1 attacked alone"},
      {"Ke1 Ra1", "Kh8 Rc7", Color::WHITE, false, "c1 attacked after castling"},
      {"Ke1 Ra1", "Kh8 Rb7", Color::WHITE, true, "only b1 attacked"},
      {"Ke1 Ra1", "Kh8 Re7", Color::WHITE, false, "king in check"},
      {"Kh1", "Ke8 Ra8", Color::BLACK, true, "nothing attacked"},
      {"Kh1 Rd2", "Ke8 Ra8", Color::BLACK, false, "d8 attacked alone"},
      {"Kh1 Rc2", "Ke8 Ra8", Color::BLACK, false, "c8 attacked after castling"},
      {"Kh1 Rb2", "Ke8 Ra8", Color::BLACK, true, "only b8 attacked"},
      {"Kh1 Re2", "Ke8 Ra8", Color::BLACK, false, "king in check"},
  };
  for (const Case& c : cases) {
    auto scene = testing_support::scene(c.white, c.black);
    scene->validateMoves(c.side);
    const std::string castling = c.side == Color::WHITE ? "e1c1" : "e8c8";
    EXPECT_EQ(contains(scene->getMoves(c.side), castling), c.stays) << c.why << ": " << castling;
  }
}

TEST(SceneTest, PinnedPieceKeepsOnlyMovesAlongThePin) {
  // The rook is pinned on the file, the knight on the diagonal; f1 and f2 are attacked.
  auto scene = testing_support::scene("Ke1 Re2 Nd2", "Ka8 Re8 Bb4 Rf8");
  scene->validateMoves(Color::WHITE);
  EXPECT_EQ(texts(scene->getMoves(Color::WHITE)), split("e1d1 e2e3 e2e4 e2e5 e2e6 e2e7 e2e8"));
}

TEST(SceneTest, MateAndStalemateLeaveNoMoves) {
  auto mate = testing_support::scene("Kh1", "Kf2 Qg2");
  mate->validateMoves(Color::WHITE);
  EXPECT_TRUE(mate->hasNoMoves(Color::WHITE));
  EXPECT_TRUE(mate->isInCheck(Color::WHITE));
  auto stalemate = testing_support::scene("Kh1", "Kf2 Qg3");
  stalemate->validateMoves(Color::WHITE);
  EXPECT_TRUE(stalemate->hasNoMoves(Color::WHITE));
  EXPECT_FALSE(stalemate->isInCheck(Color::WHITE));
}

TEST(SceneTest, AttackedSquaresAreGeneratedDestinations) {
  auto scene = testing_support::scene("Ke1 Pd4:1", "Ka8");
  EXPECT_FALSE(scene->isSquareAttacked(Color::BLACK, 4, 4));  // empty diagonal
  EXPECT_TRUE(scene->isSquareAttacked(Color::BLACK, 3, 4));   // straight step
  EXPECT_TRUE(scene->isOpponentPawnAt(3, 3, Color::BLACK));
  EXPECT_FALSE(scene->isOpponentPawnAt(3, 3, Color::WHITE));
  EXPECT_FALSE(scene->isOpponentPawnAt(3, 4, Color::BLACK));
}

// A position set up by hand can let a side capture the other king; the game then ends as a mate
// instead of failing.
TEST(SceneTest, SceneWithoutAKing) {
  auto bare = testing_support::scene("Ke1 Qe7", "Ke8");
  auto noBlack = play(*bare, Color::WHITE, "e7e8");
  EXPECT_TRUE(noBlack->getPieces(Color::BLACK).empty());
  EXPECT_TRUE(noBlack->isInCheck(Color::BLACK));
  noBlack->validateMoves(Color::BLACK);
  EXPECT_TRUE(noBlack->hasNoMoves(Color::BLACK));
  auto onward = play(*noBlack, Color::WHITE, "e1d1");
  EXPECT_TRUE(onward->getPieces(Color::BLACK).empty());

  auto noWhiteKing = testing_support::scene("Ra1", "Ke8");
  noWhiteKing->validateMoves(Color::WHITE);
  EXPECT_TRUE(noWhiteKing->hasNoMoves(Color::WHITE));
}

TEST(SceneTest, Queries) {
  auto scene = testing_support::scene("Ke1 Ra1 Rh1 Bc1 Bf1 Bc4", "Ke8 Qd5");
  EXPECT_DOUBLE_EQ(scene->getMeanDistance(Color::WHITE, PieceType::ROOK), 7.0);
  const double expected = (6.0 + std::sqrt(18.0)) / 3.0;
  EXPECT_DOUBLE_EQ(scene->getMeanDistance(Color::WHITE, PieceType::BISHOP), expected);
  EXPECT_EQ(scene->getMeanDistance(Color::WHITE, PieceType::KING), -1.0);
  EXPECT_EQ(scene->getMeanDistance(Color::WHITE, PieceType::QUEEN), -1.0);

  PieceList bishops = scene->getPiecesOfType(PieceType::BISHOP, Color::WHITE);
  ASSERT_EQ(bishops.size(), 3u);
  EXPECT_EQ(bishops[2], scene->getPiece(2, 3));
  bishops.erase(0);
  EXPECT_EQ(scene->getPieces(Color::WHITE).size(), 6u);

  PieceList attacked = scene->getAttackedPieces(Color::WHITE);
  ASSERT_EQ(attacked.size(), 2u);
  EXPECT_EQ(attacked[0], scene->getPiece(7, 0));
  EXPECT_EQ(attacked[1], scene->getPiece(2, 3));
  EXPECT_EQ(scene->findKing(Color::BLACK), scene->getPiece(4, 7));
}

// A game keeps the scene before every move; what it still reads of that scene after moving on
// must survive the release of the successors cached in it.
TEST(SceneTest, ReleasedSuccessorsLeavePiecesMovesAndTheMovePlayed) {
  auto before = testing_support::scene("Ke1 Pe5:2", "Ke8 Pd7 Nb8");
  before->validateMoves(Color::BLACK);
  // The opponent's moves and a planned path may cache successors too.
  Move* reply = before->getMoves(Color::WHITE)[0];
  reply->setResultScene(before->successor(*reply));
  Piece* knight = before->getPiece(1, 7);
  auto path = std::make_unique<PiecePath>(knight);
  path->addStep(*find(before->getMoves(Color::BLACK), "b8c6"));
  path->getStep(0).setResultScene(before->successor(path->getStep(0)));
  knight->setPath(std::move(path));
  const std::vector<std::string> whiteMoves = texts(before->getMoves(Color::WHITE));
  const std::vector<std::string> blackMoves = texts(before->getMoves(Color::BLACK));
  Move* played = find(before->getMoves(Color::BLACK), "d7d5");
  std::unique_ptr<Scene> next = before->successor(*played);

  before->releaseSuccessors();
  for (Color color : {Color::WHITE, Color::BLACK})
    for (const Move* move : before->getMoves(color)) EXPECT_EQ(move->getResultScene(), nullptr);
  EXPECT_EQ(knight->getPath(), nullptr);
  EXPECT_EQ(texts(before->getMoves(Color::WHITE)), whiteMoves);
  EXPECT_EQ(texts(before->getMoves(Color::BLACK)), blackMoves);
  EXPECT_EQ(before->getPiece(3, 6)->getType(), PieceType::PAWN);
  // The next scene's last move is still the very move played, read for en passant.
  EXPECT_EQ(next->getLastMove(), played);
  auto captured = play(*next, Color::WHITE, "e5d6");
  EXPECT_EQ(captured->getPieces(Color::BLACK).size(), 2u);
}
