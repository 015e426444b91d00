#pragma once

#include <string>
#include <vector>

#include "scene/Color.h"
#include "scene/PieceType.h"

class Move;

// Notation helpers shared by every subsystem.
namespace Varnek {

// BLACK for WHITE, WHITE for anything else.
Color opposite(Color color);

// The one-letter name of a piece type: p r n b q k, upper-case on request.
std::string pieceLetter(PieceType type, bool upper);

// The move in coordinate form (e2e4, e7e8q, e1g1) for the protocol, the console and the opening
// book, or in display form (e2 to e4, e7 to e8q, O-O) for the console and test transcripts.
std::string moveToText(const Move& move, bool coordinate);

// Whether the list holds a move with the same squares, move type and promotion piece type.
bool containsMove(const Move& move, const std::vector<Move*>& moves);

// The list's own move equal to the move (squares, type, promotion), or null. The game plays only
// list moves, so that the history and the successor scene refer to an object that lives as long
// as the scene: a parsed move or a brain's path step is replaced by its equal list move.
Move* listMove(const std::vector<Move*>& moves, const Move& move);

}  // namespace Varnek
