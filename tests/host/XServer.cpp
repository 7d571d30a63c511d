/*
 * Starts child processes with fork and exec, runs shell commands against a given display, and
 * brings up an X server on top of both. The server reports its display number through a pipe that
 * the child inherits, and an empty display tells callers that it did not start. A child's exit
 * status is collected once and kept, as the system hands it out a single time.
 */
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace host {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// The condition is tried at least once, even with zero seconds, and a slow try can overrun the
// limit.
bool waitFor(double seconds, const std::function<bool()>& done) {
  const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// NOTE: under AddressSanitizer the host in a window exits without the leak check: SDL's X and D-Bus
// drivers keep what they allocate until the process ends. The headless runs of test_host check the
// same program in full.
void withoutLeakCheck(std::vector<std::string>& env) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  const char* inherited = std::getenv("ASAN_OPTIONS");
  // The last setting wins, so the inherited options stay in force apart from this one.
  env.push_back(std::string("ASAN_OPTIONS=") + (inherited != nullptr ? inherited : "") + ":detect_leaks=0");
#endif
#endif
  (void)env;
}

Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& output, int keepFd) {
  mPid = fork();
  // The parent returns here, and so does a failed fork, with mPid at -1.
  if (mPid != 0) return;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  dup2(out, 2);
  // Keeps the tests' other open files and pipe ends from leaking into the program.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) close(fd);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when exec fails; _exit skips the exit handlers copied from the parent.
  _exit(127);
}
Child::~Child() {
  // A collected pid may already belong to another process, so it must not be signalled.
  if (mPid <= 0 || mStatus) return;
  kill(mPid, SIGTERM);
  waitpid(mPid, nullptr, 0);
}
int Child::wait(double seconds) {
  waitFor(seconds, [&] { return ended(); });
  // A child that was ended by a signal also gives -1.
  return mStatus && WIFEXITED(*mStatus) ? WEXITSTATUS(*mStatus) : -1;
}
bool Child::ended() {
  if (mStatus) return true;
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) != mPid) return false;
  mStatus = status;
  return true;
}

bool runOn(const std::string& display, const std::string& command, std::string* out) {
  const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  if (out) *out = text;
  return pclose(pipe) == 0;
}

Xvfb::Xvfb(const engine::testsupport::TempFolder& temp) {
  int fds[2];
  if (pipe(fds) != 0) return;
  mServer = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"},
      std::vector<std::string>{}, temp.file("xvfb.log"), fds[1]);
  // With the parent's copy closed, the read below sees end of file if the server dies.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < limit && number.find('\n') == std::string::npos && !mServer->ended()) {
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(fds[0]);
  // "99\n" becomes ":99"; a number without its newline may be cut short and is dropped.
  if (number.find('\n') != std::string::npos) mDisplay = ":" + number.substr(0, number.find('\n'));
  mLog = engine::testsupport::readBytes(temp.file("xvfb.log"));
}

}  // namespace host
