#include "app/Varnek.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/CrashReport.h"
#include "brain/BrainMap.h"
#include "brain/BrainMode.h"
#include "brain/OpeningBook.h"
#include "brain/OpeningMode.h"
#include "frontends/CleanupThread.h"
#include "frontends/ConsoleMode.h"
#include "frontends/Failure.h"
#include "frontends/PgnWriter.h"
#include "frontends/StopSignals.h"
#include "frontends/TestMode.h"
#include "frontends/Version.h"
#include "frontends/XboardMode.h"

namespace Varnek {

namespace {

// The values the option scan fills, held for the one run.
struct Settings {
  std::string logFileName = "test.log";
  std::string ioModeName = "console";
  std::string brainModeName = "combined";
  std::optional<std::string> brainMapFile;
  std::optional<std::string> pgnFile;
  int verbosity = 0;
  bool random = false;
  OpeningMode openingMode = OpeningMode::NONE;
  std::shared_ptr<OpeningBook> book;
};

void printLine(const std::string& line) { std::cout << line << std::endl; }

// The next word as an option's value; a missing one is a failure that ends in the crash report.
const std::string& takeValue(const std::vector<std::string>& args, std::size_t& index,
                             const std::string& option) {
  if (index + 1 >= args.size()) throw Failure("The option " + option + " needs a value.");
  return args[++index];
}

// Scans the words left to right. Returns false after the message for a word that ends the run.
bool scanOptions(const std::vector<std::string>& args, Settings& settings) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--io-mode") {
      settings.ioModeName = takeValue(args, i, word);
    } else if (word == "--brain-mode") {
      settings.brainModeName = takeValue(args, i, word);
    } else if (word == "--logfile") {
      settings.logFileName = takeValue(args, i, word);
    } else if (word == "--pgnfile") {
      settings.pgnFile = takeValue(args, i, word);
    } else if (word == "--brain-map") {
      settings.brainMapFile = takeValue(args, i, word);
    } else if (word == "--random") {
      settings.random = true;
    } else if (word == "--learn") {
      // All three words are taken before any connection is tried.
      if (i + 3 >= args.size())
        throw Failure("The option --learn needs three values: URL, user and password.");
      const std::string& url = args[i + 1];
      const std::string& user = args[i + 2];
      const std::string& password = args[i + 3];
      i += 3;
      // A book replaced by a later --learn closes its connection at once.
      settings.book = std::make_shared<OpeningBook>(url, user, password);
    } else if (word == "--opening") {
      const std::string& value = takeValue(args, i, word);
      if (value == "none") {
        settings.openingMode = OpeningMode::NONE;
      } else if (value == "random") {
        settings.openingMode = OpeningMode::RANDOM;
      } else if (value == "book") {
        settings.openingMode = OpeningMode::BOOK;
      } else {
        printLine(value + " is not a recognized opening-mode.");
        printUsage();
        return false;
      }
    } else if (word == "--verbose") {
      ++settings.verbosity;
    } else {
      printLine(word + " is not a recognised commandline switch.");
      printUsage();
      return false;
    }
  }
  return true;
}

BrainMode resolveBrainMode(const std::string& name) {
  if (name == "random") return BrainMode::RANDOM;
  if (name == "choose_first_from_list") return BrainMode::CHOOSE_FIRST_FROM_LIST;
  if (name == "simple_shannon") return BrainMode::SIMPLE_SHANNON;
  if (name == "combined") return BrainMode::COMBINED;
  printLine("Brain-mode '" + name + "' is not recognised.");
  printUsage();
  return BrainMode::COMBINED;
}

// Every mode is built from the same eight values, in this order.
template <typename Mode>
std::unique_ptr<IoMode> buildMode(const Settings& settings, BrainMode brainMode,
                                  std::shared_ptr<const BrainMap> brainMap) {
  return std::make_unique<Mode>(settings.logFileName, brainMode, std::move(brainMap),
                                settings.pgnFile, settings.verbosity, settings.random,
                                settings.openingMode, settings.book);
}

// Steps 2 to 8 of the start-up: the option scan, the brain mode, the brain map, the mode, the
// banner lines and the mode's run. The settings belong to the caller, so that a crash report
// names the log file in effect when the failure was raised.
int startUp(const std::vector<std::string>& args, Settings& settings) {
  if (!scanOptions(args, settings)) return 1;
  BrainMode brainMode = resolveBrainMode(settings.brainModeName);
  auto brainMap = std::make_shared<const BrainMap>(settings.brainMapFile);
  // From here on the mode holds the brain map and the book.
  std::unique_ptr<IoMode> mode;
  const std::string& name = settings.ioModeName;
  if (name == "xboard") {
    mode = buildMode<XboardMode>(settings, brainMode, std::move(brainMap));
  } else if (name == "console") {
    mode = buildMode<ConsoleMode>(settings, brainMode, std::move(brainMap));
  } else if (name == "test") {
    mode = buildMode<TestMode>(settings, brainMode, std::move(brainMap));
  } else {
    printLine("IO-mode '" + name + "' is not recognized.");
    printUsage();
    return 1;
  }
  settings.book.reset();
  if (name != "xboard") {
    printLine(banner());
    printLine("Build version: " + Version::getBuildDate());
  }
  mode->run();
  // A stop signal ended the run as the end of input would; the log says why. Test mode keeps
  // writing no log.
  if (StopSignals::received() != 0 && name != "test")
    mode->log("Run stopped by " + StopSignals::name(StopSignals::received()) + ".");
  return 0;
}

}  // namespace

const std::string& banner() {
  static const std::string text = "*** Varnek v" + Version::getVersion() +
                                  " (c) 2007-2026 the Varnek developers, varnek@example.org ***";
  return text;
}

int main(const std::vector<std::string>& args) {
  banner();
  Settings settings;
  int status = 0;
  try {
    status = startUp(args, settings);
  } catch (...) {
    printCrashReport(std::current_exception(), settings.logFileName);
    status = 0;
  }
  // No recorded game is lost: the cleanup threads end, then every writer still waiting for its
  // clean-up writes its game.
  CleanupThread::waitForAll();
  PgnWriter::runPendingCleanups();
  return status;
}

void printUsage() {
  printLine("--io-mode [xboard|console|test]");
  printLine("--brain-mode [random|choose_first_from_list|combined]");
  printLine("--pgnfile file.pgn");
  printLine("--logfile file.log  (human readable)");
}

}  // namespace Varnek
