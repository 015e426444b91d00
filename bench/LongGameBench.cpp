// Resident memory of the real program over a long test-mode game: how much it grows per ply once
// the game is under way. Test mode keeps the scene before every move for the whole game, and a
// game that repeats itself never ends, so this growth decides how long a run can go on.
//
// The program runs as a user starts it (--io-mode test), its output read through a pipe; a ply is
// one "Will move: " line. At each checkpoint the program is stopped, the output already written is
// read to the end, so the ply it reached is known exactly, and its VmRSS is taken from
// /proc/<pid>/status; then it goes on. After the last checkpoint it is killed.
//
// 1. simple_shannon: deterministic, and it repeats forever; checkpoints at plies 2,000 and 20,000.
// 2. combined with --random (the combined game without it ends at ply 87): checkpoints every 100
//    plies up to ply 2,000. A random game may end before the last checkpoint; then a new one is
//    started, up to five games, and the growth of the longest one is reported from ply 100 to its
//    last checkpoint.
//
//   bench_long_game [last simple_shannon ply] [last combined ply]

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Sample {
  long ply;
  long rssKiB;
};

struct Game {
  std::vector<Sample> samples;
  long lastPly = 0;  // the plies seen when the game ended or was killed
  bool ended = false;
};

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Counts the "Will move: " lines in the output as it arrives; a line may be split between reads.
class PlyCounter {
 public:
  void feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        if (line_.rfind("Will move: ", 0) == 0) ++plies_;
        line_.clear();
      } else if (line_.size() < 16) {
        line_ += data[i];
      }
    }
  }
  long plies() const { return plies_; }

 private:
  std::string line_;
  long plies_ = 0;
};

// Blocks until output arrives and counts it; false at the end of the output.
bool readOutput(int fd, PlyCounter& counter) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  counter.feed(buffer, static_cast<std::size_t>(n));
  return true;
}

// Counts whatever the pipe still holds, without waiting for more.
void drainOutput(int fd, PlyCounter& counter) {
  pollfd poller{fd, POLLIN, 0};
  while (poll(&poller, 1, 0) > 0 && (poller.revents & POLLIN) && readOutput(fd, counter)) {
  }
}

Game playGame(const std::vector<std::string>& args, const std::vector<long>& checkpoints) {
  int out[2];
  if (pipe(out) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  std::vector<std::string> words{VARNEK_EXECUTABLE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);

  Game game;
  PlyCounter counter;
  bool running = true;
  bool reaped = false;
  for (long checkpoint : checkpoints) {
    while (running && counter.plies() < checkpoint) running = readOutput(out[0], counter);
    if (!running) break;
    kill(child, SIGSTOP);
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (!WIFSTOPPED(status)) {  // the game ended just now
      running = false;
      reaped = true;
      drainOutput(out[0], counter);
      break;
    }
    // The stopped program writes nothing more: what the pipe holds is all it has played.
    drainOutput(out[0], counter);
    game.samples.push_back({counter.plies(), residentKiB(child)});
    kill(child, SIGCONT);
  }
  game.ended = !running;
  game.lastPly = counter.plies();
  close(out[0]);
  if (!reaped) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }
  return game;
}

void report(const char* what, const Game& game) {
  std::printf("%s: %s at ply %ld\n", what, game.ended ? "game ended" : "stopped", game.lastPly);
  if (game.samples.empty()) return;
  for (const Sample* sample : {&game.samples.front(), &game.samples.back()}) {
    std::printf("  ply %6ld: resident %8ld KiB (%.1f MiB)\n", sample->ply, sample->rssKiB,
                static_cast<double>(sample->rssKiB) / 1024);
    if (game.samples.size() == 1) break;
  }
  if (game.samples.size() >= 2) {
    const Sample& first = game.samples.front();
    const Sample& last = game.samples.back();
    const double perPly = static_cast<double>(last.rssKiB - first.rssKiB) * 1024 /
                          static_cast<double>(last.ply - first.ply);
    std::printf("  growth from ply %ld to ply %ld: %.0f bytes (%.2f KiB) per ply\n", first.ply,
                last.ply, perPly, perPly / 1024);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long shannonPlies = argc > 1 ? std::max(2001L, std::atol(argv[1])) : 20000;
  const long combinedPlies = argc > 2 ? std::max(200L, std::atol(argv[2])) : 2000;

  report("simple_shannon test-mode game",
         playGame({"--io-mode", "test", "--brain-mode", "simple_shannon"}, {2000, shannonPlies}));

  std::vector<long> combinedCheckpoints;
  for (long ply = 100; ply <= combinedPlies; ply += 100) combinedCheckpoints.push_back(ply);
  Game longest;
  for (int attempt = 0; attempt < 5; ++attempt) {
    Game game = playGame({"--io-mode", "test", "--brain-mode", "combined", "--random"},
                         combinedCheckpoints);
    if (game.lastPly > longest.lastPly || longest.samples.empty()) longest = game;
    if (!game.ended) break;
    std::printf("(a combined game ended at ply %ld; starting another)\n", game.lastPly);
  }
  report("combined test-mode game, random switch on", longest);
  return 0;
}
