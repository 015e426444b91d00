/*
 * Tables of move texts are checked against IoMode's two move parsers, used as the console and
 * protocol loop use them: parseSanMove over the legal-move list first, then parseCoordinateMove,
 * both appending to one error buffer. setUp reaches each test position from piece texts or the
 * initial position by playing coordinate moves. It validates the moves before each lookup. parse
 * returns the accepted move as coordinate text, so each case names its text, the expected move or
 * "", and the exact buffer afterwards. Further tests check the move type the coordinate parser
 * gives, and that it alone refuses a hyphen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "SceneBuilder.h"
#include "frontends/IoMode.h"

using namespace testing_support;

namespace {

// A position to parse in: built from piece texts (the initial position when white is null), then
// the moves played in coordinate form, White first.
struct Position {
  // Piece texts for White, as "Kh1 Nf3"; a null pointer means the initial position, and black is
  // then ignored.
  const char* white;
  const char* black;
  // Coordinate moves separated by spaces, played in turn from the built position.
  const char* moves;
};

// Keeps every scene reached, the last one current; side is the colour to move in it.
struct Game {
  std::vector<std::unique_ptr<Scene>> scenes;
  Color side = Color::WHITE;

  Scene& current() { return *scenes.back(); }
};

Game setUp(const Position& position) {
  Game game;
  // scene builds from piece texts; a default Scene is the initial position.
  game.scenes.push_back(position.white ? scene(position.white, position.black)
                                       : std::make_unique<Scene>());
  std::istringstream words(position.moves);
  std::string text;
  while (words >> text) {
    // The move list for a side is validated before it is searched, and once more after the loop,
    // so that the final scene's list is ready for the parsers.
    game.current().validateMoves(game.side);
    const Move* move = find(game.current().getMoves(game.side), text);
    EXPECT_NE(move, nullptr) << text;
    // An unknown move is reported with its text and stops the playing, leaving the position where
    // it was.
    if (!move) break;
    game.scenes.push_back(game.current().successor(*move));
    // Sides alternate, so a single move in the text, as in kBlackCastles, leaves Black to move.
    game.side = Varnek::opposite(game.side);
  }
  game.current().validateMoves(game.side);
  return game;
}

// Parses as the console and the protocol loop do: algebraic first, then coordinates, one buffer.
// Returns the accepted move's coordinate text, or "" when both parsers refuse.
std::string parse(Game& game, const std::string& text, std::string& errors) {
  Scene& scene = game.current();
  const std::vector<Move*>& moves = scene.getMoves(game.side);
  // A move accepted by the algebraic parser must be one of the list's own pointers, which the next
  // check confirms.
  if (Move* move = IoMode::parseSanMove(text, scene.getBoard(), game.side, moves, errors)) {
    EXPECT_NE(std::find(moves.begin(), moves.end(), move), moves.end()) << "not the list's own";
    return Varnek::moveToText(*move, true);
  }
  // The coordinate parser runs only after the algebraic one refused, and hands back a move of its
  // own, owned here.
  std::unique_ptr<Move> move =
      IoMode::parseCoordinateMove(text, scene.getBoard(), game.side, moves, errors);
  // Both parsers refused: the buffer now holds both messages.
  if (!move) return "";
  // The protocol loop plays only a move that the list holds with the same type.
  EXPECT_TRUE(Varnek::containsMove(*move, moves)) << Varnek::moveToText(*move, true);
  return Varnek::moveToText(*move, true);
}

// One table row: the position, the typed text, the expected move and the whole error buffer.
struct Case {
  Position position;
  const char* text;
  const char* accepted;  // "" when refused
  const char* errors;    // the whole buffer afterwards
};

constexpr Position kInitial{nullptr, nullptr, ""};
constexpr Position kBareKings{"Ke1", "Ke8", ""};
constexpr Position kKnightsB1F3{"Kh1 Nf3 Nb1", "Kh8", ""};
constexpr Position kKnightsE5G1{"Kh1 Ne5 Ng1", "Kh8", ""};
constexpr Position kRooks{"Kh2 Rd5 Rf1 Ra1", "Kh8", ""};
constexpr Position kCaptures{"Ke1 Pe4 Qh5", "Ke8 Pd5 Pf7", ""};
// Reached by moves, so Black's d7d5 double step is the last one played and exd6 is en passant.
constexpr Position kEnPassant{nullptr, nullptr, "e2e4 a7a6 e4e5 d7d5"};
constexpr Position kPromotion{"Kh1 Pe7", "Ka8", ""};
constexpr Position kCastling{"Ke1 Rh1 Ra1", "Ke8", ""};
// White's king move leaves Black to move, so Black's castling is tried.
constexpr Position kBlackCastles{"Ke1", "Ke8 Rh8", "e1d1"};
constexpr Position kRookMoved{"Ke1 Rh1:1", "Ke8", ""};
// The black rook on f8 covers f1, the square the king crosses in short castling.
constexpr Position kF1Attacked{"Ke1 Rh1", "Ke8 Rf8", ""};
// The black rook on e7 gives check down the e-file.
constexpr Position kInCheck{"Ke1 Rh1", "Ke8 Re7", ""};
constexpr Position kRookOnE1{"Kh2 Re1", "Kh8", ""};

// Each buffer joins messages without separators: the algebraic parser's, if any, then the
// coordinate parser's. For "E2E4" the first refuses and the second accepts, leaving one message.
// When the algebraic parser accepts, as for "Nf3", the coordinate parser never runs and the buffer
// stays empty. The coordinate parser's messages show the text in lower case, as "Move xe2e4" for
// "Xe2e4".
const Case kCases[] = {
    // Both notations from the initial position.
    {kInitial, "e2e4", "e2e4", ""},
    {kInitial, "E2E4", "e2e4", "Move E2E4: first character not recognized"},
    {kInitial, "Nf3", "g1f3", ""},
    {kInitial, "nf3", "", "Move nf3: not in list of valid movesMove nf3: format not recognized"},
    {kBareKings, "Nf3", "", "Move f3: not in list of valid movesMove nf3: format not recognized"},
    {kInitial, "e2-e4", "e2e4", ""},
    {kInitial, "0-0", "", "Move 0-0: not in list of valid movesMove 0-0: format not recognized"},
    {kInitial, "e2e4x", "e2e4", "Move e2e4x: not in list of valid moves"},
    {kInitial, "e2e4=", "e2e4", "Move e2e4=: promote-to character not recognized"},
    {kInitial, "e", "", "Move e: not in list of valid movesMove e: format not recognized"},
    {kInitial, "Nx", "", "Move x: not in list of valid movesMove nx: format not recognized"},
    {kInitial, "exd", "", "Move exd: not in list of valid movesMove exd: format not recognized"},
    {kInitial, "+", "", "Move : not in list of valid movesMove +: format not recognized"},
    {kInitial, "", "", "Move : not in list of valid movesMove : format not recognized"},
    {kInitial, "e2e5", "",
     "Move e2e5: not in list of valid movesMove e2e5: not in the list of valid moves"},
    {kInitial, "e3e4", "",
     "Move e3e4: not in list of valid movesMove e3e4: at from location there's no object to move"},
    {kInitial, "e2e4qq", "",
     "Move e2e4qq: not in list of valid movesMove e2e4qq: unexpected movestring length"},
    {kInitial, "Xe2e4", "",
     "Move Xe2e4: first character not recognized"
     "Move xe2e4: invalid from/to characters"},
    // The from part restricts the square; otherwise the first move in list order wins.
    {kKnightsB1F3, "Nd2", "f3d2", ""},
    {kKnightsB1F3, "Nbd2", "b1d2", ""},
    {kKnightsE5G1, "Nf3", "e5f3", ""},
    {kKnightsE5G1, "N1f3", "g1f3", ""},
    {kKnightsE5G1, "N0f3", "e5f3", ""},  // "0" restricts nothing
    {kRooks, "Rd1", "d5d1", ""},
    {kRooks, "Rad1", "a1d1", ""},
    {kRooks, "R1d1", "f1d1", ""},
    // Captures, check and mate marks.
    {kCaptures, "exd5", "e4d5", ""},
    {kCaptures, "exd5+", "e4d5", ""},
    {kCaptures, "Qxf7#", "h5f7", ""},
    {kCaptures, "QXf7", "h5f7", ""},
    {kEnPassant, "exd6", "e5d6", ""},
    {kEnPassant, "e5d6", "e5d6", ""},
    // Promotion.
    {kPromotion, "e8=Q", "e7e8q", ""},
    {kPromotion, "e8=q", "e7e8q", ""},
    {kPromotion, "e8Q", "e7e8q", ""},
    {kPromotion, "e8=N", "e7e8n", ""},
    {kPromotion, "e8q", "", "Move e8q: not in list of valid movesMove e8q: format not recognized"},
    {kPromotion, "e7e8q", "e7e8q", "Move e7e8q: not in list of valid moves"},
    {kPromotion, "e7e8=q", "e7e8q", ""},
    {kPromotion, "E7E8=R", "e7e8r", "Move E7E8=R: first character not recognized"},
    {kPromotion, "e7e8k", "",
     "Move e7e8k: not in list of valid movesMove e7e8k: not in the list of valid moves"},
    {kPromotion, "e7e8=p", "",
     "Move e7e8: not in list of valid movesMove e7e8=p: not in the list of valid moves"},
    {kPromotion, "e7e8x", "",
     "Move e7e8x: not in list of valid movesMove e7e8x: not in the list of valid moves"},
    {kPromotion, "e7e8", "",
     "Move e7e8: not in list of valid movesMove e7e8: not in the list of valid moves"},
    {kPromotion, "e8=", "",
     "Move e8=: promote-to character not recognizedMove e8=: format not recognized"},
    {kPromotion, "e8=X", "",
     "Move e8=X: promote-to character not recognizedMove e8=x: invalid from/to characters"},
    {kPromotion, "e8K", "", "Move e8: not in list of valid movesMove e8k: format not recognized"},
    // Castling.
    {kCastling, "O-O", "e1g1", ""},
    {kCastling, "o-o", "e1g1", ""},
    {kCastling, "O-O+", "e1g1", ""},
    {kCastling, "O-O-O", "e1c1", ""},
    {kCastling, "OO", "e1g1", "Move OO: first character not recognized"},
    {kCastling, "ooo", "e1c1", "Move ooo: not in list of valid moves"},
    {kCastling, "e1g1", "e1g1", "Move e1g1: not in list of valid moves"},
    {kCastling, "Kg1", "e1g1", ""},
    {kBlackCastles, "O-O", "e8g8", ""},
    {kBlackCastles, "oo", "e8g8", "Move oo: not in list of valid moves"},
    {kRookMoved, "O-O", "",
     "Move O-O: not in list of valid movesMove o-o: not in the list of valid moves"},
    {kF1Attacked, "O-O", "",
     "Move O-O: not in list of valid movesMove o-o: not in the list of valid moves"},
    {kInCheck, "OO", "",
     "Move OO: first character not recognizedMove oo: not in the list of valid moves"},
    // A rook on the king's square moves there by its squares, never by a castling word.
    {kRookOnE1, "e1g1", "e1g1", "Move e1g1: not in list of valid moves"},
    {kRookOnE1, "Rg1", "e1g1", ""},
    {kRookOnE1, "O-O", "",
     "Move O-O: not in list of valid movesMove o-o: not in the list of valid moves"},
    {kRookOnE1, "oo", "",
     "Move oo: not in list of valid movesMove oo: not in the list of valid moves"},
};

}  // namespace

TEST(IoModeParsersTest, AcceptsOrRefusesWithTheBufferedMessages) {
  for (const Case& c : kCases) {
    // A fresh game per case, since each row names its own position.
    Game game = setUp(c.position);
    std::string errors;
    // The text is streamed so that a failing row can be told apart from the others.
    EXPECT_EQ(parse(game, c.text, errors), c.accepted) << "text: " << c.text;
    EXPECT_EQ(errors, c.errors) << "text: " << c.text;
  }
}

// The coordinate parser reads a type from the squares and pieces: e1g1 with the king on e1 is
// castling, with a rook there it is a regular move.
TEST(IoModeParsersTest, CoordinateMovesCarryTheTypeTheirSquaresMean) {
  struct TypeCase {
    Position position;
    const char* text;
    MoveType type;
  };
  const TypeCase cases[] = {
      {kCastling, "e1g1", MoveType::SHORT_CASTLING}, {kCastling, "E1C1", MoveType::LONG_CASTLING},
      {kRookOnE1, "e1g1", MoveType::REGULAR},        {kEnPassant, "e5d6", MoveType::EN_PASSANT},
      {kCaptures, "e4d5", MoveType::REGULAR},
  };
  for (const TypeCase& c : cases) {
    Game game = setUp(c.position);
    std::string errors;
    // Called directly, without the algebraic parser first, so an accepted text leaves the buffer
    // empty.
    std::unique_ptr<Move> move = IoMode::parseCoordinateMove(
        c.text, game.current().getBoard(), game.side, game.current().getMoves(game.side), errors);
    ASSERT_NE(move, nullptr) << c.text << ": " << errors;
    EXPECT_EQ(move->getType(), c.type) << c.text;
    EXPECT_EQ(errors, "");
  }
}

TEST(IoModeParsersTest, CoordinateParserAloneRefusesAHyphen) {
  Game game = setUp(kInitial);
  std::string errors;
  // The table accepts "e2-e4" through the algebraic parser; on its own the coordinate parser
  // refuses it.
  EXPECT_EQ(IoMode::parseCoordinateMove("e2-e4", game.current().getBoard(), Color::WHITE,
                                        game.current().getMoves(Color::WHITE), errors),
            nullptr);
  EXPECT_EQ(errors, "Move e2-e4: invalid from/to characters");
}
