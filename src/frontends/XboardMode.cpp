/*
 * Drives the engine through the xboard text protocol: run reads one command line at a time, splits
 * it at the first blank into a word and an optional parameter, and dispatches on the word, trying
 * any word it does not know as an opponent move. Every move, the opponent's or the engine's,
 * passes through play, which records it in the history, the PGN writer and the book before the
 * scene is replaced by its successor and the side switches. resetGame starts each game, also from
 * an edited position, and finishes the previous writer with "*"; takeBack rewinds scene, history,
 * writer and book together. pgnStarted_ makes sure a game gets its writer once, on the first
 * accepted opponent move or on "go".
 */
#include "frontends/XboardMode.h"

#include <algorithm>
#include <array>

#include "app/Varnek.h"
#include "brain/Brain.h"
#include "brain/NumberText.h"
#include "brain/OpeningBook.h"
#include "frontends/CleanupThread.h"
#include "frontends/PgnWriter.h"
#include "frontends/Version.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

// Where a log line or reply repeats a parameter that the line did not have, "null" stands.
std::string orNull(const std::optional<std::string>& text) { return text ? *text : "null"; }

// The four square characters of the diagnostic log lines: E2E4.
std::string squareLetters(const Move& move) {
  // Columns and rows count from 0, so a move from (4,1) to (4,3) gives 'A'+4, '1'+1, 'A'+4, '1'+3,
  // that is "E2E4".
  return {static_cast<char>('A' + move.getFromX()), static_cast<char>('1' + move.getFromY()),
          static_cast<char>('A' + move.getToX()), static_cast<char>('1' + move.getToY())};
}

// Only lower-case files and the ranks 1 to 8 pass, so the callers can subtract 'a' and '1' to get
// indices 0 to 7.
bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

const char* colorName(Color color) { return color == Color::WHITE ? "White" : "Black"; }

// Why no game can start from an edited position, or none when one can.
std::optional<std::string> refusalOfPosition(const std::vector<Piece>& white,
                                             const std::vector<Piece>& black) {
  // White is checked first and the first reason found is returned, so a position that fails for
  // both colours reports White's fault.
  for (Color color : {Color::WHITE, Color::BLACK}) {
    const std::vector<Piece>& pieces = color == Color::WHITE ? white : black;
    const std::string name = colorName(color);
    if (pieces.empty()) return name + " has no pieces";
    if (pieces.size() > 16) return name + " has more than sixteen pieces";
    if (std::none_of(pieces.begin(), pieces.end(),
                     [](const Piece& piece) { return piece.getType() == PieceType::KING; }))
      return name + " has no king";
  }
  return std::nullopt;
}

}  // namespace

XboardMode::XboardMode(std::optional<std::string> logFileName, BrainMode brainMode,
                       std::shared_ptr<const BrainMap> brainMap,
                       std::optional<std::string> pgnFileName, int verbosity,
                       bool /*random: every game's brain starts as built*/, OpeningMode openingMode,
                       std::shared_ptr<OpeningBook> book, std::istream& input, std::ostream& output)
    : IoMode(std::move(logFileName), std::move(pgnFileName), verbosity),
      input_(input),
      output_(output),
      brainMode_(brainMode),
      brainMap_(std::move(brainMap)),
      openingMode_(openingMode),
      book_(std::move(book)) {
  // Builds the initial scene, the sides and the first brain; pgn_ is still empty, so no writer is
  // finished here.
  resetGame(nullptr, true);
}

XboardMode::~XboardMode() = default;

void XboardMode::run() {
  log(Varnek::banner());
  log("Build version: " + Version::getBuildDate());
  log("Varnek in xboard mode started");

  // Stays "unknown" until a "name" command replaces it, with nullopt when that command has no
  // parameter.
  std::optional<std::string> opponentName = "unknown";
  std::string line;
  while (true) {
    // A failed read, at the end of input or after a stop signal, ends the loop just as "quit"
    // does.
    if (!readLine(input_, line)) {
      log("Got null!");
      break;
    }
    log("In: <" + line + ">");
    if (line.empty()) continue;

    // For "ping 7" the word is "ping" and the parameter "7"; for "e2e4" the whole line is the word
    // and there is no parameter.
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    std::optional<std::string> parameter;
    if (blank != std::string::npos) parameter = line.substr(blank + 1);

    if (word == "quit") {
      break;
    } else if (word == "xboard") {
      reply("");
    } else if (word == "protover") {
      reply(
          "feature name=1 ping=1 san=1 sigint=0 sigterm=0 analyze=0 ics=1 setboard=0 playother=0 "
          "myname=\"VARNEK v" +
          Version::getVersion() + " / " + Version::getBuildDate() + "\"");
    } else if (word == "accepted") {
    } else if (word == "new") {
      resetGame(nullptr, true);
    } else if (word == "variant") {
    } else if (word == "random") {
      brain_->setRandomEnabled(true);
      log("Random is enabled.");
    } else if (word == "force") {
      forceMode_ = true;
    } else if (word == "go") {
      forceMode_ = false;
      // The engine takes over whichever side is to move now.
      engineColor_ = sideToMove_;
      auto writer = std::make_unique<PgnWriter>(engineColor_, pgnFileName_);
      // The tags name the engine's new side; the moves already recorded in this game stay in
      // its one record.
      if (pgn_ && pgnStarted_) writer->takeMovesFrom(*pgn_);
      pgn_ = std::move(writer);
      pgnStarted_ = true;
      const Move* move = makeEngineMove();
      // Kept so that the engine's own move, if it comes back as input, is recognised and not
      // played a second time.
      lastEngineMove_.reset();
      if (move) lastEngineMove_ = Varnek::moveToText(*move, true);
      checkForMate();
    } else if (word == "white" || word == "black") {
      // The named side moves next and the engine plays the other one.
      sideToMove_ = word == "white" ? Color::WHITE : Color::BLACK;
      engineColor_ = Varnek::opposite(sideToMove_);
      forceMode_ = false;
      validateSideToMove();
    } else if (word == "level" || word == "st" || word == "sd" || word == "time" ||
               word == "otim" || word == "?") {
    } else if (word == "ping") {
      reply("pong " + orNull(parameter));
    } else if (word == "draw") {
    } else if (word == "result") {
      result(parameter);
    } else if (word == "edit") {
      if (!editBoard()) {
        log("Got null!");
        break;
      }
    } else if (word == "hint") {
      hint();
    } else if (word == "bk") {
      reply("\tValues of beta may give rise to dom.");
      reply("");
    } else if (word == "undo") {
      takeBack(1);
    } else if (word == "remove") {
      takeBack(2);
    } else if (word == "hard" || word == "easy" || word == "post" || word == "nopost" ||
               word == "analyze") {
    } else if (word == "name") {
      opponentName = parameter;
      log("playing against: " + orNull(parameter));
      greetOpponent(opponentName);
    } else if (word == "rating") {
      log("ICS rating: " + orNull(parameter));
    } else if (word == "ics") {
      // Only the parameter "-" leaves onIcs_ alone; any other, or none at all, marks the game as
      // played on a server.
      if (parameter != "-") onIcs_ = true;
      log("Opponent is on host: " + orNull(parameter));
    } else if (word == "computer") {
    } else {
      // Every word not matched above is taken for a move of the opponent.
      opponentMove(word, opponentName);
    }
  }
  log("---exit---");
}

void XboardMode::opponentMove(const std::string& text,
                              const std::optional<std::string>& opponentName) {
  // The echo of the engine's last move is dropped here, and a CleanupThread is started at this
  // point.
  if (lastEngineMove_ && text == *lastEngineMove_) {
    log("ignoring my own move");
    CleanupThread().start();
    return;
  }

  const Board& board = scene_->getBoard();
  std::vector<Move*>& moves = scene_->getMoves(sideToMove_);
  std::string errors;
  // SAN is tried first and the coordinate form only after it fails; errors collects the reasons of
  // both for the reply.
  Move* parsed = parseSanMove(text, board, sideToMove_, moves, errors);
  std::unique_ptr<Move> coordinate;
  if (!parsed) {
    // The coordinate parser hands back a Move of its own, kept in coordinate so that parsed stays
    // valid until this method returns.
    coordinate = parseCoordinateMove(text, board, sideToMove_, moves, errors);
    parsed = coordinate.get();
  }
  if (!parsed) {
    const std::string message = "Illegal move (" + errors + "): " + text;
    reply(message);
    log(message);
    return;
  }
  log("got move " + std::to_string(moveNumber_) + " from opponent: " + parsed->toString());
  greetOpponent(opponentName);
  // The record of the game starts at its first accepted opponent move, with engineColor_ naming
  // the engine's side.
  startPgn(engineColor_);

  if (!scene_->isMoveAllowed(*parsed, sideToMove_)) {
    const std::string message = "Illegal move (not in my list of valid moves): " + text;
    reply(message);
    log(message);
    log("Current player: " + std::string(toString(sideToMove_)));
    log("My color: " + std::string(toString(engineColor_)));
    log("recv move: " + squareLetters(*parsed));
    for (const std::string& boardLine : boardLines(board)) log(boardLine);
    for (const Move* move : moves) log("list move: " + squareLetters(*move));
    return;
  }
  // The history and the writer keep a pointer to the move, so the list's object, which lives as
  // long as the scene, is played rather than the parsed one.
  Move* listed = Varnek::listMove(moves, *parsed);
  CHECK(listed);  // isMoveAllowed found it
  play(*listed);

  if (checkForMate() || forceMode_) return;
  // After "undo" the opponent may have moved for the engine's colour; the engine then waits.
  if (sideToMove_ != engineColor_) return;
  const Move* move = makeEngineMove();
  lastEngineMove_.reset();
  if (move) lastEngineMove_ = Varnek::moveToText(*move, true);
  checkForMate();
}

void XboardMode::play(Move& move) {
  const Board& board = scene_->getBoard();
  // The history entry, the writer and the book all see the board before the move, so they must be
  // fed before scene_ is replaced; the history keeps the old scene alive.
  history_.emplace_back(scene_, &move);
  if (pgn_) pgn_->addMove(board, move);
  if (book_) book_->remember(board, sideToMove_, move);
  scene_ = scene_->successor(move);
  switchSide();
  // The new side's list must exist before checkForMate, the next parse or the next engine move
  // reads it.
  scene_->validateMoves(sideToMove_);
}

void XboardMode::switchSide() {
  sideToMove_ = Varnek::opposite(sideToMove_);
  // The number rises only when White is to move again, so it counts full moves from 1.
  if (sideToMove_ == Color::WHITE) ++moveNumber_;
}

Move* XboardMode::makeEngineMove() {
  std::optional<MoveChoice> choice = chooseMove(sideToMove_);
  // No choice comes back when a king is missing or the brain finds none; then nothing is sent and
  // the caller leaves lastEngineMove_ empty.
  if (!choice) return nullptr;
  if (verbosity_ > 0) output_ << choice->toText() << std::flush;

  // The brain chooses among the side's legal moves, though not always by the list's own object.
  Move* move = Varnek::listMove(scene_->getMoves(sideToMove_), *choice->getMove());
  CHECK(move);
  const std::string text = Varnek::moveToText(*move, true);
  play(*move);
  reply("move " + text);
  // Logged after play, so the number shown is the one after the side switch: a Black engine move
  // in move 1 is logged as 2.
  log("(varnek) move " + std::to_string(moveNumber_) + ": " + text +
      ", value: " + Varnek::numberText(choice->getValue()));
  return move;
}

bool XboardMode::checkForMate() {
  // White is checked first, and either side without moves ends the game with the matching result,
  // also in the writer.
  if (scene_->hasNoMoves(Color::WHITE)) {
    reply("0-1 {Black mates}");
    if (pgn_) pgn_->finish("0-1");
    return true;
  }
  if (scene_->hasNoMoves(Color::BLACK)) {
    reply("1-0 {White mates}");
    if (pgn_) pgn_->finish("1-0");
    return true;
  }
  return false;
}

void XboardMode::greetOpponent(const std::optional<std::string>& name) {
  // One greeting per game at most, and only on a server.
  if (greeted_ || !onIcs_) return;
  greeted_ = true;
  // A named opponent greeted in an earlier game is not greeted again; an opponent without a name
  // is greeted in every game.
  if (name && std::find(greetedOpponents_.begin(), greetedOpponents_.end(), name) !=
                  greetedOpponents_.end())
    return;
  greetedOpponents_.push_back(name);
  reply("tellopponent You're playing against VARNEK v" + Version::getVersion() + " (build: " +
        Version::getBuildDate() + "), see https://varnek.example.org, mail varnek@example.org");
}

void XboardMode::startPgn(Color engineColor) {
  if (pgnStarted_) return;
  pgnStarted_ = true;
  pgn_ = std::make_unique<PgnWriter>(engineColor, pgnFileName_);
}

void XboardMode::resetGame(std::unique_ptr<Scene> scene, bool leaveForceMode) {
  // The current scene goes before the history that holds the moves it refers to.
  scene_ = scene ? std::shared_ptr<Scene>(std::move(scene)) : std::make_shared<Scene>();
  sideToMove_ = Color::WHITE;
  engineColor_ = Color::BLACK;
  scene_->validateMoves(Color::WHITE);
  history_.clear();
  // Every game gets a new brain, so a "random" of an earlier game does not carry over.
  brain_ = std::make_unique<Brain>(brainMode_, *brainMap_, openingMode_, book_.get());
  if (leaveForceMode) forceMode_ = false;
  lastEngineMove_.reset();
  greeted_ = false;
  pgnStarted_ = false;
  // A game still held by the writer is finished as unfinished; pgnStarted_ being false makes the
  // next game build a new writer.
  if (pgn_) pgn_->finish("*");
  moveNumber_ = 1;
}

bool XboardMode::editBoard() {
  // The piece and colour on each square, indexed y * 8 + x.
  struct Square {
    PieceType type;
    Color color;
  };
  // Index y * 8 + x, so "Ke1" goes to 0 * 8 + 4 = 4 and h8 to 63.
  std::array<std::optional<Square>, 64> squares;
  // Pieces are put as White until a "c" line switches the colour, and each further "c" switches it
  // back.
  Color color = Color::WHITE;
  std::string line;
  while (readLine(input_, line)) {
    if (line == ".") break;
    if (line == "c") {
      color = Varnek::opposite(color);
    } else if (line == "#") {
      squares.fill(std::nullopt);
    } else if (line.size() >= 3 && line[0] == 'x' && isFile(line[1]) && isRank(line[2])) {
      squares[(line[2] - '1') * 8 + (line[1] - 'a')].reset();
    } else if (line.size() == 3 && pieceTypeFromLetter(line[0]) && isFile(line[1]) &&
               isRank(line[2])) {
      const PieceType type = *pieceTypeFromLetter(line[0]);
      const int x = line[1] - 'a';
      const int y = line[2] - '1';
      log("Putting a " + std::string(toString(type)) + " with color " +
          std::string(toString(color)) + " at position " + std::to_string(x) + "," +
          std::to_string(y) + " (" + line + ")");
      squares[y * 8 + x] = Square{type, color};
    } else {
      reportNotUnderstood(line);
    }
  }
  // Input that ended before the closing "." makes run stop as at the end of input.
  if (line != ".") return false;

  // Square order: a1, b1, ..., h1, a2, ..., h8.
  std::vector<Piece> white;
  std::vector<Piece> black;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::optional<Square>& square = squares[y * 8 + x];
      if (!square) continue;
      (square->color == Color::WHITE ? white : black)
          .emplace_back(square->type, x, y, square->color, 0, false, false);
    }
  }
  std::optional<std::string> refusal = refusalOfPosition(white, black);
  std::unique_ptr<Scene> scene;
  if (!refusal) {
    scene = std::make_unique<Scene>(white, black);
    // White is to move after an edit, so Black's king must not stand attacked.
    if (scene->isInCheck(Color::BLACK)) refusal = "Black is in check with White to move";
  }
  if (refusal) {
    const std::string message = "Position refused: " + *refusal + ".";
    log(message);
    reply("tellusererror " + message);
    // A refused position leaves the current game as it was, and the session goes on.
    return true;
  }
  // Force mode stays as it was before the edit.
  resetGame(std::move(scene), false);
  return true;
}

void XboardMode::reportNotUnderstood(const std::string& line) {
  const std::string message = "Command " + line + " not understood.";
  log(message);
  reply("tellusererror " + message);
}

void XboardMode::takeBack(int moves) {
  // Asking for more moves than the history holds does nothing at all.
  if (history_.size() < static_cast<std::size_t>(moves)) return;
  const bool whiteToMove = sideToMove_ == Color::WHITE;
  // The scene before the earliest move taken back; it is held before the entries go.
  std::shared_ptr<Scene> before = history_[history_.size() - moves].getSharedScene();
  scene_ = before;
  history_.erase(history_.end() - moves, history_.end());
  // The moves taken back leave the game's record and the book's remembered moves too, so both
  // hold the game as it is played. Both keep the newest moves last; the writer drops only moves
  // it has not written yet, the book only moves it has not learned a result for.
  if (pgn_) pgn_->takeBack(moves);
  if (book_) book_->forgetLast(static_cast<std::size_t>(moves));
  // The move number never falls below 1, however the sides were switched in between.
  if ((moves == 2 || whiteToMove) && moveNumber_ > 1) --moveNumber_;
  // Taking back one move gives the turn to the other side; two moves leave it unchanged.
  if (moves == 1) sideToMove_ = Varnek::opposite(sideToMove_);
  validateSideToMove();
}

void XboardMode::hint() {
  std::optional<MoveChoice> choice = chooseMove(Varnek::opposite(engineColor_));
  reply("Hint: " + (choice ? Varnek::moveToText(*choice->getMove(), true) : "no move"));
}

void XboardMode::result(const std::optional<std::string>& parameter) {
  if (!book_) return;
  // Only the first token counts, so "1-0 {White mates}" commits a White win; without a book
  // nothing is parsed or reported.
  const std::string token = parameter ? parameter->substr(0, parameter->find(' ')) : "";
  if (parameter && token == "1-0") {
    book_->commitResult(1, 0, 0);
  } else if (parameter && token == "1/2-1/2") {
    book_->commitResult(0, 1, 0);
  } else if (parameter && token == "0-1") {
    book_->commitResult(0, 0, 1);
  } else {
    const std::string message = "Unable to parse 'result'-parameter: \"" + orNull(parameter) + "\"";
    log(message);
    reply(message);
  }
}

std::optional<MoveChoice> XboardMode::chooseMove(Color color) {
  // A king taken after "white" or "black" let a side move twice ends the game as a mate; the
  // brain, which looks for both kings, is not asked about such a position.
  if (!scene_->findKing(Color::WHITE) || !scene_->findKing(Color::BLACK)) return std::nullopt;
  return brain_->chooseMove(moveNumber_, history_, scene_.get(), color);
}

void XboardMode::validateSideToMove() { scene_->validateMoves(sideToMove_); }

// std::endl flushes, so each reply reaches the interface at once.
void XboardMode::reply(const std::string& line) { output_ << line << std::endl; }
