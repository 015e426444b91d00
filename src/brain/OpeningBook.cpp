#include "brain/OpeningBook.h"

#include <stdexcept>

// Not built yet: every use of the book fails clearly.

OpeningBook::OpeningBook(const std::string&, const std::string&, const std::string&) {
  throw std::runtime_error("The opening book is not available in this build.");
}
OpeningBook::~OpeningBook() = default;
std::string OpeningBook::sceneKey(const Board&) { return {}; }
void OpeningBook::resetPending() {}
void OpeningBook::remember(const Board&, Color, const Move&) {}
void OpeningBook::commitResult(int, int, int) {}
double OpeningBook::bookValue(const Board&, Color, const Move&) { return 0.0; }
