#pragma once

#include <optional>
#include <string>
#include <vector>

class Move;

// One candidate move of a move choice: its running total, how many contributions were positive
// and negative, and one reason text ("f4=>0.01") per contribution.
class MoveChoice {
 public:
  // The value is the first contribution; none only for the console's wrapper of a typed move.
  MoveChoice(Move* move, std::optional<double> value, const std::string& name);

  Move* getMove() const { return move_; }
  std::optional<double> getValue() const { return value_; }
  int getIncrements() const { return increments_; }
  int getDecrements() const { return decrements_; }
  const std::vector<std::string>& getChosenBy() const { return chosenBy_; }
  void addValue(double delta, const std::string& name);
  // Writes the candidate's two lines on standard output.
  void print() const;
  // The two lines of print, each with its line end.
  std::string toText() const;

 private:
  void countSign(std::optional<double> contribution);
  void addReason(const std::string& name, std::optional<double> contribution);

  Move* move_;
  std::optional<double> value_;
  int increments_ = 0;
  int decrements_ = 0;
  std::vector<std::string> chosenBy_;
};
