/*
 * Turns colours, piece types and moves into text and looks moves up in move lists. moveToText
 * builds both the coordinate and the display form from the same square text, adding a promotion
 * letter only to regular moves. containsMove is listMove tested against null.
 */
#include "scene/Varnek.h"

#include "scene/Check.h"
#include "scene/Move.h"

namespace {

std::string squareText(int x, int y) {
  // File 0 becomes 'a' and row 0 becomes '1', so (4, 1) gives e2.
  return {static_cast<char>('a' + x), static_cast<char>('1' + y)};
}

std::string promotionLetter(const Move& move) {
  if (move.getType() != MoveType::REGULAR || !move.getPromoteTo()) return "";
  switch (*move.getPromoteTo()) {
    case PieceType::QUEEN:
      return "q";
    case PieceType::KNIGHT:
      return "n";
    case PieceType::BISHOP:
      return "b";
    case PieceType::ROOK:
      return "r";
    default:
      CHECK_FAILED("a pawn promotes to a queen, rook, bishop or knight");
  }
}

}  // namespace

namespace Varnek {

Color opposite(Color color) { return color == Color::WHITE ? Color::BLACK : Color::WHITE; }

std::string pieceLetter(PieceType type, bool upper) {
  char letter = 0;
  switch (type) {
    case PieceType::PAWN:
      letter = 'p';
      break;
    case PieceType::ROOK:
      letter = 'r';
      break;
    case PieceType::KNIGHT:
      letter = 'n';
      break;
    case PieceType::BISHOP:
      letter = 'b';
      break;
    case PieceType::QUEEN:
      letter = 'q';
      break;
    case PieceType::KING:
      letter = 'k';
      break;
  }
  CHECK(letter != 0);
  // Lower-case letters are shifted by the distance between 'a' and 'A', so 'q' becomes 'Q'.
  if (upper) letter = static_cast<char>(letter - 'a' + 'A');
  return std::string(1, letter);
}

std::string moveToText(const Move& move, bool coordinate) {
  switch (move.getType()) {
    case MoveType::SHORT_CASTLING:
      if (!coordinate) return "O-O";
      // Row 0 is White's castling row; any other row gives Black's squares.
      return move.getFromY() == 0 ? "e1g1" : "e8g8";
    case MoveType::LONG_CASTLING:
      if (!coordinate) return "O-O-O";
      return move.getFromY() == 0 ? "e1c1" : "e8c8";
    case MoveType::EN_PASSANT:
      // An en passant move has no promotion letter and keeps the coordinate form in display text
      // too.
      return squareText(move.getFromX(), move.getFromY()) +
             squareText(move.getToX(), move.getToY());
    case MoveType::REGULAR:
      break;
  }
  return squareText(move.getFromX(), move.getFromY()) + (coordinate ? "" : " to ") +
         squareText(move.getToX(), move.getToY()) + promotionLetter(move);
}

bool containsMove(const Move& move, const std::vector<Move*>& moves) {
  return listMove(moves, move) != nullptr;
}

Move* listMove(const std::vector<Move*>& moves, const Move& move) {
  // The first match in list order is returned.
  for (Move* listed : moves)
    if (listed->matches(move, true, false)) return listed;
  return nullptr;
}

}  // namespace Varnek
