#include "frontends/IoMode.h"
#include "scene/Move.h"

// Not built yet.

std::unique_ptr<Move> IoMode::parseCoordinateMove(const std::string&, const Board&, Color,
                                                  const std::vector<Move*>&, std::string&) {
  return nullptr;
}

Move* IoMode::parseSanMove(const std::string&, const Board&, Color, const std::vector<Move*>&,
                           std::string&) {
  return nullptr;
}
