// Temporary files of the atomic replacement: their one naming, and the clean-up at start that removes
// what a killed write left behind and nothing else.
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "StorageTestSupport.h"

namespace engine::testing_support {
namespace {

namespace fs = std::filesystem;

// The accepted form is a non-empty target name, then ".tmp-" in lower case, then exactly six ASCII
// letters or digits up to the end. This check decides what the clean-up may delete, so most rows
// are near misses.
TEST(AtomicFileTest, OnlyTheExactTemporaryFormCountsAsOurs) {
  struct Case {
    const char* name;
    bool ours;
  };
  for (const Case& c : {
           Case{"UserDefault.xml.tmp-a1B2c3", true},
           Case{"x.tmp-ABCDEF", true},
           Case{"x.tmp-000000", true},
           Case{"UserDefault.xml", false},
           Case{".tmp-abcdef", false},    // no target name
           Case{"x.tmp-abcde", false},    // five random characters
           Case{"x.tmp-abcdefg", false},  // seven
           Case{"x.tmp-abc_ef", false},   // not a letter or digit
           Case{"x.tmp-abc.ef", false},
           Case{"x.tmp-abcdef.bak", false},
           Case{"x.TMP-abcdef", false},
           Case{"x.tmp_abcdef", false},
           Case{"x-tmp-abcdef", false},
           Case{"x.part-abcdef", false},
           Case{"x.tmp-", false},
           Case{"", false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(storage::isTemporaryFileName(c.name), c.ours);
  }
}

TEST(AtomicFileTest, TemporaryFilesAreNamedByTheOnePattern) {
  TempFolder folder("atomic");
  std::string temp;
  // The call returns an open descriptor and fills in the path. The caller has to close the one and
  // remove or rename the other.
  const int fd = storage::createTemporaryBeside(folder.file("save.plist"), temp);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The temporary must share the target's folder, because rename replaces a file atomically only
  // within one file system.
  EXPECT_EQ(fs::path(temp).parent_path(), fs::path(folder.path()));
  EXPECT_TRUE(storage::isTemporaryFileName(fs::path(temp).filename().string())) << temp;
  // rfind with position 0 can match at the start only, which makes this a starts-with test.
  EXPECT_EQ(fs::path(temp).filename().string().rfind("save.plist.tmp-", 0), 0u) << temp;
}

// A child process starts replacing `target` and is killed before it can rename or clean up.
void killAWriteMidway(const std::string& target) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string temp;
    const int fd = storage::createTemporaryBeside(target, temp);
    // SIGKILL cannot be caught, so no handler or destructor gets to tidy up and the ten bytes stay
    // behind. If creating or writing fails, the child exits with 1 instead, and the WIFSIGNALED
    // check in the parent reports it.
    if (fd >= 0 && ::write(fd, "half of it", 10) == 10) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(AtomicFileTest, StaleTemporariesAreRemovedAndEverythingElseIsKept) {
  TempFolder folder("stale");
  writeBytes(folder.file("UserDefault.xml"), "prefs");
  writeBytes(folder.file("save.plist"), "saved game");
  killAWriteMidway(folder.file("UserDefault.xml"));
  killAWriteMidway(folder.file("save.plist"));
  writeBytes(folder.file("design3.png.tmp-Q1w2E3"), "half a picture");
  const std::vector<std::string> foreign = {"notes.txt",    "x.tmp-abcde",      "x.tmp-abcdefg",
                                            "x.tmp-abc_ef", "x.tmp-abcdef.bak", "x.TMP-abcdef",
                                            ".tmp-abcdef",  "x.part-abcdef"};
  for (const std::string& name : foreign) writeBytes(folder.file(name), "theirs");
  // This folder and the link below have names of the temporary form but are not regular files, and
  // the inner file lies one level down. All three must survive, so the name alone is not enough
  // for removal.
  ASSERT_EQ(::mkdir(folder.file("folder.tmp-abcdef").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(folder.file("notes.txt").c_str(), folder.file("link.tmp-abcdef").c_str()), 0);
  folder.write("sub/inner.tmp-abcdef", "in a sub-folder");
  // Two real files, three temporaries (two from killed writes, one written by hand), eight foreign
  // names, and the folder, the link and "sub" make 16. Checking this first shows that the killed
  // writes did leave files.
  ASSERT_EQ(folder.entries().size(), 2u + 3u + foreign.size() + 3u);

  LogCapture logs;
  EXPECT_EQ(storage::removeStaleTemporaryFiles(folder.path()), 3);
  EXPECT_TRUE(logs.has(LogPriority::Info, "removed 3 stale temporary file(s)")) << logs.text();

  std::vector<std::string> expected = foreign;
  expected.insert(expected.end(),
                  {"UserDefault.xml", "save.plist", "folder.tmp-abcdef", "link.tmp-abcdef", "sub"});
  // The listing is compared element by element, so the expected names must be in sorted order too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.entries(), expected);
  EXPECT_EQ(readBytes(folder.file("UserDefault.xml")), "prefs");
  EXPECT_EQ(readBytes(folder.file("save.plist")), "saved game");
  for (const std::string& name : foreign) EXPECT_EQ(readBytes(folder.file(name)), "theirs") << name;
  EXPECT_EQ(readBytes(folder.file("sub/inner.tmp-abcdef")), "in a sub-folder");

  EXPECT_EQ(storage::removeStaleTemporaryFiles(folder.path()), 0);  // nothing left to remove
}

TEST(AtomicFileTest, AMissingFolderIsLoggedAndNothingHappens) {
  TempFolder folder("stale");
  LogCapture logs;
  // A missing folder is no failure for the caller: the count is 0, as for a folder with nothing
  // stale, and the warning alone tells the two apart.
  EXPECT_EQ(storage::removeStaleTemporaryFiles(folder.file("absent")), 0);
  EXPECT_TRUE(logs.has(LogPriority::Warn, "cannot look for stale temporary files")) << logs.text();
}

TEST(AtomicFileTest, AFinishedReplacementLeavesNoTemporaryFile) {
  TempFolder folder("atomic");
  ASSERT_TRUE(storage::replaceFileAtomically(folder.file("save.plist"), "whole"));
  // The temporary was renamed onto the target, so the target is the folder's single entry.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"save.plist"});
  EXPECT_EQ(storage::removeStaleTemporaryFiles(folder.path()), 0);
}

}  // namespace
}  // namespace engine::testing_support
