#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunVarnek.h"

namespace {

using testing_support::lines;
using testing_support::RunResult;
using testing_support::runVarnek;

const std::vector<std::string> kUsage = {
    "--io-mode [xboard|console|test]",
    "--brain-mode [random|choose_first_from_list|combined]",
    "--pgnfile file.pgn",
    "--logfile file.log  (human readable)",
};

std::vector<std::string> withUsage(std::vector<std::string> message) {
  message.insert(message.end(), kUsage.begin(), kUsage.end());
  return message;
}

struct StartUpCase {
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> out;
  int status;
};

TEST(StartUpTest, MessagesAndExitStatuses) {
  const std::vector<StartUpCase> cases = {
      {{"--bogus"}, "", withUsage({"--bogus is not a recognised commandline switch."}), 1},
      // An empty word is no option either; its message begins with the blank.
      {{""}, "", withUsage({" is not a recognised commandline switch."}), 1},
      // Option values are compared case-sensitively.
      {{"--opening", "NONE"}, "", withUsage({"NONE is not a recognized opening-mode."}), 1},
      {{"--io-mode", "Xboard"}, "", withUsage({"IO-mode 'Xboard' is not recognized."}), 1},
      // The scan ends the run before the brain-mode name is ever tested.
      {{"--brain-mode", "bad", "--bogus"},
       "",
       withUsage({"--bogus is not a recognised commandline switch."}),
       1},
      // Every accepted option passes the scan silently; the I/O-mode name is tested last.
      {{"--opening", "random", "--opening", "book", "--random", "--verbose", "--verbose",
        "--brain-mode", "simple_shannon", "--logfile", "x.log", "--pgnfile", "x.pgn", "--io-mode",
        "Test"},
       "",
       withUsage({"IO-mode 'Test' is not recognized."}),
       1},
      // A value is taken as it stands, even when it looks like an option.
      {{"--brain-mode", "--io-mode", "--io-mode", "?"},
       "",
       [] {
         std::vector<std::string> out = withUsage({"Brain-mode '--io-mode' is not recognised."});
         std::vector<std::string> second = withUsage({"IO-mode '?' is not recognized."});
         out.insert(out.end(), second.begin(), second.end());
         return out;
       }(),
       1},
      // A bad brain mode is reported and the run goes on; the protocol mode prints no banner.
      {{"--brain-mode", "Combined", "--io-mode", "xboard"},
       "quit\n",
       withUsage({"Brain-mode 'Combined' is not recognised."}),
       0},
      {{"--io-mode", "xboard"}, "quit\n", {}, 0},
  };
  for (const StartUpCase& test : cases) {
    std::string words;
    for (const std::string& arg : test.args) words += "[" + arg + "] ";
    SCOPED_TRACE(words);
    RunResult run = runVarnek(test.args, test.input);
    EXPECT_EQ(lines(run.out), test.out);
    EXPECT_EQ(run.status, test.status);
    EXPECT_EQ(run.err, "");
  }
}

// Checks the whole report: the fixed lines exactly, the machine facts by their form.
void expectCrashReport(const RunResult& run, const std::string& logFile, const std::string& message,
                       const std::string& kind) {
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> out = lines(run.out);
  ASSERT_EQ(out.size(), 21u) << run.out;
  const std::vector<std::string> head = {
      "",
      std::string(76, '-'),
      "",
      "An exception occured. Please report the following to varnek@example.org",
      "",
      "Please also send the file " + logFile + " with your problem report.",
      "",
      "Error localized message: " + message,
      "Error toString: " + kind + ": " + message,
      "*** Varnek v1.12 (c) 2007-2026 the Varnek developers, varnek@example.org ***",
      "Sat Jan 20 23:21:36 2007",
      "",
  };
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 12), head);
  EXPECT_TRUE(out[12].starts_with("C++  version/vendor/url: ")) << out[12];
  EXPECT_TRUE(out[13].starts_with("C++ vm.specification. version/vendor/url: C++2")) << out[13];
  EXPECT_TRUE(out[14].starts_with("C++ vm. version/vendor/url: ")) << out[14];
  EXPECT_TRUE(out[15].starts_with("C++ specification. version/vendor/url: glibc-")) << out[15];
  EXPECT_TRUE(out[16].starts_with("Class version/path: ELF64 /")) << out[16];
  EXPECT_TRUE(out[17].starts_with("Library path: ")) << out[17];
  EXPECT_TRUE(out[18].starts_with("OS name/arch/version: Linux ")) << out[18];
  EXPECT_TRUE(out[19].starts_with("# available processors: ")) << out[19];
  EXPECT_GE(std::stoi(out[19].substr(24)), 1);
  EXPECT_TRUE(out[20].starts_with("Free memory in the VM: ")) << out[20];
  EXPECT_NE(out[20].find(", total memory in the VM: "), std::string::npos);
  // The stack trace goes to standard error, headed by the failure.
  EXPECT_TRUE(run.err.starts_with(kind + ": " + message + "\n")) << run.err;
  EXPECT_NE(run.err.find("\tat "), std::string::npos);
}

TEST(StartUpTest, MissingOptionValueEndsInTheCrashReport) {
  RunResult run = runVarnek({"--pgnfile"});
  expectCrashReport(run, "test.log", "The option --pgnfile needs a value.", "Varnek::Failure");
  // Our own failures record where they were raised.
  EXPECT_NE(run.err.find("Varnek::main"), std::string::npos) << run.err;
}

TEST(StartUpTest, CrashReportNamesTheLogFileInEffect) {
  // --random is taken as the log-file name, so the report asks for a file of that name.
  expectCrashReport(runVarnek({"--logfile", "--random", "--brain-mode"}), "--random",
                    "The option --brain-mode needs a value.", "Varnek::Failure");
  expectCrashReport(runVarnek({"--learn", "db://host/varnek", "player"}), "test.log",
                    "The option --learn needs three values: URL, user and password.",
                    "Varnek::Failure");
}

TEST(StartUpTest, UnreadableBrainMapEndsInTheCrashReportBeforeTheModeIsTested) {
  RunResult run = runVarnek({"--brain-map", "/nonexistent/brain.map", "--io-mode", "Xboard"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find("IO-mode"), std::string::npos);
  std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 9u);
  EXPECT_EQ(out[1], std::string(76, '-'));
  EXPECT_TRUE(out[7].starts_with("Error localized message: ")) << out[7];
  EXPECT_NE(out[7].find("/nonexistent/brain.map"), std::string::npos) << out[7];
  EXPECT_TRUE(out[8].starts_with("Error toString: std::")) << out[8];
  // It was not raised by our own failure type: the trace says it shows where it was caught.
  EXPECT_NE(run.err.find("the stack where it was caught follows"), std::string::npos);
}

TEST(StartUpTest, FailedOpeningBookEndsInTheCrashReportAndNeverShowsThePassword) {
  RunResult run = runVarnek(
      {"--learn", "db://nowhere.invalid/varnek", "player", "s3cret-word", "--logfile", "o.log"});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> out = lines(run.out);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[1], std::string(76, '-'));
  // The failure came before the scan reached --logfile.
  EXPECT_EQ(out[5], "Please also send the file test.log with your problem report.");
  EXPECT_EQ(run.out.find("s3cret-word"), std::string::npos);
  EXPECT_EQ(run.err.find("s3cret-word"), std::string::npos);
}

}  // namespace
