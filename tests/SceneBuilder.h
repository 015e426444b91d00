#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

// Test helpers: scenes from piece texts and moves as coordinate texts.
namespace testing_support {

// "Ke1 Ra1 Pe5:1" lists pieces by letter and square; ":n" sets the move count (default 0).
inline std::vector<Piece> pieces(const std::string& text, Color color) {
  std::vector<Piece> result;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    PieceType type = PieceType::PAWN;
    switch (word[0]) {
      case 'K':
        type = PieceType::KING;
        break;
      case 'Q':
        type = PieceType::QUEEN;
        break;
      case 'R':
        type = PieceType::ROOK;
        break;
      case 'B':
        type = PieceType::BISHOP;
        break;
      case 'N':
        type = PieceType::KNIGHT;
        break;
      default:
        type = PieceType::PAWN;
        break;
    }
    int moveCount = word.size() > 4 ? std::stoi(word.substr(4)) : 0;
    result.emplace_back(type, word[1] - 'a', word[2] - '1', color, moveCount, false, false);
  }
  return result;
}

inline std::unique_ptr<Scene> scene(const std::string& white, const std::string& black) {
  return std::make_unique<Scene>(pieces(white, Color::WHITE), pieces(black, Color::BLACK));
}

inline std::vector<std::string> texts(const std::vector<Move*>& moves) {
  std::vector<std::string> result;
  for (const Move* move : moves) result.push_back(Varnek::moveToText(*move, true));
  return result;
}

inline bool contains(const std::vector<Move*>& moves, const std::string& text) {
  for (const Move* move : moves)
    if (Varnek::moveToText(*move, true) == text) return true;
  return false;
}

inline Move* find(const std::vector<Move*>& moves, const std::string& text) {
  for (Move* move : moves)
    if (Varnek::moveToText(*move, true) == text) return move;
  return nullptr;
}

// Counts the legal move sequences of the given depth the way a game reaches them: validate the
// side to move, then walk a fresh successor of every legal move, so finished subtrees are freed.
inline std::uint64_t perft(Scene& scene, Color side, int depth) {
  scene.validateMoves(side);
  const std::vector<Move*>& moves = scene.getMoves(side);
  if (depth == 1) return moves.size();
  std::uint64_t count = 0;
  for (const Move* move : moves) {
    std::unique_ptr<Scene> next = scene.successor(*move);
    count += perft(*next, Varnek::opposite(side), depth - 1);
  }
  return count;
}

}  // namespace testing_support
