#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

double Brain::shannonValue(const Scene&, Color) const { return 0.0; }
void Brain::countByType(const PieceList&, int[6]) {}
int Brain::countUnmovedPawns(const PieceList&) { return 0; }
int Brain::countStuckPawns(const PieceList&) { return 0; }
int Brain::countOwnPawnAhead(const PieceList&, const Board&) { return 0; }
void Brain::scoreRandomMove(MoveList&, Candidates&) {}
void Brain::scoreFirstMove(MoveList&, Candidates&) {}
void Brain::scoreShannonBest(Color, MoveList&, Candidates&) {}
