#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

PiecePath* Brain::pathTo(Piece&, Scene&, const Piece&, const Move*) { return {}; }
void Brain::assignPathsToKing(Scene&, Color, const Move*) {}
const Move* Brain::firstStepOfBestPath(Scene&, Color, bool) { return {}; }
double Brain::averagePathToKing(Scene&, Color) { return 0.0; }
void Brain::scoreHuntKing(Scene&, Color, const Move*, Candidates&) {}
void Brain::scoreKingDistance(const Board&, MoveList&, Color, Candidates&) {}
