// Milliseconds per move of Brain::chooseMove, per brain mode, on a few fixed positions. Each
// iteration starts from a fresh copy of the position whose side to move was validated, as a game
// hands it over; only the move choice is timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/SceneMove.h"
#include "scene/Varnek.h"

namespace {

struct Position {
  const char* name;
  const char* moves;  // coordinate moves played from the initial position
};

// clang-format off
const Position kPositions[] = {
  {"initial",    ""},
  {"opening",    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4 c3d4 c5b4"},
  {"middlegame", "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7 a1c1 c7c6 "
                 "f1d3 d5c4 d3c4 f6d5 g5e7 d8e7 e1g1 d5c3 c1c3 e6e5"},
};
// clang-format on

struct Game {
  std::shared_ptr<Scene> scene;
  History history;
  Color side = Color::WHITE;
  int moveNumber = 1;
};

// Plays the moves from the initial position the way a front-end does.
Game play(const std::string& moves) {
  Game game;
  game.scene = std::make_shared<Scene>();
  std::istringstream words(moves);
  std::string text;
  while (words >> text) {
    game.scene->validateMoves(game.side);
    Move* played = nullptr;
    for (Move* move : game.scene->getMoves(game.side))
      if (Varnek::moveToText(*move, true) == text) played = move;
    if (!played) throw std::runtime_error("illegal move in benchmark position: " + text);
    game.history.emplace_back(game.scene, played);
    game.scene = game.scene->successor(*played);
    if (game.side == Color::BLACK) ++game.moveNumber;
    game.side = Varnek::opposite(game.side);
  }
  return game;
}

void chooseMove(benchmark::State& state, BrainMode mode, const Position& position) {
  const BrainMap map(std::nullopt);
  Brain brain(mode, map, OpeningMode::NONE, nullptr);
  brain.setRandomEnabled(false);
  const Game game = play(position.moves);
  for (auto _ : state) {
    // A fresh copy of the position: the brain caches successors in the scene's moves.
    state.PauseTiming();
    std::unique_ptr<Scene> scene =
        game.history.empty()
            ? std::make_unique<Scene>()
            : game.history.back().getScene()->successor(*game.history.back().getMove());
    scene->validateMoves(game.side);
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        brain.chooseMove(game.moveNumber, game.history, scene.get(), game.side));
    state.PauseTiming();
    scene.reset();  // freeing the scene is not part of the move choice
    state.ResumeTiming();
  }
}

int registerAll() {
  const std::pair<const char*, BrainMode> modes[] = {
      {"random", BrainMode::RANDOM},
      {"choose_first_from_list", BrainMode::CHOOSE_FIRST_FROM_LIST},
      {"simple_shannon", BrainMode::SIMPLE_SHANNON},
      {"combined", BrainMode::COMBINED},
  };
  for (const auto& [modeName, mode] : modes) {
    for (const Position& position : kPositions) {
      benchmark::RegisterBenchmark(
          ("chooseMove/" + std::string(modeName) + "/" + position.name).c_str(),
          [mode = mode, &position](benchmark::State& state) { chooseMove(state, mode, position); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(300);
    }
  }
  return 0;
}

const int kRegistered = registerAll();

}  // namespace

BENCHMARK_MAIN();
