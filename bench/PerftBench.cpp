// Counts the legal move sequences from the initial position the way a game reaches them
// (validate the side to move, then a fresh successor of every legal move) and prints the count,
// the time, the scenes built per second and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

std::uint64_t scenesBuilt = 0;

std::uint64_t perft(Scene& scene, Color side, int depth) {
  // Validation builds one successor for every pseudo-legal move.
  scenesBuilt += scene.getMoves(side).size();
  scene.validateMoves(side);
  const std::vector<Move*>& moves = scene.getMoves(side);
  if (depth == 1) return moves.size();
  std::uint64_t count = 0;
  for (const Move* move : moves) {
    std::unique_ptr<Scene> next = scene.successor(*move);
    ++scenesBuilt;
    count += perft(*next, Varnek::opposite(side), depth - 1);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int depth = argc > 1 ? std::atoi(argv[1]) : 5;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
  for (int run = 0; run < runs; ++run) {
    scenesBuilt = 0;
    const auto start = std::chrono::steady_clock::now();
    Scene initial;
    const std::uint64_t count = perft(initial, Color::WHITE, depth);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("depth %d: %llu moves in %.3f s, %llu scenes, %.0f scenes/s, peak %ld KiB\n", depth,
                static_cast<unsigned long long>(count), seconds,
                static_cast<unsigned long long>(scenesBuilt),
                static_cast<double>(scenesBuilt) / seconds, usage.ru_maxrss);
  }
  return 0;
}
