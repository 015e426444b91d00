// The combined brain over whole self-play games, played the way test mode plays them: validate
// the side to move, stop at a mate or when both sides are down to one piece, choose, keep the
// scene before the move in the history, go on with a fresh successor, and release the successors
// cached in the scene left.
//
// 1. Milliseconds per move of Brain::chooseMove (combined mode, random switch off) over every
//    position of the deterministic game; it ends at ply 87, so all 87 positions are timed. Every
//    repetition replays the game from the initial position, so each choice meets a fresh scene
//    with no successors cached by an earlier run; a ply's time is its median over the
//    repetitions, and the figures are the median and the worst ply.
// 2. Peak memory (getrusage ru_maxrss), each measured in a process of its own: the process alone,
//    the deterministic game to its end, and 200 plies of self-play with the random switch on.
//    A random game that ends early is followed by a new one until the plies of all games add up
//    to 200; the ended games' histories stay alive, so every one of the 200 history scenes
//    counts.
//
//   bench_combined_game [repetitions]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "brain/MoveChoice.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/SceneMove.h"
#include "scene/Varnek.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMemoryPlies = 200;

// One self-play game; the history keeps every scene before a move, as test mode's does.
class SelfPlay {
 public:
  SelfPlay(const BrainMap& map, bool random)
      : brain_(BrainMode::COMBINED, map, OpeningMode::NONE, nullptr) {
    brain_.setRandomEnabled(random);
  }

  // Plays one ply; false when the game is over before it. The move choice alone is timed.
  bool playPly(double* chooseMilliseconds = nullptr) {
    if (side_ == Color::WHITE) ++moveNumber_;
    scene_->validateMoves(side_);
    if (scene_->hasNoMoves(Color::WHITE) || scene_->hasNoMoves(Color::BLACK)) return false;
    if (scene_->getPieces(Color::WHITE).size() <= 1 && scene_->getPieces(Color::BLACK).size() <= 1)
      return false;
    const Clock::time_point start = Clock::now();
    std::optional<MoveChoice> choice =
        brain_.chooseMove(moveNumber_, history_, scene_.get(), side_);
    const Clock::time_point end = Clock::now();
    if (chooseMilliseconds)
      *chooseMilliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    CHECK(choice);
    Move* move = Varnek::listMove(scene_->getMoves(side_), *choice->getMove());
    CHECK(move);
    moves_.push_back(Varnek::moveToText(*move, true));
    history_.emplace_back(scene_, move);
    scene_ = scene_->successor(*move);
    side_ = Varnek::opposite(side_);
    history_.back().getScene()->releaseSuccessors();
    return true;
  }

  const std::vector<std::string>& moves() const { return moves_; }

 private:
  Brain brain_;
  std::shared_ptr<Scene> scene_ = std::make_shared<Scene>();
  History history_;
  std::vector<std::string> moves_;
  Color side_ = Color::WHITE;
  int moveNumber_ = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void printPeak(const char* what) {
  const long kib = peakKiB();
  std::printf("peak memory, %s: %ld KiB (%.1f MiB)\n", what, kib, static_cast<double>(kib) / 1024);
}

// Runs the measurement in a child process, so that its peak is its own.
template <typename Measure>
void inChild(Measure measure) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (child == 0) {
    measure();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "measurement failed\n");
    std::exit(1);
  }
}

void measureMemory(const BrainMap& map) {
  inChild([] { printPeak("process alone"); });
  inChild([&map] {
    SelfPlay game(map, false);
    int plies = 0;
    while (game.playPly()) ++plies;
    const std::string what = "deterministic game, " + std::to_string(plies) + " plies";
    printPeak(what.c_str());
  });
  inChild([&map] {
    // Every game is kept alive to the end, so all 200 plies' scenes are held at once.
    std::vector<std::unique_ptr<SelfPlay>> games;
    std::string counts;
    int plies = 0;
    while (plies < kMemoryPlies) {
      games.push_back(std::make_unique<SelfPlay>(map, true));
      int gamePlies = 0;
      while (plies < kMemoryPlies && games.back()->playPly()) {
        ++gamePlies;
        ++plies;
      }
      counts += (counts.empty() ? "" : " + ") + std::to_string(gamePlies);
    }
    const std::string what = "random switch on, " + std::to_string(plies) + " plies in " +
                             std::to_string(games.size()) + " game(s) (" + counts + ")";
    printPeak(what.c_str());
  });
}

void measureTime(const BrainMap& map, int repetitions) {
  std::vector<std::vector<double>> perPly;  // [ply][repetition]
  std::vector<std::string> firstGame;
  for (int run = 0; run < repetitions; ++run) {
    SelfPlay game(map, false);
    double ms = 0;
    for (std::size_t ply = 0; game.playPly(&ms); ++ply) {
      if (perPly.size() <= ply) perPly.emplace_back();
      perPly[ply].push_back(ms);
    }
    // Without the random switch every run must play the same game.
    if (run == 0) firstGame = game.moves();
    CHECK(game.moves() == firstGame);
  }
  std::vector<double> plyMedians;
  for (const std::vector<double>& times : perPly) plyMedians.push_back(median(times));
  const auto worst = std::max_element(plyMedians.begin(), plyMedians.end());
  const std::size_t worstPly = static_cast<std::size_t>(worst - plyMedians.begin());
  double total = 0;
  for (double ms : plyMedians) total += ms;
  std::printf(
      "chooseMove, combined, deterministic game: %zu plies (all of them), %d repetitions\n"
      "  median %.3f ms per move, worst %.3f ms (ply %zu, %s), mean %.3f ms\n",
      plyMedians.size(), repetitions, median(plyMedians), *worst, worstPly + 1,
      firstGame[worstPly].c_str(), total / static_cast<double>(plyMedians.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const BrainMap map(std::nullopt);
  std::printf("sizeof Scene %zu, Piece %zu, Move %zu bytes\n", sizeof(Scene), sizeof(Piece),
              sizeof(Move));
  measureMemory(map);
  measureTime(map, repetitions);
  return 0;
}
