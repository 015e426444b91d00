#include "brain/OpeningBook.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "brain/Database.h"
#include "scene/Board.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Varnek.h"

namespace {

const std::string kWhiteAverage =
    "SELECT avg(((white + 0.5 * draw) - black) / black) AS avgval FROM book WHERE color='W'";
const std::string kBlackAverage =
    "SELECT avg(((black + 0.5 * draw) - white) / white) AS avgval FROM book WHERE color='B'";
const std::string kCount =
    "SELECT COUNT(*) AS value FROM book WHERE scene=? AND move=? AND color=? LIMIT 1";
const std::string kUpdate =
    "UPDATE book SET white=white+?, draw=draw+?, black=black+? "
    "WHERE scene=? AND move=? AND color=? LIMIT 1";
// Another process may insert the same row between the count and this insert: on a table with
// the key the result is then added to that row in the same statement. A table without a key
// cannot tell, and gets a second row.
const std::string kInsert =
    "INSERT INTO book(scene, move, color, white, draw, black) VALUES(?, ?, ?, ?, ?, ?) "
    "ON DUPLICATE KEY UPDATE white=white+?, draw=draw+?, black=black+?";
const std::string kWhiteValue =
    "SELECT ((white + 0.5 * draw) - black) / black AS value FROM book "
    "WHERE scene=? AND move=? AND color=?";
const std::string kBlackValue =
    "SELECT ((black + 0.5 * draw) - white) / white AS value FROM book "
    "WHERE scene=? AND move=? AND color=?";

std::string colorText(Color color) { return color == Color::WHITE ? "W" : "B"; }

}  // namespace

OpeningBook::OpeningBook(const std::string& url, const std::string& user,
                         const std::string& password)
    : connection_(std::make_unique<Database>(url, user, password)) {
  resetPending();
}

OpeningBook::~OpeningBook() = default;

std::string OpeningBook::sceneKey(const Board& board) {
  std::string key;
  key.reserve(64);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Piece* piece = board.getPiece(x, y);
      key += piece ? Varnek::pieceLetter(piece->getType(), piece->getColor() == Color::WHITE) : "_";
    }
  }
  return key;
}

void OpeningBook::resetPending() {
  pendingScenes_ = {};
  pendingColors_ = {};
  pendingMoves_ = {};
  whiteAverage_ = loadAverage(kWhiteAverage);
  blackAverage_ = loadAverage(kBlackAverage);
}

// An average over no ratios is NULL. One that is exactly 0 counts as absent too, so that the
// scale 2 / |average| stays finite.
double OpeningBook::loadAverage(const std::string& sql) {
  Statement& query = connection_->statement(sql);
  query.run({});
  if (!query.hasRow()) return 1.0;
  const std::optional<double> average = query.getDouble("avgval");
  return average && *average != 0.0 ? *average : 1.0;
}

void OpeningBook::remember(const Board& before, Color color, const Move& move) {
  pendingScenes_.push_back(sceneKey(before));
  pendingColors_.push_back(colorText(color));
  pendingMoves_.push_back(Varnek::moveToText(move, true));
}

void OpeningBook::forgetLast(std::size_t count) {
  const std::size_t kept = pendingMoves_.size() - std::min(count, pendingMoves_.size());
  pendingScenes_.resize(kept);
  pendingColors_.resize(kept);
  pendingMoves_.resize(kept);
}

void OpeningBook::commitResult(int whiteWins, int draws, int blackWins) {
  Statement& count = connection_->statement(kCount);
  for (std::size_t i = 0; i < pendingScenes_.size(); ++i) {
    const std::string& scene = pendingScenes_[i];
    const std::string& move = pendingMoves_[i];
    const std::string& color = pendingColors_[i];
    count.run({scene, move, color});
    const std::optional<long long> rows = count.hasRow() ? count.getInteger("value") : 0;
    if (!count.hasRow() || !rows || *rows < 0)
      throw std::runtime_error("The opening-book database gave no row count for " + scene + " " +
                               move + " " + color);
    // More than one row breaks the book's rule of one row per scene, move and colour; the update
    // then adds the result to one of them, and the game goes on.
    if (*rows != 0) {
      connection_->statement(kUpdate).run({whiteWins, draws, blackWins, scene, move, color});
    } else {
      connection_->statement(kInsert).run(
          {scene, move, color, whiteWins, draws, blackWins, whiteWins, draws, blackWins});
    }
  }
  resetPending();
}

double OpeningBook::bookValue(const Board& board, Color color, const Move& move) {
  Statement& query = connection_->statement(color == Color::WHITE ? kWhiteValue : kBlackValue);
  query.run({sceneKey(board), Varnek::moveToText(move, true), colorText(color)});
  if (!query.hasRow()) return 0.0;
  const double value = query.getDouble("value").value_or(0.0);
  const double average = color == Color::WHITE ? whiteAverage_ : blackAverage_;
  return value * (2.0 / std::fabs(average));
}
