/*
 * Unit tests for IoMode's shared helpers: the date text, the dated log file, the board picture,
 * and the character tests the parsers use. LogOnlyMode is a concrete subclass with an empty run,
 * so the base can be built with just a log file. inTimeZone and utc fix the time zone and build
 * UTC instants, so date output is predictable. startsWithDateText checks a log line's prefix by
 * shape alone, since the real time of writing is unknown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneBuilder.h"
#include "app/RunVarnek.h"
#include "frontends/Failure.h"
#include "frontends/IoMode.h"
#include "scene/Scene.h"

namespace {

using testing_support::lines;
using testing_support::makeTempDirectory;
using testing_support::readFile;
using testing_support::scene;

// The base's own operations, without a game.
class LogOnlyMode : public IoMode {
 public:
  // Only the log file is given; the other two base arguments are empty and zero.
  explicit LogOnlyMode(const std::optional<std::string>& logFile)
      : IoMode(logFile, std::nullopt, 0) {}
  void run() override {}
};

// Runs the body with the time zone set, then restores the one before.
template <typename Body>
void inTimeZone(const char* zone, Body body) {
  // The string getenv returns may be invalidated by setenv, so it is copied before TZ changes.
  const char* old = std::getenv("TZ");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TZ", zone, 1);
  // tzset makes the C library's local-time conversions read the new TZ value.
  tzset();
  body();
  // The old value is put back, or TZ is removed if it had none.
  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// timegm reads the fields as UTC, unlike mktime's local time. The year is counted from 1900 and
// the month from 0, so month 1 becomes tm_mon 0.
std::time_t utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return timegm(&time);
}

TEST(IoModeTest, DateTextUsesTheLocalZonesShortName) {
  // Under this rule 22:21:36 UTC shows as 23:21:36 CET, and a summer instant at 07:05:09 UTC as
  // 09:05:09 CEST.
  inTimeZone("CET-1CEST,M3.5.0,M10.5.0/3", [] {
    EXPECT_EQ(IoMode::dateText(utc(2007, 1, 20, 22, 21, 36)), "Sat Jan 20 23:21:36 CET 2007");
    // Daylight saving time shows its own name; the day keeps its leading zero.
    EXPECT_EQ(IoMode::dateText(utc(2007, 7, 4, 7, 5, 9)), "Wed Jul 04 09:05:09 CEST 2007");
  });
}

// "Sat Jan 20 23:21:36 CET 2007 " at the start of a log line.
bool startsWithDateText(const std::string& line) {
  std::istringstream words(line);
  std::string day, month, date, time, zone, year;
  // Reading with >> skips any run of whitespace, so the final starts_with check is what demands
  // single spaces and a space after the year.
  words >> day >> month >> date >> time >> zone >> year;
  const std::string days = "Sun Mon Tue Wed Thu Fri Sat";
  const std::string months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
  auto digits = [](const std::string& text, std::size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Three-letter words without spaces can only match whole names in the lists, so find checks
  // membership.
  return day.size() == 3 && days.find(day) != std::string::npos && month.size() == 3 &&
         months.find(month) != std::string::npos && digits(date, 2) && time.size() == 8 &&
         digits(time.substr(0, 2), 2) && time[2] == ':' && digits(time.substr(3, 2), 2) &&
         time[5] == ':' && digits(time.substr(6, 2), 2) && !zone.empty() && digits(year, 4) &&
         line.starts_with(day + " " + month + " " + date + " " + time + " " + zone + " " + year +
                          " ");
}

TEST(IoModeTest, LogAppendsOneDatedLinePerMessage) {
  std::string path = makeTempDirectory() + "/game.log";
  {
    std::ofstream old(path);
    old << "an earlier line\n";
  }
  LogOnlyMode mode(path);
  mode.log("Opponent plays with white");
  mode.log("1. opponent moves: e2 to e4");
  std::vector<std::string> written = lines(readFile(path));
  // Three lines: the earlier one is kept, showing the log appends rather than truncates.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], "an earlier line");
  EXPECT_TRUE(startsWithDateText(written[1])) << written[1];
  EXPECT_TRUE(startsWithDateText(written[2])) << written[2];
  EXPECT_TRUE(written[1].ends_with(" Opponent plays with white")) << written[1];
  EXPECT_TRUE(written[2].ends_with(" 1. opponent moves: e2 to e4")) << written[2];
}

TEST(IoModeTest, LogWithoutFileNameTouchesNothing) {
  std::string directory = makeTempDirectory();
  std::filesystem::path old = std::filesystem::current_path();
  // Working in an empty directory, any file created under a relative default name would show; the
  // old directory is restored before the check.
  std::filesystem::current_path(directory);
  const std::optional<std::string> noFile;
  LogOnlyMode mode(noFile);
  for (int i = 0; i < 3; ++i) mode.log("nothing");
  std::filesystem::current_path(old);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST(IoModeTest, LogFileThatCannotBeOpenedIsAFailure) {
  // The parent directory does not exist, so opening fails and log throws.
  LogOnlyMode mode(makeTempDirectory() + "/missing/game.log");
  EXPECT_THROW(mode.log("lost"), Varnek::Failure);
}

TEST(IoModeTest, BoardPictureOfTheInitialPosition) {
  Scene initial;
  // Rank 8 comes first, with a separator before and after each rank. Black pieces stand between
  // asterisks, White pieces between spaces.
  const std::vector<std::string> expected = {
      "  ---+---+---+---+---+---+---+---", "8 *R*|*N*|*B*|*Q*|*K*|*B*|*N*|*R*",
      "  ---+---+---+---+---+---+---+---", "7 *P*|*P*|*P*|*P*|*P*|*P*|*P*|*P*",
      "  ---+---+---+---+---+---+---+---", "6    |   |   |   |   |   |   |   ",
      "  ---+---+---+---+---+---+---+---", "5    |   |   |   |   |   |   |   ",
      "  ---+---+---+---+---+---+---+---", "4    |   |   |   |   |   |   |   ",
      "  ---+---+---+---+---+---+---+---", "3    |   |   |   |   |   |   |   ",
      "  ---+---+---+---+---+---+---+---", "2  P | P | P | P | P | P | P | P ",
      "  ---+---+---+---+---+---+---+---", "1  R | N | B | Q | K | B | N | R ",
      "  ---+---+---+---+---+---+---+---", "   A | B | C | D | E | F | G | H ",
  };
  EXPECT_EQ(IoMode::boardLines(initial.getBoard()), expected);
}

TEST(IoModeTest, BoardPictureWithTwoKings) {
  auto kings = scene("Ka1", "Kh8");
  std::vector<std::string> picture = IoMode::boardLines(kings->getBoard());
  // 18 lines: 8 ranks, 9 separators and the file-letter footer.
  ASSERT_EQ(picture.size(), 18u);
  EXPECT_EQ(picture[1], "8    |   |   |   |   |   |   |*K*");
  EXPECT_EQ(picture[3], "7    |   |   |   |   |   |   |   ");
  EXPECT_EQ(picture[15], "1  K |   |   |   |   |   |   |   ");
}

TEST(IoModeTest, PieceTypeFromLetter) {
  const std::vector<std::pair<std::string, PieceType>> named = {
      {"Pp", PieceType::PAWN},   {"Rr", PieceType::ROOK},  {"Nn", PieceType::KNIGHT},
      {"Bb", PieceType::BISHOP}, {"Qq", PieceType::QUEEN}, {"Kk", PieceType::KING},
  };
  for (const auto& [letters, type] : named)
    for (char letter : letters) EXPECT_EQ(IoMode::pieceTypeFromLetter(letter), type) << letter;
  // The length 9 keeps the trailing NUL character, which a plain literal would end on.
  for (char other : std::string("x1 =aAzZ\0", 9))
    EXPECT_EQ(IoMode::pieceTypeFromLetter(other), std::nullopt) << other;
}

TEST(IoModeTest, CharacterTestsTakeOnlyTheirAsciiRanges) {
  // Every value a char can hold; negative values, bytes from 128 up, must be refused by both
  // tests.
  for (int code = -128; code < 128; ++code) {
    char c = static_cast<char>(code);
    EXPECT_EQ(IoMode::isUpperCaseLetter(c), code >= 65 && code <= 90) << code;
    EXPECT_EQ(IoMode::isDigit(c), code >= 48 && code <= 57) << code;
  }
}

}  // namespace
