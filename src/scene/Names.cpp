/*
 * Gives the upper-case names of colours, piece types and move types, as Move::toString prints
 * them.
 */
#include "scene/Check.h"
#include "scene/Color.h"
#include "scene/MoveType.h"
#include "scene/PieceType.h"

std::string_view toString(Color color) {
  switch (color) {
    case Color::WHITE:
      return "WHITE";
    case Color::BLACK:
      return "BLACK";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast; checkFailed never
  // returns, so no return statement follows.
  CHECK_FAILED("unknown colour");
}

std::string_view toString(PieceType type) {
  switch (type) {
    case PieceType::PAWN:
      return "PAWN";
    case PieceType::ROOK:
      return "ROOK";
    case PieceType::KNIGHT:
      return "KNIGHT";
    case PieceType::BISHOP:
      return "BISHOP";
    case PieceType::QUEEN:
      return "QUEEN";
    case PieceType::KING:
      return "KING";
  }
  // As for colours, a value that matches no case ends the process.
  CHECK_FAILED("unknown piece type");
}

std::string_view toString(MoveType type) {
  switch (type) {
    case MoveType::REGULAR:
      return "REGULAR";
    case MoveType::SHORT_CASTLING:
      return "SHORT_CASTLING";
    case MoveType::LONG_CASTLING:
      return "LONG_CASTLING";
    case MoveType::EN_PASSANT:
      return "EN_PASSANT";
  }
  CHECK_FAILED("unknown move type");
}
