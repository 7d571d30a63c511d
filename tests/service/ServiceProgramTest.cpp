// The solitaire-service program: prints where it listens, serves, and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "fixtures/LocalService.h"
#include "tests/service/RawClient.h"

namespace {

// Reads one line from fd, giving up after ten seconds without output.
std::string readLine(int fd) {
  std::string line;
  char c = 0;
  while (line.empty() || line.back() != '\n') {
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 10000) <= 0 || ::read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

TEST(ServiceProgramTest, PrintsItsPortServesAndStopsOnSigterm) {
  fixtures::TempDir dir;
  std::string db = dir.file("program.sqlite");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = SERVICE_PROGRAM;
  char* argv[] = {program.data(),
                  const_cast<char*>("--port"),
                  const_cast<char*>("0"),
                  const_cast<char*>("--db"),
                  db.data(),
                  nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  std::string line = readLine(out[0]);
  ::close(out[0]);
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  int port = std::stoi(line.substr(prefix.size()));
  rawclient::Answer answer = rawclient::exchange(port, "GET /health HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"ret":0,"status":"ok"})");

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServiceProgramTest, RefusesUnknownArguments) {
  std::string program = SERVICE_PROGRAM;
  char* argv[] = {program.data(), const_cast<char*>("--port"), const_cast<char*>("99999"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
