// Whole games through the real executable with --learn, against the test server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "BookServer.h"
#include "app/RunVarnek.h"

using book_server::kPassword;
using book_server::kUser;
using testing_support::lines;
using testing_support::makeTempDirectory;
using testing_support::RunResult;
using testing_support::runVarnek;

namespace {

const std::string kInitial = "RNBQKBNRPPPPPPPP________________________________pppppppprnbqkbnr";

class LearnGameTest : public book_server::BookTest {
 protected:
  // "rows white/draw/black" over the whole table.
  std::string totals() {
    Statement& query = sql_->statement(
        "SELECT COUNT(*) AS n, SUM(white) AS w, SUM(draw) AS d, SUM(black) AS b FROM book");
    query.run({});
    return std::to_string(*query.getInteger("n")) + " " +
           std::to_string(query.getInteger("w").value_or(0)) + "/" +
           std::to_string(query.getInteger("d").value_or(0)) + "/" +
           std::to_string(query.getInteger("b").value_or(0));
  }

  std::vector<std::string> learn() { return {"--learn", url(), kUser, kPassword}; }
};

long count(const std::vector<std::string>& out, const std::string& prefix) {
  return std::count_if(out.begin(), out.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

// The first-from-list mode plays a short deterministic game that ends with bare kings.
const std::vector<std::string> kGame = {"--io-mode", "test", "--brain-mode",
                                        "choose_first_from_list"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(LearnGameTest, EveryMoveIsLearnedOncePerGame) {
  const RunResult plain = runVarnek(kGame);
  ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
  const std::vector<std::string> out = lines(plain.out);
  ASSERT_EQ(out.back(), "Not enough objects to move around.");
  const long moves = count(out, "Will move: ");
  ASSERT_GT(moves, 100);
  EXPECT_EQ(totals(), "0 0/0/0");

  // Learning prints nothing in this mode: the term runs only in the combined mode.
  const RunResult first = runVarnek(kGame + learn());
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, plain.out);
  // One row per move (no position of this game repeats), each with the draw counted once.
  const std::string n = std::to_string(moves);
  EXPECT_EQ(totals(), n + " 0/" + n + "/0");

  const RunResult second = runVarnek(kGame + learn());
  EXPECT_EQ(second.out, plain.out);
  EXPECT_EQ(totals(), n + " 0/" + std::to_string(2 * moves) + "/0");
}

// Learners that start together on an empty table with the key all write the same new rows at the
// end of their identical games. A row that another process inserted between one's count and its
// insert used to end that process in the crash report with "Duplicate entry", its game lost. The
// race is open only while the rows do not exist, so every round starts from an empty table.
TEST_F(LearnGameTest, SimultaneousLearnersOnOneBookLoseNoGame) {
  constexpr int kRounds = 4;
  constexpr int kLearners = 10;
  const long moves = count(lines(runVarnek(kGame).out), "Will move: ");
  ASSERT_GT(moves, 100);
  const std::vector<std::string> args = kGame + learn();
  for (int round = 0; round < kRounds; ++round) {
    execute("TRUNCATE TABLE book");
    std::vector<std::string> directories;
    for (int i = 0; i < kLearners; ++i) directories.push_back(makeTempDirectory());
    std::vector<RunResult> runs(kLearners);
    std::vector<std::thread> learners;
    for (int i = 0; i < kLearners; ++i)
      learners.emplace_back([&, i] { runs[i] = runVarnek(args, "", directories[i]); });
    for (std::thread& learner : learners) learner.join();

    for (const RunResult& run : runs) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out.find("An exception occured"), std::string::npos) << run.out;
    }
    // Every game played every move once: each row holds all ten draws.
    EXPECT_EQ(totals(), std::to_string(moves) + " 0/" + std::to_string(kLearners * moves) + "/0")
        << "round " << round;
    Statement& others = sql_->statement(
        "SELECT COUNT(*) AS n FROM book WHERE white <> 0 OR draw <> ? OR black <> 0");
    others.run({static_cast<long long>(kLearners)});
    EXPECT_EQ(*others.getInteger("n"), 0) << "round " << round;
  }
}

// A stopped game has no result, so the book learns nothing from it.
TEST_F(LearnGameTest, StoppedGameTeachesTheBookNothing) {
  const testing_support::Stop stop{
      [](const std::string& out) { return out.find("Move #10 WHITE") != std::string::npos; },
      {SIGINT}};
  const RunResult run = testing_support::runVarnekAndStop(
      std::vector<std::string>{"--io-mode", "test", "--brain-mode", "simple_shannon"} + learn(), "",
      stop, testing_support::makeTempDirectory(), 60, 4 << 20);
  ASSERT_FALSE(run.timedOut || run.stoppedAtOutputLimit);
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_GE(count(lines(run.out), "Will move: "), 18);
  EXPECT_EQ(totals(), "0 0/0/0");
}

TEST_F(LearnGameTest, BookOpeningPicksTheFirstMoveByTheBook) {
  ASSERT_EQ(runVarnek(kGame + learn()).status, 0);
  // White lost once with its first move and won three times: ratio 2.5, the only White ratio,
  // so the value is 2.5 * (2 / 2.5).
  sql_->statement("UPDATE book SET white = 3, black = 1 WHERE scene = ? AND color = 'W'")
      .run({kInitial});

  const RunResult run =
      runVarnek(kGame + learn() + std::vector<std::string>{"--opening", "book", "--verbose"});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> out = lines(run.out);
  // Each side's first choice runs the term, and only those.
  EXPECT_EQ(count(out, "Algorithm_LearnWithBook"), 2);
  const auto line = std::find(out.begin(), out.end(), "Algorithm_LearnWithBook");
  ASSERT_LT(line + 3, out.end());
  EXPECT_EQ(line[2], "Chosen by: f31=>2.0, ");
  EXPECT_EQ(line[3], "Will move: a2 to a4");
}

TEST_F(LearnGameTest, UnreachableDatabaseEndsInTheCrashReportWithoutThePassword) {
  const std::string secret = "Pw-never-shown-42";
  for (const std::string& where : {"mysql://127.0.0.1:1/" + database_, url()}) {
    const RunResult run = runVarnek({"--io-mode", "test", "--learn", where, kUser, secret});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[1], std::string(76, '-'));
    EXPECT_NE(
        run.out.find("Cannot open the opening-book database " + where + " as user '" + kUser + "'"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(secret), std::string::npos);
    EXPECT_EQ(run.err.find(secret), std::string::npos);
    EXPECT_EQ(count(out, "Move #"), 0);  // no game was started
  }
}

// The report used to mask every occurrence of the password, so a short one garbled it: with the
// password p it read "Cannot o*****en the o*****ening-book database".
TEST_F(LearnGameTest, ShortPasswordsLeaveTheCrashReportReadable) {
  const std::string nowhere = "mysql://127.0.0.1:1/" + database_;
  struct Case {
    std::string url;
    std::string user;
    std::string password;
  };
  for (const Case& each : {
           Case{nowhere, kUser, "p"}, Case{nowhere, kUser, "e"},
           Case{nowhere, kUser, "127"},    // part of the URL
           Case{url(), "chess", "ch"},     // part of the user name
           Case{url(), kUser, kUser},      // the user name, and part of the socket's path
           Case{url(), kUser, "t_Learn"},  // part of the database's name
       }) {
    const RunResult run =
        runVarnek({"--io-mode", "test", "--learn", each.url, each.user, each.password});
    EXPECT_EQ(run.status, 0);
    const std::string context = "password '" + each.password + "'\n" + run.out;
    EXPECT_NE(run.out.find("\nAn exception occured. Please report the following to "
                           "varnek@example.org\n\nPlease also send the file test.log with your "
                           "problem report.\n\nError localized message: Cannot open the "
                           "opening-book database " +
                           each.url + " as user '" + each.user + "': "),
              std::string::npos)
        << context;
    EXPECT_EQ(run.out.find("*****"), std::string::npos) << context;
    EXPECT_EQ(run.err.find("*****"), std::string::npos) << context;
  }
}

// A server on a loopback port that takes connections and never says a word, as another service's
// port looks to the client; the kernel completes each connection from the listen queue.
class SilentServer {
 public:
  SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("no loopback socket");
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(socket_); }
  unsigned port() const { return port_; }

 private:
  int socket_;
  unsigned port_ = 0;
};

// It used to wait for the server's greeting for good, without a word.
TEST(SilentBookServerTest, EndsInTheCrashReportInsteadOfHanging) {
  SilentServer server;
  const std::string url = "mysql://127.0.0.1:" + std::to_string(server.port()) + "/chess";
  const RunResult run =
      runVarnek({"--io-mode", "test", "--learn", url, kUser, kPassword}, "", makeTempDirectory(),
                /*timeLimitSeconds=*/50);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 8u) << run.out;
  EXPECT_EQ(out[1], std::string(76, '-'));
  EXPECT_TRUE(out[7].starts_with("Error localized message: Cannot open the opening-book database " +
                                 url + " as user '" + kUser + "': "))
      << out[7];
  EXPECT_TRUE(out[7].ends_with(" (a connection waits at most 5 seconds for the server)")) << out[7];
  EXPECT_EQ(count(out, "Move #"), 0);
}

}  // namespace
