#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

void Brain::scoreOpenLines(MoveList&, const Board&, Candidates&) {}
void Brain::scorePromotion(MoveList&, Scene&, Color, Candidates&) {}
void Brain::scoreCentralize(MoveList&, Scene&, Candidates&) {}
void Brain::scoreCastling(MoveList&, Candidates&, Color) {}
void Brain::scoreGathering(Scene&, Color, MoveList&, Candidates&) {}
void Brain::scoreDevelopment(const Board&, const PieceList&, MoveList&, Candidates&) {}
void Brain::scoreRookCutsKing(Scene&, MoveList&, Color, Candidates&) {}
void Brain::scoreMobilityGain(MoveList&, Color, Candidates&) {}
void Brain::scoreRookBeforeCastling(const Piece*, Scene&, MoveList&, Candidates&) {}
void Brain::scoreEarlyQueenKing(Scene&, Color, MoveList&, int, Candidates&) {}
void Brain::scoreMovesOfPieces(const PieceList&, MoveList&, int, const std::string&,
                               const std::string&, Candidates&) {}
bool Brain::aloneOnRank(const Board&, int, int) { return false; }
bool Brain::aloneOnFile(const Board&, int, int) { return false; }
