#include "frontends/PgnWriter.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <vector>

#include "frontends/Failure.h"
#include "frontends/Version.h"
#include "scene/Board.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Varnek.h"

namespace {

// Writers waiting for their clean-up. The main thread adds to it, cleanup threads drain it.
struct PendingCleanups {
  std::mutex mutex;
  std::vector<std::unique_ptr<PgnWriter>> writers;
};

// Never destroyed: a writer dropped while the process ends still finds it.
PendingCleanups& pendingCleanups() {
  static PendingCleanups* pending = new PendingCleanups;
  return *pending;
}

// A clean-up and the main thread may append to the same file; each game goes in whole.
std::mutex& fileMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::string squareText(int x, int y) {
  return {static_cast<char>('a' + x), static_cast<char>('1' + y)};
}

std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::size_t length = std::strftime(text, sizeof text, "%Y.%m.%d", &local);
  return std::string(text, length);
}

}  // namespace

PgnWriter::PgnWriter(Color engineColor, std::optional<std::string> fileName)
    : fileName_(std::move(fileName)) {
  const std::string engine =
      "VARNEK v" + Version::getVersion() + " (" + Version::getBuildDate() + ")";
  const std::string white = engineColor == Color::WHITE ? engine : "opponent";
  const std::string black = engineColor == Color::WHITE ? "opponent" : engine;
  appendTag("Event", white + " versus " + black);
  appendTag("Site", "?");
  appendTag("Date", todayText());
  appendTag("Round", "1");
  appendTag("White", white);
  appendTag("Black", black);
}

PgnWriter::PgnWriter(PgnWriter&& other) noexcept
    : text_(std::move(other.text_)),
      moveText_(std::move(other.moveText_)),
      moveStarts_(std::move(other.moveStarts_)),
      gameBegun_(other.gameBegun_),
      lastColor_(other.lastColor_),
      moveNumber_(other.moveNumber_),
      fileName_(std::move(other.fileName_)) {
  other.text_.clear();
  other.moveText_.clear();
  other.moveStarts_.clear();
  other.gameBegun_ = false;
  other.fileName_.reset();
}

PgnWriter::~PgnWriter() {
  if (!holdsUnfinishedGame()) return;
  // The owner dropped a writer with an unfinished game: its game moves on into a pending
  // clean-up, so it is still written with the result "?".
  try {
    discard(std::unique_ptr<PgnWriter>(new PgnWriter(std::move(*this))));
  } catch (...) {
    // Out of memory while unwinding: the game cannot be saved.
  }
}

void PgnWriter::addMove(const Board& before, const Move& move) {
  Color color = lastColor_ == Color::WHITE ? Color::BLACK : Color::WHITE;
  lastColor_ = color;
  std::string text;
  if (color == Color::WHITE) text = std::to_string(++moveNumber_) + ".";
  if (move.getType() == MoveType::SHORT_CASTLING) {
    text += "O-O";
  } else if (move.getType() == MoveType::LONG_CASTLING) {
    text += "O-O-O";
  } else {
    const Piece* piece = before.getPiece(move.getFromX(), move.getFromY());
    CHECK(piece);
    text += Varnek::pieceLetter(piece->getType(), true);
    text += squareText(move.getFromX(), move.getFromY());
    // Only a piece on the destination counts, so an en passant capture carries no "x".
    if (before.getPiece(move.getToX(), move.getToY())) text += "x";
    text += squareText(move.getToX(), move.getToY());
    if (move.getPromoteTo()) {
      text += '=';
      text += Varnek::pieceLetter(*move.getPromoteTo(), true);
    }
  }
  moveStarts_.push_back(moveText_.size());
  gameBegun_ = true;
  moveText_ += text;
  moveText_ += ' ';
}

void PgnWriter::finish(const std::string& result) {
  if (!moveText_.empty()) {
    appendTag("Result", result);
    appendLine("");
    // Every move ends in a blank, so two blanks stand before the result.
    appendLine(moveText_ + " " + result);
    moveText_.clear();
    moveStarts_.clear();
  }
  gameBegun_ = false;
  if (fileName_ && !text_.empty()) {
    std::lock_guard<std::mutex> lock(fileMutex());
    std::ofstream file(*fileName_, std::ios::app);
    if (!file.is_open()) throw Varnek::Failure(*fileName_ + " (" + std::strerror(errno) + ")");
    file << text_ + "\n";
    text_.clear();
    file.flush();
  }
  lastColor_.reset();
  moveNumber_ = 0;
}

void PgnWriter::finalize() noexcept {
  try {
    finish("?");
  } catch (...) {
    // A clean-up has nobody to report to.
  }
}

void PgnWriter::takeMovesFrom(PgnWriter& replaced) {
  if (!replaced.gameBegun_) return;
  moveText_ = std::move(replaced.moveText_);
  moveStarts_ = std::move(replaced.moveStarts_);
  gameBegun_ = true;
  lastColor_ = replaced.lastColor_;
  moveNumber_ = replaced.moveNumber_;
  replaced.text_.clear();
  replaced.moveText_.clear();
  replaced.moveStarts_.clear();
  replaced.gameBegun_ = false;
  replaced.lastColor_.reset();
  replaced.moveNumber_ = 0;
}

void PgnWriter::takeBack(int count) {
  for (; count > 0 && !moveStarts_.empty(); --count) {
    moveText_.resize(moveStarts_.back());
    moveStarts_.pop_back();
    // A move the writer counted as White's raised the number. The colours alternate, so the
    // move before it had the other colour; with none left the next move is White's again.
    if (lastColor_ == Color::WHITE) --moveNumber_;
    lastColor_ =
        moveStarts_.empty() ? std::nullopt : std::optional<Color>(Varnek::opposite(*lastColor_));
  }
}

void PgnWriter::discard(std::unique_ptr<PgnWriter> writer) {
  if (!writer || !writer->holdsUnfinishedGame()) return;
  PendingCleanups& pending = pendingCleanups();
  std::lock_guard<std::mutex> lock(pending.mutex);
  pending.writers.push_back(std::move(writer));
}

void PgnWriter::runPendingCleanups() {
  PendingCleanups& pending = pendingCleanups();
  std::vector<std::unique_ptr<PgnWriter>> writers;
  {
    std::lock_guard<std::mutex> lock(pending.mutex);
    writers.swap(pending.writers);
  }
  for (std::unique_ptr<PgnWriter>& writer : writers) {
    writer->finalize();
    // One that could not be written is given up, not queued again.
    writer->text_.clear();
    writer->moveText_.clear();
    writer->moveStarts_.clear();
  }
}

bool PgnWriter::holdsUnfinishedGame() const {
  return fileName_ && (!text_.empty() || !moveText_.empty());
}

void PgnWriter::appendLine(const std::string& line) { text_ += line + "\n"; }

void PgnWriter::appendTag(const std::string& name, const std::string& value) {
  appendLine("[" + name + " \"" + value + "\"]");
}
