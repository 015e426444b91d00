// Measures how long the protocol mode takes from reading an opponent's move line to writing its
// "move " reply, for a few positions, next to the time of the move choice alone on the same scene.
// The mode runs in process on the real code path: log file, PGN writer, parsers and brain.
//
//   bench_reply_latency [repetitions]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "frontends/IoMode.h"
#include "frontends/PgnWriter.h"
#include "frontends/XboardMode.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/SceneMove.h"
#include "scene/Varnek.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Position {
  const char* name;
  // Protocol lines that set the position up, White to move and the engine playing Black.
  std::vector<std::string> setUp;
  // The opponent's move that is timed.
  std::string move;
};

// Serves the script line by line and notes when the timed line is handed out.
class ScriptInput : public std::streambuf {
 public:
  ScriptInput(std::vector<std::string> lines, std::size_t timed, Clock::time_point& sent)
      : lines_(std::move(lines)), timed_(timed), sent_(sent) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ == lines_.size()) return traits_type::eof();
    if (next_ == timed_) sent_ = Clock::now();
    current_ = lines_[next_++] + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::string> lines_;
  std::size_t timed_;
  std::size_t next_ = 0;
  std::string current_;
  Clock::time_point& sent_;
};

// Collects the replies and notes when a line that starts with "move " is complete.
class ReplyOutput : public std::streambuf {
 public:
  explicit ReplyOutput(Clock::time_point& received) : received_(received) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      if (line_.rfind("move ", 0) == 0) received_ = Clock::now();
      line_.clear();
    } else {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  std::string line_;
  Clock::time_point& received_;
};

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Plays the protocol lines' moves on a scene of its own and times the move choice alone.
double choiceMilliseconds(const Position& position, const std::shared_ptr<const BrainMap>& map) {
  std::vector<std::shared_ptr<Scene>> scenes;
  std::vector<SceneMove> history;
  std::vector<Piece> white;
  std::vector<Piece> black;
  Color editColor = Color::WHITE;
  bool editing = false;
  Color side = Color::WHITE;
  int moveNumber = 1;
  scenes.push_back(std::make_shared<Scene>());
  std::vector<std::string> moves;
  for (const std::string& line : position.setUp) {
    if (line == "edit") {
      editing = true;
      white.clear();
      black.clear();
      editColor = Color::WHITE;
    } else if (editing && line == ".") {
      editing = false;
      // The protocol mode puts the pieces in square order, a1 to h8.
      for (std::vector<Piece>* pieces : {&white, &black})
        std::stable_sort(pieces->begin(), pieces->end(), [](const Piece& a, const Piece& b) {
          return a.getY() * 8 + a.getX() < b.getY() * 8 + b.getX();
        });
      scenes.assign(1, std::make_shared<Scene>(white, black));
    } else if (editing && line == "c") {
      editColor = Varnek::opposite(editColor);
    } else if (editing) {
      (editColor == Color::WHITE ? white : black)
          .emplace_back(*IoMode::pieceTypeFromLetter(line[0]), line[1] - 'a', line[2] - '1',
                        editColor, 0, false, false);
    } else if (line != "new" && line != "force" && line != "white") {
      moves.push_back(line);
    }
  }
  moves.push_back(position.move);
  for (const std::string& text : moves) {
    Scene& scene = *scenes.back();
    scene.validateMoves(side);
    std::string errors;
    Move* move = IoMode::parseSanMove(text, scene.getBoard(), side, scene.getMoves(side), errors);
    if (!move) {
      std::cerr << "cannot play " << text << ": " << errors << std::endl;
      std::exit(1);
    }
    history.emplace_back(scenes.back(), move);
    scenes.push_back(scene.successor(*move));
    side = Varnek::opposite(side);
    if (side == Color::WHITE) ++moveNumber;
  }
  scenes.back()->validateMoves(side);
  Brain brain(BrainMode::COMBINED, *map, OpeningMode::NONE, nullptr);
  const Clock::time_point start = Clock::now();
  brain.chooseMove(moveNumber, history, scenes.back().get(), side);
  return milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string logFile =
      (std::filesystem::temp_directory_path() / "varnek-reply-latency.log").string();
  auto map = std::make_shared<const BrainMap>(std::nullopt);

  const std::vector<Position> positions = {
      {"opening, first reply", {"new"}, "e4"},
      {"open game after 6 moves",
       {"new", "force", "e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "c3", "Nf6", "d4", "exd4", "cxd4",
        "Bb4", "white"},
       "Nc3"},
      {"middlegame, edited",
       {"new", "edit", "Ra1", "Qd1", "Re1", "Kg1", "Pa2", "Pb2", "Pc2", "Pf2", "Pg2", "Ph2",
        "Nc3", "Nf3",  "Bg5", "Pd4", "c",   "Bc5", "Pe5", "Pa7", "Pb7", "Pc7", "Pf7", "Pg7",
        "Ph7", "Nc6",  "Pd6", "Nf6", "Ra8", "Bc8", "Qd8", "Rf8", "Kg8", "."},
       "dxe5"},
      {"rook endgame, edited",
       {"new", "edit", "Kg1", "Pf2", "Pg2", "Ph2", "Rd4", "c", "Rc2", "Pf7", "Pg7", "Ph7", "Kg8",
        "."},
       "Rd7"},
  };

  std::printf("%-28s %12s %12s %12s\n", "position", "reply ms", "choice ms", "overhead ms");
  for (const Position& position : positions) {
    std::vector<double> replies;
    std::vector<double> choices;
    for (int i = 0; i < repetitions; ++i) {
      std::vector<std::string> lines = position.setUp;
      lines.push_back(position.move);
      lines.push_back("quit");
      Clock::time_point sent;
      Clock::time_point received;
      ScriptInput in(lines, lines.size() - 2, sent);
      ReplyOutput out(received);
      std::istream input(&in);
      std::ostream output(&out);
      {
        XboardMode mode(logFile, BrainMode::COMBINED, map, std::nullopt, 0, false,
                        OpeningMode::NONE, nullptr, input, output);
        mode.run();
      }
      replies.push_back(received > sent ? milliseconds(received - sent) : -1);
      choices.push_back(choiceMilliseconds(position, map));
    }
    std::sort(replies.begin(), replies.end());
    std::sort(choices.begin(), choices.end());
    const double reply = replies[replies.size() / 2];
    const double choice = choices[choices.size() / 2];
    std::printf("%-28s %12.3f %12.3f %12.3f\n", position.name, reply, choice, reply - choice);
  }
  std::printf("medians of %d runs; reply: opponent move line read to \"move \" line written\n",
              repetitions);
  PgnWriter::runPendingCleanups();
  std::filesystem::remove(logFile);
  return 0;
}
