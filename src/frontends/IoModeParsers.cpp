/*
 * Reads typed moves against the legal move list of the side to move. parseCoordinateMove builds
 * its own candidate Move from two squares, takes castling and en passant from the board, and
 * returns the candidate only when a legal move matches it. parseSanMove drops check marks, reads
 * the piece letter, the promotion, the capture split and any disambiguation, and returns the first
 * listed move that fits every part. Both stop at the first problem and append one reason through
 * refuse.
 */
#include <string_view>

#include "frontends/IoMode.h"
#include "scene/Board.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"

namespace {

// ASCII only: a byte outside A to Z stays as it is, whatever the locale.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lowerCase(c);
  return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerCase(a[i]) != lowerCase(b[i])) return false;
  return true;
}

bool onBoard(int value) { return value >= 0 && value <= 7; }

int backRank(Color color) { return color == Color::WHITE ? 0 : 7; }

void refuse(std::string& errors, const std::string& text, const char* reason) {
  errors += "Move " + text + ": " + reason;
}

}  // namespace

std::unique_ptr<Move> IoMode::parseCoordinateMove(const std::string& text, const Board& board,
                                                  Color color, const std::vector<Move*>& legalMoves,
                                                  std::string& errors) {
  const int r = backRank(color);
  // Lower-casing lets "E2E4" and "O-O" read like "e2e4" and "o-o"; messages then show the
  // lower-cased text.
  const std::string t = lowerCase(text);

  std::unique_ptr<Move> candidate;
  if (t == "oo" || t == "o-o") {
    candidate = std::make_unique<Move>(4, r, 6, r, MoveType::SHORT_CASTLING, nullptr, std::nullopt);
  } else if (t == "ooo" || t == "o-o-o") {
    candidate = std::make_unique<Move>(4, r, 2, r, MoveType::LONG_CASTLING, nullptr, std::nullopt);
  } else {
    if (t.size() < 4) {
      refuse(errors, t, "format not recognized");
      return nullptr;
    }
    // These are plain character offsets: "e2e4" gives 4, 1, 4, 3, and any character outside a to h
    // or 1 to 8 lands outside 0 to 7 and is refused below.
    const int fromX = t[0] - 'a';
    const int fromY = t[1] - '1';
    const int toX = t[2] - 'a';
    const int toY = t[3] - '1';

    std::optional<PieceType> promotion;
    std::size_t expectedLength = 4;
    // "e7e8=q" and "e7e8q" both name a queen; the expected length then grows to 6 or 5.
    if (t.size() == 6 && t[4] == '=') {
      promotion = pieceTypeFromLetter(t[5]);
      expectedLength = 6;
    } else if (t.size() == 5) {
      promotion = pieceTypeFromLetter(t[4]);
      expectedLength = 5;
    }

    // The squares are tested first, so a text that does not start with two squares gets this
    // message whatever its length.
    if (!onBoard(fromX) || !onBoard(fromY) || !onBoard(toX) || !onBoard(toY)) {
      refuse(errors, t, "invalid from/to characters");
      return nullptr;
    }
    // A sixth character that does not follow "=", as in "e2e4xy", leaves the expected length at 4,
    // so the text is refused here.
    if (t.size() != expectedLength) {
      refuse(errors, t, "unexpected movestring length");
      return nullptr;
    }
    const Piece* piece = board.getPiece(fromX, fromY);
    if (!piece) {
      refuse(errors, t, "at from location there's no object to move");
      return nullptr;
    }
    MoveType type = MoveType::REGULAR;
    // Only a king that leaves the e-file square of its own back rank for the g or c file becomes
    // castling; any other king move stays regular.
    if (piece->getType() == PieceType::KING && fromY == r && toY == r && fromX == 4) {
      if (toX == 6) type = MoveType::SHORT_CASTLING;
      if (toX == 2) type = MoveType::LONG_CASTLING;
    } else if (piece->getType() == PieceType::PAWN && fromX != toX && !board.getPiece(toX, toY)) {
      type = MoveType::EN_PASSANT;
    }
    // A pawn becomes a queen, rook, bishop or knight only; no move can match another type.
    if (promotion == PieceType::KING || promotion == PieceType::PAWN) {
      refuse(errors, t, "not in the list of valid moves");
      return nullptr;
    }
    candidate = std::make_unique<Move>(fromX, fromY, toX, toY, type, nullptr, promotion);
  }

  // Wherever the squares match, the type read from the board agrees; it is compared all the same,
  // so that the castling words never pass for a rook that stands on the king's square.
  for (const Move* move : legalMoves)
    if (move->matches(*candidate, true, false)) return candidate;
  refuse(errors, t, "not in the list of valid moves");
  return nullptr;
}

Move* IoMode::parseSanMove(const std::string& text, const Board& board, Color color,
                           const std::vector<Move*>& legalMoves, std::string& errors) {
  const int r = backRank(color);
  // Check and mate marks, and anything behind them, are dropped.
  std::string t = text.substr(0, text.find('+'));
  // find gives npos when the mark is absent, and substr up to npos keeps the whole text: "Qh5+"
  // becomes "Qh5".
  t = t.substr(0, t.find('#'));

  if (equalsIgnoringCase(t, "o-o") || equalsIgnoringCase(t, "o-o-o")) {
    const int toX = t.size() == 3 ? 6 : 2;
    const MoveType type = toX == 6 ? MoveType::SHORT_CASTLING : MoveType::LONG_CASTLING;
    for (Move* move : legalMoves) {
      if (move->getFromX() == 4 && move->getFromY() == r && move->getToX() == toX &&
          move->getToY() == r && move->getType() == type)
        return move;
    }
    refuse(errors, t, "not in list of valid moves");
    return nullptr;
  }

  // An upper-case first letter names the piece; a lower-case one is a file.
  PieceType pieceType = PieceType::PAWN;
  // So "Bb5" moves a bishop while "bxc3" is a pawn from the b file; "P" is accepted too and names
  // a pawn.
  if (!t.empty() && isUpperCaseLetter(t[0])) {
    const std::optional<PieceType> named = pieceTypeFromLetter(t[0]);
    if (!named) {
      refuse(errors, t, "first character not recognized");
      return nullptr;
    }
    pieceType = *named;
    t.erase(0, 1);
  }

  std::optional<PieceType> promotion;
  if (pieceType == PieceType::PAWN) {
    const std::size_t equals = t.find('=');
    if (equals != std::string::npos) {
      // "e8=Q" leaves "e8" with a queen; "e8=" with nothing after the sign is refused.
      if (equals + 1 < t.size()) promotion = pieceTypeFromLetter(t[equals + 1]);
      if (!promotion) {
        refuse(errors, t, "promote-to character not recognized");
        return nullptr;
      }
      t.erase(equals);
    } else if (!t.empty() && isUpperCaseLetter(t.back())) {
      promotion = pieceTypeFromLetter(t.back());
      if (!promotion) {
        refuse(errors, t, "promote-to character not recognized");
        return nullptr;
      }
      t.pop_back();
    }
  }

  std::string fromPart;
  std::string destination;
  // "exd5" splits into the from part "e" and the destination "d5"; without a capture, "ad1" (the
  // rook letter already dropped) splits into "a" and "d1", and "e4" is all destination.
  std::size_t capture = t.find('x');
  if (capture == std::string::npos) capture = t.find('X');
  if (capture != std::string::npos) {
    fromPart = t.substr(0, capture);
    destination = t.substr(capture + 1);
  } else if (t.size() > 2) {
    fromPart = t.substr(0, t.size() - 2);
    destination = t.substr(t.size() - 2);
  } else {
    destination = t;
  }

  // -1 stands for no restriction, so a from part "0" restricts nothing.
  int fileRestriction = -1;
  int rankRestriction = -1;
  // Two characters restrict both file and rank, as "h4" in "Qh4e1" gives file 7 and rank 3; one
  // character restricts the rank when it is a digit, as in "R1a3", and otherwise the file.
  if (fromPart.size() == 2) {
    fileRestriction = fromPart[0] - 'a';
    rankRestriction = fromPart[1] - '1';
  } else if (fromPart.size() == 1) {
    if (isDigit(fromPart[0]))
      rankRestriction = fromPart[0] - '1';
    else
      fileRestriction = fromPart[0] - 'a';
  }

  // Only the first two characters of the destination are read; a shorter destination matches
  // nothing.
  if (destination.size() >= 2) {
    const int toX = destination[0] - 'a';
    const int toY = destination[1] - '1';
    for (Move* move : legalMoves) {
      if (move->getToX() != toX || move->getToY() != toY) continue;
      if (fileRestriction != -1 && move->getFromX() != fileRestriction) continue;
      if (rankRestriction != -1 && move->getFromY() != rankRestriction) continue;
      // The piece kind comes from the board, so "Ne4" never picks a bishop's move to e4, and a
      // text with no piece letter picks only pawn moves.
      const Piece* piece = board.getPiece(move->getFromX(), move->getFromY());
      if (!piece || piece->getType() != pieceType) continue;
      // Promotions must agree exactly, so "e8" alone never picks a promoting move and "e8=Q" never
      // picks a plain one.
      if (move->getPromoteTo() != promotion) continue;
      // The first fitting move in list order wins; an ambiguous "Nd2" with two knights able to
      // reach d2 gives whichever comes first.
      return move;
    }
  }
  refuse(errors, t, "not in list of valid moves");
  return nullptr;
}
