#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs the real executable on a script of input lines in a directory of its own, where the log
// and PGN files of the session land too.
namespace testing_support {

class Session {
 public:
  Session() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("varnek-session-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~Session() { std::filesystem::remove_all(dir_); }

  // The path of a file in the session's directory.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs varnek with the arguments (a shell word list) on the input; returns its stdout lines.
  std::vector<std::string> run(const std::string& arguments, const std::string& input) {
    std::ofstream(path("stdin")) << input;
    const std::string command = std::string(VARNEK_EXECUTABLE) + " " + arguments + " < '" +
                                path("stdin") + "' > '" + path("stdout") + "' 2> '" +
                                path("stderr") + "'";
    const int status = std::system(command.c_str());
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines(path("stdout"));
  }

  int exitStatus() const { return exitStatus_; }
  std::string errors() const { return read(path("stderr")); }

  // The log lines without their date and time (the first six words).
  std::vector<std::string> logLines(const std::string& name = "varnek.log") const {
    std::vector<std::string> result;
    for (const std::string& line : lines(path(name))) {
      std::size_t at = 0;
      for (int word = 0; word < 6 && at != std::string::npos; ++word) at = line.find(' ', at + 1);
      result.push_back(at == std::string::npos ? line : line.substr(at + 1));
    }
    return result;
  }

  // The session's PGN file without its date tags (they change with the day), one entry a line.
  std::vector<std::string> pgnLines(const std::string& name = "games.pgn") const {
    std::vector<std::string> result = lines(path(name));
    std::erase_if(result, [](const std::string& line) { return line.rfind("[Date ", 0) == 0; });
    return result;
  }

  static std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<std::string> lines(const std::string& file) {
    std::vector<std::string> result;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

 private:
  std::filesystem::path dir_;
  int exitStatus_ = -1;
};

}  // namespace testing_support
