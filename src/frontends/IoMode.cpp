#include "frontends/IoMode.h"

// Not built yet.

IoMode::IoMode(std::optional<std::string> logFileName, std::optional<std::string> pgnFileName,
               int verbosity)
    : logFileName_(std::move(logFileName)),
      pgnFileName_(std::move(pgnFileName)),
      verbosity_(verbosity) {}

IoMode::~IoMode() = default;

void IoMode::log(const std::string&) const {}
std::vector<std::string> IoMode::boardLines(const Board&) { return {}; }
void IoMode::printBoard(const Board&) {}
std::optional<PieceType> IoMode::pieceTypeFromLetter(char) { return {}; }
bool IoMode::isUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IoMode::isDigit(char c) { return c >= '0' && c <= '9'; }
