// The dealdb command: refusals with a clear message and exit code, and a real run of the tool.
#include "tools/dealdb/common/Cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/DealDatabase.h"

namespace dealdb {
namespace {

namespace fs = std::filesystem;

// Exercises the command line in two ways. In process, run hands string streams to runCli, so a
// test can inspect the exit code and both texts. The built executable goes through runTool, which
// sees only the exit status and the files left behind. Refusals are expected to give code 2 and
// successes code 0, and a test that writes does so in a temporary folder of its own, so counting
// that folder's entries reveals stray files.
struct CliRun {
  int code;
  std::string out, err;
};

CliRun run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = runCli(args, out, err);
  return CliRun{code, out.str(), err.str()};
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;  // "OUT" is replaced by a writable path
  // A fragment that must occur somewhere in the error text, so the wording around it may change.
  const char* message;
};

TEST(Cli, RefusesBadCommandLinesBeforeDoingAnyWork) {
  testing::TempFolder temp("dealdb");
  const std::string out = temp.file("d.db");
  // Several rows sit just past a limit. 9223372036854775808 is 2^63, one more than a signed 64-bit
  // number holds although an unsigned one still takes it, while 99999999999999999999 overflows
  // both. A seed of -1 must be refused as text rather than wrap round to a huge unsigned value.
  const Refusal cases[] = {
      {"unknown kind", {"--kinds", "5,42", "--out", "OUT"}, "unknown kind 42"},
      {"second database kind", {"--kinds", "901", "--out", "OUT"}, "unknown kind 901"},
      {"kind that is not a number", {"--kinds", "5,x", "--out", "OUT"}, "not a kind number"},
      {"empty kind list", {"--kinds", "", "--out", "OUT"}, "not a kind number"},
      {"no kinds", {"--out", "OUT"}, "--kinds is required"},
      {"no output", {"--kinds", "5"}, "--out FILE is required"},
      {"count zero", {"--kinds", "5", "--count", "0", "--out", "OUT"}, "--count: 0 is out of range"},
      {"count too large", {"--kinds", "5", "--count", "100001", "--out", "OUT"}, "out of range"},
      {"negative count", {"--kinds", "5", "--count", "-3", "--out", "OUT"}, "not a whole number"},
      {"negative seed",
       {"--kinds", "5", "--seed", "-1", "--out", "OUT"},
       "--seed: \"-1\" is not a whole number"},
      {"seed past 2^63 - 1",
       {"--kinds", "5", "--seed", "9223372036854775808", "--out", "OUT"},
       "out of range"},
      {"seed past 64 bits",
       {"--kinds", "5", "--seed", "99999999999999999999", "--out", "OUT"},
       "out of range"},
      {"budget zero", {"--kinds", "5", "--budget", "0", "--out", "OUT"}, "--budget: 0 is out of range"},
      {"threads zero", {"--kinds", "5", "--threads", "0", "--out", "OUT"}, "--threads: 0 is out of range"},
      {"stage budget zero",
       {"--kinds", "5", "--stage-budget", "0", "--out", "OUT"},
       "--stage-budget: 0 is out of range"},
      {"missing value", {"--kinds", "5", "--out"}, "--out needs a value"},
      {"unknown option", {"--kinds", "5", "--colour", "red", "--out", "OUT"}, "unknown option --colour"},
      {"stray argument", {"--kinds", "5", "extra", "--out", "OUT"}, "unexpected argument \"extra\""},
      {"missing folder", {"--kinds", "5", "--out", temp.file("no/such/d.db")}, "does not exist"},
      {"output is a folder", {"--kinds", "5", "--out", temp.path()}, "is a folder"},
  };
  for (const Refusal& c : cases) {
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
      // Only an argument that is exactly OUT is swapped, so the rows that carry their own path,
      // such as the missing folder, go through unchanged.
      if (a == "OUT") a = out;
    }
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("usage: dealdb"), std::string::npos) << c.name;
  }
  EXPECT_FALSE(fs::exists(out));
  // An empty folder also rules out a temporary or journal file under another name, which the check
  // on out alone would miss.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 0);
}

TEST(Cli, RefusesAnUnwritableFolder) {
  // Permission bits do not hold root back, so the refusal under test would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  testing::TempFolder temp("dealdb");
  // Read and execute keep the folder listable and its paths resolvable; only creating entries in
  // it is denied.
  fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const CliRun r = run({"--kinds", "5", "--out", temp.file("d.db")});
  // Full owner rights return before the expectations and before temp goes out of scope, so nothing
  // later meets the read-only folder.
  fs::permissions(temp.path(), fs::perms::owner_all);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("not writable"), std::string::npos) << r.err;
}

TEST(Cli, WritesADatabaseAndReportsProgress) {
  testing::TempFolder temp("dealdb");
  // Count applies to each kind, so two kinds of 4 deals make the 8 expected below. The kinds are
  // listed out of order and share two threads.
  const CliRun r = run({"--kinds", "6,5", "--count", "4", "--seed", "3", "--budget", "100000", "--threads",
                        "2", "--out", temp.file("d.db")});
  // Stops here on failure with the tool's own error text, because the checks below need the file.
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("wrote 8 deals"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("kind 5: tried"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kind 6: tried"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("deals/s"), std::string::npos) << r.err;
  const auto rows = readDatabase(temp.file("d.db"));
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 8u);
}

TEST(Cli, SolutionsGoToTheirOwnFileWhenAsked) {
  testing::TempFolder temp("dealdb");
  const CliRun r = run({"--kinds", "5", "--count", "3", "--budget", "100000", "--out", temp.file("d.db"),
                        "--solutions-out", temp.file("s.sqlite")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("their solutions to"), std::string::npos) << r.out;
  const auto rows = readDatabase(temp.file("d.db"), temp.file("s.sqlite"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  // The solutions are read from the second file, so an empty one means a row found no partner
  // there.
  for (const DatabaseRow& row : *rows) EXPECT_FALSE(row.solution.empty()) << row.idx;

  // Two combinations are refused: one path for both outputs, and a solutions file in demo mode.
  // Only the exit code is checked here, not the message.
  EXPECT_EQ(run({"--kinds", "5", "--out", temp.file("x.db"), "--solutions-out", temp.file("x.db")}).code, 2);
  EXPECT_EQ(run({"--demo", "--out", temp.file("x.h"), "--solutions-out", temp.file("y.sqlite")}).code, 2);
}

TEST(Cli, HelpPrintsUsage) {
  const CliRun r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  // Help that was asked for goes to the normal output, whereas a refusal prints the usage text to
  // the error stream.
  EXPECT_NE(r.out.find("usage: dealdb"), std::string::npos);
}

// The built tool itself: exit codes as a build rule or script sees them.
int runTool(const std::string& args) {
  // The shell splits args at spaces, so a path in it must not contain any. The result is a wait
  // status, not the exit code itself, and has to be unpacked.
  const int status = std::system((std::string(DEALDB_EXE) + " " + args + " >/dev/null 2>&1").c_str());
  // Real exit codes lie between 0 and 255, so -1 for a command that did not exit normally matches
  // none of the expected values.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Cli, TheToolExitsNonZeroOnRefusalAndWritesOnSuccess) {
  testing::TempFolder temp("dealdb");
  EXPECT_EQ(runTool("--kinds 77 --out " + temp.file("a.db")), 2);
  EXPECT_EQ(runTool("--kinds 5 --count 0 --out " + temp.file("a.db")), 2);
  // Both refusals named this same path, so it has to be absent before the successful run creates
  // it.
  EXPECT_FALSE(fs::exists(temp.file("a.db")));
  EXPECT_EQ(runTool("--kinds 116 --count 3 --quiet --out " + temp.file("a.db")), 0);
  EXPECT_TRUE(fs::exists(temp.file("a.db")));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

TEST(Cli, DemoModeWritesTheTableHeaderForTheKindsAsked) {
  testing::TempFolder temp("dealdb");
  // Given in descending order so that the order check at the end can tell sorted output from
  // output in the order asked.
  const std::string kinds = "6,0";
  const CliRun r =
      run({"--demo", "--kinds", kinds, "--seed", "2", "--budget", "50000", "--out", temp.file("Demo.h")});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("demonstrations"), std::string::npos) << r.out << r.err;
  std::ifstream in(temp.file("Demo.h"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("{6,\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("{5,\n"), std::string::npos) << text;
  // A missing entry makes find return npos, the largest value. A missing kind 0 therefore fails
  // this comparison, and a missing kind 6 has already failed above.
  EXPECT_LT(text.find("{0,\n"), text.find("{6,\n")) << "kind order";
}

}  // namespace
}  // namespace dealdb
