#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

void Brain::scoreRescueAttacked(Scene&, MoveList&, Color, Candidates&) {}
void Brain::scoreCaptures(const Board&, MoveList&, Color, Candidates&) {}
void Brain::scoreProtectionChange(const Board&, MoveList&, Candidates&) {}
void Brain::scoreCaptureCapturer(const Board&, MoveList&, Candidates&) {}
void Brain::scoreMoveIntoAttack(const Board&, MoveList&, Color, Candidates&) {}
void Brain::scoreCapturePromoted(MoveList&, const PieceList&, Candidates&) {}
void Brain::scoreBlockMobilityThreat(Scene&, Color, Candidates&) {}
void Brain::scoreForkThreat(Scene&, const Board&, Color, MoveList&, MoveList&, Candidates&) {}
void Brain::scoreExposure(Color, const Board&, MoveList&, Candidates&) {}
void Brain::scoreCaptureDefence(const Board&, MoveList&, MoveList&, Color, Candidates&) {}
MoveList Brain::movesTo(const MoveList&, int, int) { return {}; }
void Brain::scorePreventingMoves(const Move&, MoveList&, Color, bool, const std::string&,
                                 Candidates&) {}
