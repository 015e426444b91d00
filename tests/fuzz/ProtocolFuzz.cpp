// Bounded random-input driver for the protocol mode, the console mode and the move-text parsers.
//
// Each session runs an XboardMode (or now and then a ConsoleMode) in process on generated input:
// protocol commands with arbitrary parameters, edit blocks, move texts of every shape, raw bytes,
// and the engine's own answers played back (its hints as moves, its moves as echoes), so that games
// get deep. Every line is written to the session file before it is read, so whatever ends the
// process (a failed invariant check, a sanitizer report, the hang watchdog) leaves the input that
// did it behind; --replay runs that file again.
//
//   varnek_fuzz [--seconds N] [--sessions N] [--seed N] [--file PATH] [--replay PATH]

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "brain/BrainMap.h"
#include "frontends/CleanupThread.h"
#include "frontends/ConsoleMode.h"
#include "frontends/IoMode.h"
#include "frontends/PgnWriter.h"
#include "frontends/XboardMode.h"
#include "scene/Scene.h"

namespace {

// An input stream buffer that asks a generator for each next line only when the reader gets to
// it, so a line may depend on the replies to the lines before it.
class LineSource : public std::streambuf {
 public:
  explicit LineSource(std::function<std::optional<std::string>()> next) : next_(std::move(next)) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::optional<std::string> line = next_();
    if (!line) return traits_type::eof();
    current_ = *line;
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::function<std::optional<std::string>()> next_;
  std::string current_;
};

const char* const kCommands[] = {
    "xboard",   "protover", "accepted", "new",      "variant", "random", "force",  "go",
    "white",    "black",    "level",    "st",       "sd",      "time",   "otim",   "?",
    "ping",     "draw",     "result",   "edit",     "hint",    "bk",     "undo",   "remove",
    "hard",     "easy",     "post",     "nopost",   "analyze", "name",   "rating", "ics",
    "computer", "quit",     "Quit",     "usermove", "",        " ",
};

const char* const kResults[] = {"1-0", "0-1", "1/2-1/2", "*", "1-0 {White mates}", "", "-"};

struct Session {
  BrainMode brainMode = BrainMode::COMBINED;
  OpeningMode openingMode = OpeningMode::NONE;
  bool console = false;
  int verbosity = 0;
};

class Generator {
 public:
  Generator(std::uint64_t seed, const std::ostringstream& replies)
      : random_(seed), replies_(replies) {}

  std::optional<std::string> next() {
    readReplies();
    if (linesLeft_-- <= 0) return std::nullopt;
    if (inEdit_) return editLine();
    const int roll = below(100);
    if (roll < 16) return std::string("go");
    if (roll < 26 && hint_) return take(hint_);
    if (roll < 31 && engineMove_) return take(engineMove_);
    if (roll < 39) return std::string("hint");
    if (roll < 45) return std::string(pick({"force", "new", "white", "black", "undo", "remove"}));
    if (roll < 49) {
      inEdit_ = true;
      return std::string("edit");
    }
    if (roll < 62) {
      std::string line = moveText();
      if (below(8) == 0) line.append(" ").append(moveText());
      return line;
    }
    if (roll < 70) return rawBytes();
    if (roll < 71 && below(4) == 0) return std::string("quit");
    std::string line = kCommands[below(std::size(kCommands))];
    if (line == "quit" || line == "edit") line = "ping";
    if (line == "result" && below(3) != 0)
      return line.append(" ").append(kResults[below(std::size(kResults))]);
    if (below(3) != 0) line.append(" ").append(below(2) ? rawBytes() : moveText());
    return line;
  }

  // Console input, line ends included: colour answers, move texts, confirmations and raw bytes.
  std::optional<std::string> nextConsoleLine() {
    readReplies();
    if (linesLeft_-- <= 0) return std::nullopt;
    const int roll = below(100);
    if (roll < 10) return std::string(pick({"w", "b", "W", "B", "white", "x"})) + "\n";
    if (roll < 40) return std::string(pick({"y", "n", "Y", "yes", "no", ""})) + "\n";
    if (roll < 85) return moveText() + "\n";
    return rawBytes() + "\n";
  }

  void setLines(int lines) { linesLeft_ = lines; }

 private:
  int below(std::size_t bound) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_));
  }
  const char* pick(std::initializer_list<const char*> words) {
    return words.begin()[below(words.size())];
  }
  static std::string take(std::optional<std::string>& text) {
    std::string result = *text;
    text.reset();
    return result;
  }

  // Picks up the engine's last move and its last hint from the replies written so far.
  void readReplies() {
    const std::string text = replies_.str();
    std::istringstream lines(text.substr(std::min(seen_, text.size())));
    seen_ = text.size();
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("move ", 0) == 0) engineMove_ = line.substr(5);
      if (line.rfind("Hint: ", 0) == 0 && line != "Hint: no move") hint_ = line.substr(6);
    }
  }

  char squareFile() { return static_cast<char>('a' + below(8)); }
  char squareRank() { return static_cast<char>('1' + below(8)); }

  std::string moveText() {
    static const std::string kAlphabet = "abcdefgh12345678NBRQKPnbrqkpoOxX=+#-0 ";
    std::string text;
    switch (below(7)) {
      case 0:  // coordinates, sometimes with a promotion
        text = {squareFile(), squareRank(), squareFile(), squareRank()};
        if (below(4) == 0) text += pick({"q", "=n", "k", "=p", "x", "="});
        return below(5) == 0 ? upper(text) : text;
      case 1:  // algebraic
        text = pick({"", "N", "B", "R", "Q", "K", "n", "X"});
        if (below(3) == 0) text += squareFile();
        if (below(4) == 0) text += 'x';
        text += squareFile();
        text += squareRank();
        if (below(5) == 0) text += pick({"=Q", "Q", "=", "=K", "+", "#", "=x"});
        return text;
      case 2:
        return pick({"O-O", "O-O-O", "o-o", "oo", "ooo", "0-0", "OO", "O-O+", "e1g1", "e8c8"});
      case 3:  // the moves of a pawn from its first or seventh rank
        return std::string{squareFile(), pick({"2", "7"})[0], squareFile(),
                           pick({"3", "4", "5", "6", "8", "1"})[0]};
      default: {
        const int length = below(9);
        for (int i = 0; i < length; ++i) text += kAlphabet[below(kAlphabet.size())];
        return text;
      }
    }
  }

  static std::string upper(std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  }

  // Any bytes but the line end, control characters and bytes above 127 included.
  std::string rawBytes() {
    std::string text;
    const int length = below(12);
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(below(256));
      if (c == '\n') c = ' ';
      text += c;
    }
    return text;
  }

  std::string editLine() {
    const int roll = below(100);
    if (roll < 5) {
      inEdit_ = false;
      return ".";
    }
    if (roll < 9) return "c";
    if (roll < 11) return "#";
    if (roll < 15) return std::string("x") + squareFile() + squareRank() + (below(4) ? "" : "zz");
    if (roll < 20) return rawBytes();
    if (roll < 24) return std::string(pick({"x", "xe9", "Pe9", "Xe4", "", "Ki1", "K", ".."}));
    // Mostly kings and a few other pieces, so that many edited positions are accepted.
    std::string letters = "KkKkPpNnBbRrQq";
    return std::string{letters[below(letters.size())], squareFile(), squareRank()};
  }

  std::mt19937_64 random_;
  const std::ostringstream& replies_;
  std::size_t seen_ = 0;
  int linesLeft_ = 0;
  bool inEdit_ = false;
  std::optional<std::string> engineMove_;
  std::optional<std::string> hint_;
};

// The session file: its first line names the settings, every further line is one input line.
class SessionFile {
 public:
  explicit SessionFile(const std::string& path) : path_(path) {}

  void begin(const Session& session) {
    file_.reset(std::fopen(path_.c_str(), "w"));
    if (!file_) {
      std::cerr << "cannot write " << path_ << std::endl;
      std::exit(2);
    }
    std::fprintf(file_.get(), "# brain %d opening %d console %d verbose %d\n",
                 static_cast<int>(session.brainMode), static_cast<int>(session.openingMode),
                 session.console ? 1 : 0, session.verbosity);
    std::fflush(file_.get());
  }

  void add(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), file_.get());
    if (line.empty() || line.back() != '\n') std::fputc('\n', file_.get());
    std::fflush(file_.get());
  }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
};

std::shared_ptr<const BrainMap> brainMap() {
  static auto map = std::make_shared<const BrainMap>(std::nullopt);
  return map;
}

void runSession(const Session& session, std::istream& input, std::ostringstream& output) {
  // The log and the PGN go nowhere, but every line of them is still made and written.
  if (session.console) {
    ConsoleMode mode("/dev/null", session.brainMode, brainMap(), "/dev/null", session.verbosity,
                     false, session.openingMode, nullptr, input, output);
    mode.run();
  } else {
    XboardMode mode("/dev/null", session.brainMode, brainMap(), "/dev/null", session.verbosity,
                    false, session.openingMode, nullptr, input, output);
    mode.run();
  }
}

// Feeds arbitrary texts to both parsers on the initial position and on a position where both
// sides can castle, promote and take en passant.
void fuzzParsers(std::mt19937_64& random) {
  static Scene initial;
  static std::unique_ptr<Scene> busy = [] {
    std::vector<Piece> white;
    std::vector<Piece> black;
    white.emplace_back(PieceType::KING, 4, 0, Color::WHITE, 0, false, false);
    white.emplace_back(PieceType::ROOK, 0, 0, Color::WHITE, 0, false, false);
    white.emplace_back(PieceType::ROOK, 7, 0, Color::WHITE, 0, false, false);
    white.emplace_back(PieceType::PAWN, 1, 6, Color::WHITE, 3, false, false);
    black.emplace_back(PieceType::KING, 4, 7, Color::BLACK, 0, false, false);
    black.emplace_back(PieceType::ROOK, 7, 7, Color::BLACK, 0, false, false);
    black.emplace_back(PieceType::PAWN, 3, 1, Color::BLACK, 3, false, false);
    auto scene = std::make_unique<Scene>(white, black);
    scene->validateMoves(Color::WHITE);
    scene->validateMoves(Color::BLACK);
    return scene;
  }();
  static bool validated = (initial.validateMoves(Color::WHITE), true);
  (void)validated;
  static const std::string kAlphabet = "abcdefghKQRBNPkqrbnpoO0123456789xX=+#- \t";
  std::uniform_int_distribution<int> length(0, 10);
  std::uniform_int_distribution<int> letter(0, static_cast<int>(kAlphabet.size()) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    const int n = length(random);
    for (int j = 0; j < n; ++j)
      text += i % 4 == 0 ? static_cast<char>(byte(random)) : kAlphabet[letter(random)];
    Scene& scene = i % 2 ? initial : *busy;
    const Color color = i % 3 == 0 ? Color::BLACK : Color::WHITE;
    std::string errors;
    if (!IoMode::parseSanMove(text, scene.getBoard(), color, scene.getMoves(color), errors))
      IoMode::parseCoordinateMove(text, scene.getBoard(), color, scene.getMoves(color), errors);
  }
}

// What the sessions reached, so that a run shows it got past the opening lines.
struct Tally {
  long engineMoves = 0;
  long mates = 0;
  long refusedPositions = 0;
  long illegalMoves = 0;

  void add(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("move ", 0) == 0 || line.rfind("Will move: ", 0) == 0) ++engineMoves;
      if (line == "0-1 {Black mates}" || line == "1-0 {White mates}" ||
          line.find("is check-mate") != std::string::npos)
        ++mates;
      if (line.rfind("tellusererror Position refused", 0) == 0) ++refusedPositions;
      if (line.rfind("Illegal move", 0) == 0 || line.rfind("Error parsing move", 0) == 0)
        ++illegalMoves;
    }
  }
  std::string text() const {
    return std::to_string(engineMoves) + " engine moves, " + std::to_string(mates) + " mates, " +
           std::to_string(refusedPositions) + " refused positions, " +
           std::to_string(illegalMoves) + " refused moves";
  }
};

int replay(const std::string& path) {
  std::ifstream file(path);
  std::string header;
  std::getline(file, header);
  Session session;
  int brain = 5;
  int opening = 2;
  int console = 0;
  std::sscanf(header.c_str(), "# brain %d opening %d console %d verbose %d", &brain, &opening,
              &console, &session.verbosity);
  session.brainMode = static_cast<BrainMode>(brain);
  session.openingMode = static_cast<OpeningMode>(opening);
  session.console = console != 0;
  std::ostringstream output;
  runSession(session, file, output);
  std::cout << output.str();
  CleanupThread::waitForAll();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  long sessions = -1;
  std::uint64_t seed = std::random_device{}();
  std::string path = "fuzz-session.txt";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds") seconds = std::atof(argv[i + 1]);
    if (option == "--sessions") sessions = std::atol(argv[i + 1]);
    if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--file") path = argv[i + 1];
    if (option == "--replay") return replay(argv[i + 1]);
  }
  std::cout << "fuzzing with seed " << seed << ", session file " << path << std::endl;

  // A session that runs this long is taken for a hang.
  std::atomic<long> sessionStart{0};
  std::thread([&sessionStart, path] {
    while (true) {
      std::this_thread::sleep_for(std::chrono::seconds(5));
      const long start = sessionStart.load();
      const long now = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
      if (start != 0 && now - start > 300) {
        std::cerr << "a session ran for more than 300 s; its input is in " << path << std::endl;
        std::abort();
      }
    }
  }).detach();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::mt19937_64 random(seed);
  SessionFile file(path);
  long count = 0;
  long lines = 0;
  Tally tally;
  while (sessions < 0 ? std::chrono::steady_clock::now() < deadline : count < sessions) {
    const std::uint64_t sessionSeed = random();
    std::mt19937_64 settings(sessionSeed);
    Session session;
    const BrainMode modes[] = {BrainMode::COMBINED,
                               BrainMode::COMBINED,
                               BrainMode::COMBINED,
                               BrainMode::RANDOM,
                               BrainMode::CHOOSE_FIRST_FROM_LIST,
                               BrainMode::SIMPLE_SHANNON};
    session.brainMode = modes[settings() % 6];
    session.openingMode = settings() % 4 == 0 ? OpeningMode::RANDOM : OpeningMode::NONE;
    session.console = settings() % 10 == 0;
    session.verbosity = settings() % 8 == 0 ? 1 : 0;

    file.begin(session);
    std::ostringstream output;
    Generator generator(sessionSeed, output);
    generator.setLines(static_cast<int>(settings() % 300) + 1);
    LineSource source([&]() -> std::optional<std::string> {
      std::optional<std::string> line =
          session.console ? generator.nextConsoleLine() : generator.next();
      if (!line) return std::nullopt;
      file.add(*line);
      ++lines;
      return session.console ? *line : *line + "\n";
    });
    std::istream input(&source);
    sessionStart = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    runSession(session, input, output);
    sessionStart = 0;
    tally.add(output.str());
    fuzzParsers(random);
    ++count;
  }
  PgnWriter::runPendingCleanups();
  CleanupThread::waitForAll();
  std::cout << count << " sessions, " << lines << " input lines, " << tally.text() << ", no failure"
            << std::endl;
  return 0;
}
