/*
 * Tests for Move and the Varnek notation helpers: the debug text of a move, its coordinate and
 * display texts, how matches and containsMove compare moves, the invariants checked when a move is
 * built or given a result scene, and the colour and piece-letter helpers. The local helper plain
 * builds moves with no result scene, so their debug text reads "next scene known: no" until a
 * scene fills one in.
 */
#include <gtest/gtest.h>

#include "SceneBuilder.h"
#include "scene/Move.h"
#include "scene/Varnek.h"

using namespace testing_support;

namespace {

// Coordinates are zero-based, file then rank, so (4, 1, 4, 3) is e2 to e4; the null argument
// leaves the result scene unset.
Move plain(int fromX, int fromY, int toX, int toY, MoveType type = MoveType::REGULAR,
           std::optional<PieceType> promotion = std::nullopt) {
  return Move(fromX, fromY, toX, toY, type, nullptr, promotion);
}

}  // namespace

// The debug text ends with a comma and a space whether or not a promotion follows it.
TEST(MoveTest, DebugText) {
  EXPECT_EQ(plain(4, 1, 4, 3).toString(),
            "from: E2, to: E4, movetype: REGULAR, next scene known: no, ");
  EXPECT_EQ(plain(0, 6, 0, 7, MoveType::REGULAR, PieceType::QUEEN).toString(),
            "from: A7, to: A8, movetype: REGULAR, next scene known: no, promotes to: QUEEN");
  EXPECT_EQ(plain(4, 4, 3, 5, MoveType::EN_PASSANT).toString(),
            "from: E5, to: D6, movetype: EN_PASSANT, next scene known: no, ");

  // validateMoves is what gives the listed e2e4 its successor scene, so the same Move object reads
  // "yes" afterwards; the pointer found before the call is used after it.
  Scene initial;
  Move* e2e4 = find(initial.getMoves(Color::WHITE), "e2e4");
  initial.validateMoves(Color::WHITE);
  EXPECT_EQ(e2e4->toString(), "from: E2, to: E4, movetype: REGULAR, next scene known: yes, ");
}

TEST(MoveTest, CoordinateAndDisplayText) {
  struct Case {
    Move move;
    const char* coordinate;
    const char* display;
  };
  // Coordinate text appends a lowercase promotion letter; display text joins the squares with " to
  // ", except en passant, which keeps the coordinate form, and castling, shown as O-O or O-O-O for
  // either colour.
  Case cases[] = {
      {plain(4, 1, 4, 3), "e2e4", "e2 to e4"},
      {plain(4, 6, 4, 7, MoveType::REGULAR, PieceType::QUEEN), "e7e8q", "e7 to e8q"},
      {plain(1, 6, 0, 7, MoveType::REGULAR, PieceType::KNIGHT), "b7a8n", "b7 to a8n"},
      {plain(7, 1, 7, 0, MoveType::REGULAR, PieceType::ROOK), "h2h1r", "h2 to h1r"},
      {plain(2, 1, 2, 0, MoveType::REGULAR, PieceType::BISHOP), "c2c1b", "c2 to c1b"},
      {plain(4, 4, 3, 5, MoveType::EN_PASSANT), "e5d6", "e5d6"},
      {plain(4, 0, 6, 0, MoveType::SHORT_CASTLING), "e1g1", "O-O"},
      {plain(4, 7, 6, 7, MoveType::SHORT_CASTLING), "e8g8", "O-O"},
      {plain(4, 0, 2, 0, MoveType::LONG_CASTLING), "e1c1", "O-O-O"},
      {plain(4, 7, 2, 7, MoveType::LONG_CASTLING), "e8c8", "O-O-O"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Varnek::moveToText(c.move, true), c.coordinate);
    EXPECT_EQ(Varnek::moveToText(c.move, false), c.display);
  }
}

TEST(MoveTest, MatchingComparesSquaresTypeAndPromotion) {
  Move promotion = plain(4, 6, 4, 7, MoveType::REGULAR, PieceType::QUEEN);
  Move plainPush = plain(4, 6, 4, 7);
  // With the last argument false the promotion must agree; with it true a plain push matches a
  // queen promotion, yet the castling type is still compared.
  EXPECT_FALSE(promotion.matches(plainPush, true, false));
  EXPECT_TRUE(promotion.matches(plainPush, true, true));
  EXPECT_FALSE(plain(4, 0, 6, 0, MoveType::SHORT_CASTLING).matches(plain(4, 0, 6, 0), true, true));

  std::vector<Move*> list;
  // An empty list never contains the move, and with the queen promotion listed the plain push is
  // still not found, so containsMove compares promotions strictly.
  EXPECT_FALSE(Varnek::containsMove(plainPush, list));
  list.push_back(&promotion);
  EXPECT_FALSE(Varnek::containsMove(plainPush, list));  // a typed push is no promotion
  Move typed = plain(4, 6, 4, 7, MoveType::REGULAR, PieceType::QUEEN);
  EXPECT_TRUE(Varnek::containsMove(typed, list));

  // The cached successor is ignored when asked to, and compared otherwise.
  Scene initial;
  initial.validateMoves(Color::WHITE);
  Move* listed = find(initial.getMoves(Color::WHITE), "e2e4");
  Move fresh = plain(4, 1, 4, 3);
  EXPECT_TRUE(listed->matches(fresh, true, false));
  EXPECT_FALSE(listed->matches(fresh, false, false));
  // isMoveAllowed accepts a freshly built move that carries no successor scene.
  EXPECT_TRUE(initial.isMoveAllowed(fresh, Color::WHITE));
}

// e2e4 already got its result scene from validateMoves, so setting one a second time exits.
TEST(MoveDeathTest, ResultSceneIsSetOnce) {
  Scene initial;
  initial.validateMoves(Color::WHITE);
  Move* e2e4 = find(initial.getMoves(Color::WHITE), "e2e4");
  EXPECT_EXIT(e2e4->setResultScene(initial.successor(*e2e4)), testing::ExitedWithCode(1),
              "Invariant failed");
}

// File 8 is off the board, and a king is not accepted as a promotion piece.
TEST(MoveDeathTest, CoordinatesAndPromotionAreChecked) {
  EXPECT_EXIT(plain(8, 0, 0, 0), testing::ExitedWithCode(1), "Invariant failed");
  EXPECT_EXIT(plain(0, 6, 0, 7, MoveType::REGULAR, PieceType::KING), testing::ExitedWithCode(1),
              "Invariant failed");
}

// pieceLetter gives lowercase letters for false and uppercase for true; the loop builds the
// uppercase form by shifting the first letter by 'A' - 'a'.
TEST(NotationTest, OppositeAndPieceLetters) {
  EXPECT_EQ(Varnek::opposite(Color::WHITE), Color::BLACK);
  EXPECT_EQ(Varnek::opposite(Color::BLACK), Color::WHITE);
  const std::pair<PieceType, const char*> letters[] = {
      {PieceType::PAWN, "p"},   {PieceType::ROOK, "r"},  {PieceType::KNIGHT, "n"},
      {PieceType::BISHOP, "b"}, {PieceType::QUEEN, "q"}, {PieceType::KING, "k"}};
  for (auto [type, letter] : letters) {
    EXPECT_EQ(Varnek::pieceLetter(type, false), letter);
    std::string upper = letter;
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    EXPECT_EQ(Varnek::pieceLetter(type, true), upper);
  }
  EXPECT_EQ(toString(MoveType::EN_PASSANT), "EN_PASSANT");
  EXPECT_EQ(toString(MoveType::SHORT_CASTLING), "SHORT_CASTLING");
}
