// The solitaire-service program: prints where it listens, serves, and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixtures/LocalService.h"
#include "tests/service/RawClient.h"

namespace {

// Reads one line from fd, giving up after ten seconds without output.
std::string readLine(int fd) {
  std::string line;
  char c = 0;
  // One byte is read at a time, so nothing after the newline is taken from the pipe.
  while (line.empty() || line.back() != '\n') {
    pollfd watched{fd, POLLIN, 0};
    // The ten seconds count afresh for each byte. End of file also breaks the loop, so a program
    // that exits without printing gives "", and a line cut short comes back without its newline.
    if (::poll(&watched, 1, 10000) <= 0 || ::read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

// A running service program with its standard output on a pipe.
struct Running {
  pid_t pid = 0;
  int out = -1;
};

// Starts the program on a free port with the database in `db` and the extra arguments.
Running spawnService(const std::string& db, std::vector<std::string> extra) {
  Running running;
  int out[2];
  // A failed pipe leaves pid at 0, the same sign as a failed spawn, so callers check pid before
  // touching out.
  if (::pipe(out) != 0) return running;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Port 0 lets the system pick a free port. The argv entries point into these strings, so words
  // must stay unchanged from here until the spawn returns.
  std::vector<std::string> words = {SERVICE_PROGRAM, "--port", "0", "--db", db};
  words.insert(words.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (posix_spawn(&running.pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
    running.pid = 0;
  // The parent then gives up its own copy of the write end; while that stayed open, readLine would
  // see no end of file after the child exits and would wait out its ten seconds.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  running.out = out[0];
  return running;
}

// Reads the "listening on" line and answers the port (0 when the line is not there).
int listeningPort(Running& running) {
  // Call this once for each Running, because the pipe is closed after the first line.
  std::string line = readLine(running.out);
  ::close(running.out);
  const std::string prefix = "listening on 127.0.0.1:";
  EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
  if (line.rfind(prefix, 0) != 0) return 0;
  return std::stoi(line.substr(prefix.size()));
}

void expectHealthyAndStopOnSigterm(const Running& running, int port) {
  rawclient::Answer answer = rawclient::exchange(port, "GET /health HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"ret":0,"status":"ok"})");

  ::kill(running.pid, SIGTERM);
  int status = 0;
  // Waits without a time limit and reaps the child, so no zombie is left behind.
  ASSERT_EQ(::waitpid(running.pid, &status, 0), running.pid);
  // False when the signal itself ended the process, so the program has to catch SIGTERM and exit
  // with 0.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServiceProgramTest, PrintsItsPortServesAndStopsOnSigterm) {
  fixtures::TempDir dir;
  Running running = spawnService(dir.file("program.sqlite"), {});
  ASSERT_NE(running.pid, 0);
  int port = listeningPort(running);
  ASSERT_NE(port, 0);
  expectHealthyAndStopOnSigterm(running, port);
}

TEST(ServiceProgramTest, ASettingsFileWithANumberBeyondTheDoubleRangeStartsWithoutAKey) {
  fixtures::TempDir dir;
  // A double ends near 1.8e308, so 1e999 does not fit, though the text is well-formed JSON.
  const std::string settings = dir.write("settings.json", R"({"keys": {"wapiAccessKey": "k"}, "n": 1e999})");
  Running running = spawnService(dir.file("program.sqlite"), {"--settings", settings});
  ASSERT_NE(running.pid, 0);
  int port = listeningPort(running);
  ASSERT_NE(port, 0) << "the program did not start";
  expectHealthyAndStopOnSigterm(running, port);
}

TEST(ServiceProgramTest, AMissingSolutionsFileStopsTheStart) {
  fixtures::TempDir dir;
  Running running = spawnService(dir.file("program.sqlite"), {"--solutions", dir.file("absent.sqlite")});
  ASSERT_NE(running.pid, 0);
  // The empty string comes from the pipe closing as the program exits; the status below tells that
  // exit from a mere silence.
  EXPECT_EQ(readLine(running.out), "") << "it never listens";
  ::close(running.out);
  int status = 0;
  ASSERT_EQ(::waitpid(running.pid, &status, 0), running.pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(ServiceProgramTest, RefusesUnknownArguments) {
  std::string program = SERVICE_PROGRAM;
  // The option is a known one, but 99999 is above 65535, the highest TCP port. Status 2 sets this
  // refusal apart from the failed start above, which ends with 1.
  char* argv[] = {program.data(), const_cast<char*>("--port"), const_cast<char*>("99999"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
