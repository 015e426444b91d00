#include "brain/Brain.h"

// Not built yet: the brain core.

Brain::Brain(BrainMode mode, const BrainMap& map, OpeningMode opening, OpeningBook* book)
    : randomEnabled_(mode == BrainMode::RANDOM),
      brainMode_(mode),
      brainMap_(map),
      openingMode_(opening),
      openingBook_(book) {}

bool Brain::coinFlip() { return false; }
std::optional<MoveChoice> Brain::chooseMove(int, const History&, Scene*, Color) { return {}; }
void Brain::applyBrainMode(const History&, Scene&, Color, BrainMode, MoveList&, Candidates&) {}
void Brain::addScore(Candidates&, Move*, double, const std::string&) {}
void Brain::runCombined(int, const History&, Scene&, Color, MoveList&, MoveList&, Candidates&) {}
std::optional<MoveChoice> Brain::selectWinner(Candidates&) { return {}; }
int Brain::nextInt(int) { return 0; }
