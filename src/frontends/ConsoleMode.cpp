#include "frontends/ConsoleMode.h"

#include <algorithm>
#include <limits>

#include "app/Varnek.h"
#include "brain/Brain.h"
#include "brain/NumberText.h"
#include "brain/OpeningBook.h"
#include "frontends/PgnWriter.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Drops every character with a code of 32 or below from both ends.
std::string trim(const std::string& text) {
  auto kept = [](char c) { return static_cast<unsigned char>(c) > 32; };
  const auto first = std::find_if(text.begin(), text.end(), kept);
  const auto last = std::find_if(text.rbegin(), text.rend(), kept).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

ConsoleMode::ConsoleMode(std::optional<std::string> logFileName, BrainMode brainMode,
                         std::shared_ptr<const BrainMap> brainMap,
                         std::optional<std::string> pgnFileName, int verbosity, bool random,
                         OpeningMode openingMode, std::shared_ptr<OpeningBook> book,
                         std::istream& input, std::ostream& output)
    : IoMode(std::move(logFileName), std::move(pgnFileName), verbosity),
      input_(input),
      output_(output),
      brainMap_(std::move(brainMap)),
      scene_(std::make_shared<Scene>()),
      brain_(std::make_unique<Brain>(brainMode, *brainMap_, openingMode, book.get())),
      book_(std::move(book)) {
  brain_->setRandomEnabled(random);
}

ConsoleMode::~ConsoleMode() = default;

void ConsoleMode::run() {
  log(Varnek::banner());
  say("Play with black or white? (b/w)");
  const std::optional<char> answer = readAnswer('b', 'w');
  if (!answer) {
    log("Input ended before a colour was chosen.");
    return;
  }
  const Color person = *answer == 'b' ? Color::BLACK : Color::WHITE;
  log(person == Color::BLACK ? "Opponent plays with black" : "Opponent plays with white");
  PgnWriter pgn(Varnek::opposite(person), pgnFileName_);

  int moveNumber = 0;
  while (true) {
    if (sideToMove_ == Color::WHITE) say("Move #" + std::to_string(++moveNumber));
    scene_->validateMoves(sideToMove_);
    if (scene_->hasNoMoves(Color::WHITE) || scene_->hasNoMoves(Color::BLACK)) {
      const bool whiteMated = scene_->hasNoMoves(Color::WHITE);
      const std::string line = whiteMated ? "White is check-mate" : "Black is check-mate";
      say(line);
      log(line);
      pgn.finish(whiteMated ? "0-1" : "1-0");
      if (book_) {
        if (whiteMated)
          book_->commitResult(0, 0, 1);
        else
          book_->commitResult(1, 0, 0);
      }
      return;
    }
    for (const std::string& line : boardLines(scene_->getBoard())) say(line);

    const bool personMoves = sideToMove_ == person;
    std::optional<MoveChoice> choice;
    // A move that only the coordinate parser read: the person's choice shows it as parsed.
    std::unique_ptr<Move> typed;
    if (personMoves) {
      Move* move = readOpponentMove(*scene_, sideToMove_, typed);
      if (!move) {
        log("Input ended; the game is abandoned.");
        pgn.finish("*");
        return;
      }
      choice.emplace(move, std::nullopt, "");
      log(std::to_string(moveNumber) + ". opponent moves: " + Varnek::moveToText(*move, false));
    } else {
      choice = brain_->chooseMove(moveNumber, history_, scene_.get(), sideToMove_);
      CHECK(choice);  // the side to move has legal moves
      const std::string text = Varnek::moveToText(*choice->getMove(), false);
      say("Will move: " + text);
      log(std::to_string(moveNumber) + ". VARNEK moves: " + text + " (" +
          Varnek::numberText(choice->getValue()) + ")");
    }
    if (verbosity_ > 0) output_ << choice->toText() << std::flush;

    // The brain and the coordinate parser give a legal move, though not always by the list's own
    // object.
    Move* listed = Varnek::listMove(scene_->getMoves(sideToMove_), *choice->getMove());
    CHECK(listed);
    Move& move = *listed;
    pgn.addMove(scene_->getBoard(), move);
    if (book_) book_->remember(scene_->getBoard(), sideToMove_, move);
    history_.emplace_back(scene_, &move);
    scene_ = scene_->successor(move);

    // The face always reads the position from Black's side.
    const double mood = brain_->shannonValue(*scene_, Color::BLACK);
    const char* face = mood < 0 ? ":-(" : mood > 0 ? ":-)" : ":-|";
    say(std::string("Computer: ") + face + " " +
        (personMoves ? "" : Varnek::numberText(choice->getValue())));
    sideToMove_ = Varnek::opposite(sideToMove_);
    // From here on the scene left is read only through the history (its pieces and the move
    // played); the successors cached in it would only make a long game's memory grow.
    history_.back().getScene()->releaseSuccessors();
  }
}

Move* ConsoleMode::readOpponentMove(Scene& scene, Color color, std::unique_ptr<Move>& typed) {
  std::vector<Move*>& moves = scene.getMoves(color);
  while (true) {
    output_ << "Your move: " << std::flush;
    std::string text;
    do {
      if (!readLine(input_, text)) {
        say("");  // ends the prompt's line
        return nullptr;
      }
      text = trim(text);
    } while (text.empty());

    std::string errors;
    Move* move = parseSanMove(text, scene.getBoard(), color, moves, errors);
    if (!move) {
      typed = parseCoordinateMove(text, scene.getBoard(), color, moves, errors);
      move = typed.get();
    }
    if (!move) {
      say("Error parsing move: " + errors);
      continue;
    }
    say("Move " + Varnek::moveToText(*move, false) + "? (y/n)");
    const std::optional<char> answer = readAnswer('y', 'n');
    if (!answer) return nullptr;
    // The rest of the line that held the answer is not read as a move.
    input_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (*answer == 'y') return move;
  }
}

std::optional<char> ConsoleMode::readAnswer(char first, char second) {
  char c = 0;
  while (input_.get(c)) {
    const char lower = lowerCase(c);
    if (lower == first || lower == second) return lower;
  }
  return std::nullopt;
}

void ConsoleMode::say(const std::string& line) { output_ << line << std::endl; }
