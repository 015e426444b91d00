/*
 * Runs the built program as a child process for the tests. It feeds the child input through a pipe
 * and collects its standard output and error until both close, a time or output limit is hit, or
 * an optional stop condition has signalled it. runWith handles the whole exchange in one poll
 * loop, and the two public runners differ only in whether a Stop is passed. Temporary directories
 * made for runs are recorded in one static list and removed when the test program exits.
 */
#include "app/RunVarnek.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Removes the directories the tests made when the test program ends.
struct TempDirectories {
  std::vector<std::string> paths;
  ~TempDirectories() {
    std::error_code ignored;
    for (const std::string& path : paths) std::filesystem::remove_all(path, ignored);
  }
};

// A static object, so its destructor runs at program exit and removes every recorded directory,
// ignoring removal errors.
TempDirectories temps;

}  // namespace

std::string makeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnek-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the created directory's path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  temps.paths.push_back(pattern);
  return pattern;
}

namespace {

RunResult runWith(const std::vector<std::string>& args, const std::string& input,
                  const std::string& directory, int timeLimitSeconds, std::size_t outputLimit,
                  const Stop* stop) {
  int in[2], out[2], err[2];
  // Close-on-exec, so that a child started from another thread at the same time holds none of
  // these pipes open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<std::string> words{VARNEK_EXECUTABLE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // After dup2 the child closes every original pipe end, leaving only its standard streams; an
    // open write end would keep the program from ever seeing end of input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // The stop signals start as a program started from a terminal finds them.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
    if (stop)
      for (int number : stop->ignoredAtStart) signal(number, SIG_IGN);
    // Exit status 127 marks a child that could not change directory or start the program.
    if (chdir(directory.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // With SIGPIPE ignored, writing to a child that has exited fails with an error instead of
  // killing the test program.
  signal(SIGPIPE, SIG_IGN);
  // Non-blocking input lets a partial write return, so the loop keeps draining output instead of
  // waiting on a full pipe.
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  RunResult run;
  std::size_t written = 0;
  int inFd = in[1];
  // Where a stop is awaited the input is never closed: the program must not see its end.
  int keptOpenFd = -1;
  if (input.empty()) {
    if (stop)
      keptOpenFd = inFd;
    else
      close(inFd);
    inFd = -1;
  }
  bool signalled = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    if (outputLimit > 0 && run.out.size() >= outputLimit) {
      run.stoppedAtOutputLimit = true;
      kill(child, SIGKILL);
      break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // An fd of -1 makes poll skip that entry, so finished input and closed output streams are no
    // longer watched.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    fds[0].fd = outOpen ? out[0] : -1;
    fds[1].fd = errOpen ? err[0] : -1;
    // A failed poll, for example one interrupted by a signal, just starts the next round, which
    // rechecks both limits.
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) continue;
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        if (stop)
          keptOpenFd = inFd;
        else
          close(inFd);
        inFd = -1;
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // A read of zero or an error means that stream is finished; the loop ends once both are.
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        (i == 0 ? outOpen : errOpen) = false;
      }
    }
    if (stop && !signalled && stop->when(run.out)) {
      signalled = true;
      // The signals are sent once, the first time the output seen so far meets the condition.
      for (int number : stop->signals) kill(child, number);
    }
  }
  if (inFd >= 0) close(inFd);
  if (keptOpenFd >= 0) close(keptOpenFd);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace

RunResult runVarnek(const std::vector<std::string>& args, const std::string& input,
                    const std::string& directory, int timeLimitSeconds, std::size_t outputLimit) {
  return runWith(args, input, directory, timeLimitSeconds, outputLimit, nullptr);
}

RunResult runVarnekAndStop(const std::vector<std::string>& args, const std::string& input,
                           const Stop& stop, const std::string& directory, int timeLimitSeconds,
                           std::size_t outputLimit) {
  return runWith(args, input, directory, timeLimitSeconds, outputLimit, &stop);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  // getline drops each newline, so text ending in a newline yields no trailing empty line.
  std::string line;
  while (std::getline(stream, line)) result.push_back(line);
  return result;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace testing_support
