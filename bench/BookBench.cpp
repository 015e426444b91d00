// The time the opening book needs to commit the result of a 100-move game (200 remembered
// moves), against a private MariaDB server that this program starts and stops itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "brain/Database.h"
#include "brain/OpeningBook.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

const std::string kServer = VARNEK_BOOK_BENCH_SERVER;
const std::string kScript = VARNEK_BOOK_SERVER_SCRIPT;
const std::string kUrl = "mysql://localhost/bench?socket=" + kServer + "/mysqld.sock";
const std::string kUser = "varnek";
const std::string kPassword = "varnek-test";
constexpr int kPlies = 200;

// A reproducible game of kPlies legal moves, each side picking by a fixed linear congruential
// sequence; the scenes stay alive because the moves belong to them.
struct Game {
  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<std::pair<Scene*, Move*>> moves;
};

Game playGame() {
  for (unsigned seed = 1;; ++seed) {
    Game game;
    game.scenes.push_back(std::make_unique<Scene>());
    Color side = Color::WHITE;
    unsigned state = seed;
    while (static_cast<int>(game.moves.size()) < kPlies) {
      Scene& scene = *game.scenes.back();
      scene.validateMoves(side);
      if (scene.hasNoMoves(side)) break;
      std::vector<Move*>& legal = scene.getMoves(side);
      state = state * 1103515245u + 12345u;
      Move* move = legal[(state >> 16) % legal.size()];
      game.moves.emplace_back(&scene, move);
      game.scenes.push_back(scene.successor(*move));
      side = Varnek::opposite(side);
    }
    if (static_cast<int>(game.moves.size()) == kPlies) return game;
  }
}

void rememberGame(OpeningBook& book, const Game& game) {
  Color side = Color::WHITE;
  for (const auto& [scene, move] : game.moves) {
    book.remember(scene->getBoard(), side, *move);
    side = Varnek::opposite(side);
  }
}

// Every row is new: the count finds nothing and the row is inserted.
void BM_CommitNewGame(benchmark::State& state) {
  const Game game = playGame();
  Database sql(kUrl, kUser, kPassword);
  OpeningBook book(kUrl, kUser, kPassword);
  for (auto _ : state) {
    state.PauseTiming();
    sql.statement("DELETE FROM book").run({});
    rememberGame(book, game);
    state.ResumeTiming();
    book.commitResult(1, 0, 0);
  }
  state.counters["moves"] = kPlies;
}
BENCHMARK(BM_CommitNewGame)->Unit(benchmark::kMillisecond);

// The same game again: the count finds each row and the row is updated.
void BM_CommitKnownGame(benchmark::State& state) {
  const Game game = playGame();
  OpeningBook book(kUrl, kUser, kPassword);
  rememberGame(book, game);
  book.commitResult(0, 1, 0);
  for (auto _ : state) {
    state.PauseTiming();
    rememberGame(book, game);
    state.ResumeTiming();
    book.commitResult(0, 1, 0);
  }
  state.counters["moves"] = kPlies;
}
BENCHMARK(BM_CommitKnownGame)->Unit(benchmark::kMillisecond);

bool server(const std::string& command) {
  return std::system(("bash '" + kScript + "' " + command + " '" + kServer + "'").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!server("start")) {
    std::cerr << "bench_book: the MariaDB server did not start\n";
    return 1;
  }
  int status = 0;
  try {
    Database admin("mysql://localhost/mysql?socket=" + kServer + "/mysqld.sock", kUser, kPassword);
    admin.statement("CREATE DATABASE bench").run({});
    Database sql(kUrl, kUser, kPassword);
    sql.statement(
           "CREATE TABLE book ("
           "scene CHAR(64) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
           "move VARCHAR(5) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
           "color CHAR(1) CHARACTER SET ascii COLLATE ascii_bin NOT NULL, "
           "white INT NOT NULL DEFAULT 0, draw INT NOT NULL DEFAULT 0, "
           "black INT NOT NULL DEFAULT 0, PRIMARY KEY (scene, move, color))")
        .run({});
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::cerr << "bench_book: " << error.what() << "\n";
    status = 1;
  }
  benchmark::Shutdown();
  server("stop");
  return status;
}
