// Files: lookup order through search paths and resolution folders, reads, and atomic writes.
#include "engine/resources/Files.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "ResourcesTestSupport.h"

namespace engine::resources_test {
namespace {

// Runs the shared Files instance against real files in temporary folders. SetUp gives it two
// search paths and one resolution folder, and tests that need another layout replace these
// settings before looking anything up. Relative names are tried in every search path, with the
// resolution folders ahead of the plain folder, while absolute names skip the search. The write
// tests check the folder's listing as well as the contents, so a leftover temporary file makes
// them fail.
class FilesTest : public ResourcesTest {
 protected:
  // One instance serves the whole process, so settings outlive a test unless SetUp sets them
  // again.
  Files& files = Files::instance();

  void SetUp() override {
    ResourcesTest::SetUp();
    files.setSearchPaths({"Published", "Published-and"});
    files.setResolutionOrder({"resources-hd"});
  }
};

struct LookupCase {
  const char* label;
  std::vector<std::string> present;  // files that exist, relative to the asset root
  std::string expected;              // the one fullPath must find ("" for none)
};

TEST_F(FilesTest, RelativeNamesFollowSearchPathsThenResolutionFolders) {
  // The search path is the outer loop and the resolution folder the inner one: a plain file in the
  // first path beats a high-resolution file in the second.
  const std::vector<LookupCase> cases = {
      {"resolution folder of the first search path wins",
       {"Published/resources-hd/a.png", "Published/a.png", "Published-and/resources-hd/a.png"},
       "Published/resources-hd/a.png"},
      {"plain first search path beats the second's resolution folder",
       {"Published/a.png", "Published-and/resources-hd/a.png"},
       "Published/a.png"},
      {"second search path's resolution folder before its plain folder",
       {"Published-and/resources-hd/a.png", "Published-and/a.png"},
       "Published-and/resources-hd/a.png"},
      {"last place tried", {"Published-and/a.png"}, "Published-and/a.png"},
      {"the asset root itself is not a search path", {"a.png"}, ""},
      {"other resolution folders are not tried", {"Published/resources/a.png"}, ""},
      {"nothing there", {}, ""},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new root for each case keeps the files of earlier cases out of the lookup.
    TempFolder root;
    files.setAssetRoot(root.path());
    // Each file contains its own relative name, so readAll() tells which candidate was opened.
    for (const std::string& name : c.present) root.write(name, name);
    // A miss must stay an empty string, so the root is put in front only when a file is expected.
    const std::string expected = c.expected.empty() ? "" : root.file(c.expected);
    EXPECT_EQ(files.fullPath("a.png"), expected);
    EXPECT_EQ(files.exists("a.png"), !c.expected.empty());
    EXPECT_EQ(files.readAll("a.png"), c.expected);
  }
}

TEST_F(FilesTest, NamesWithFoldersAndSeveralResolutionFolders) {
  // The list is in order of preference: "resources" wins over the plain folder until a
  // "resources-hd" copy appears. The resolution folder goes before the name's own folder, giving
  // resources-hd/sub/b.txt.
  files.setResolutionOrder({"resources-hd", "resources"});
  temp.write("Published/resources/sub/b.txt", "low");
  temp.write("Published/sub/b.txt", "plain");
  EXPECT_EQ(files.fullPath("sub/b.txt"), temp.file("Published/resources/sub/b.txt"));
  temp.write("Published/resources-hd/sub/b.txt", "high");
  EXPECT_EQ(files.readAll("sub/b.txt"), "high");
}

TEST_F(FilesTest, NoSearchPathsMeansTheAssetRoot) {
  files.setSearchPaths({});
  files.setResolutionOrder({});
  temp.write("c.txt", "root");
  EXPECT_EQ(files.fullPath("c.txt"), temp.file("c.txt"));
}

TEST_F(FilesTest, AbsoluteSearchPathIsUsedAsItStands) {
  TempFolder other;
  other.write("d.txt", "elsewhere");
  // This path is not joined to the asset root. The file lies directly in it, so it is found after
  // the resolution folder misses.
  files.setSearchPaths({other.path()});
  EXPECT_EQ(files.readAll("d.txt"), "elsewhere");
}

TEST_F(FilesTest, AbsoluteNamesAreCheckedAsTheyStand) {
  const std::string path = temp.write("writable/card_back_5.png", "bytes");
  // The absolute path starts with a slash, so this puts a decoy exactly where joining "Published"
  // and the name would look.
  temp.write("Published" + path, "must not be found through a search path");
  EXPECT_EQ(files.fullPath(path), path);
  EXPECT_EQ(files.readAll(path), "bytes");
  EXPECT_EQ(files.fullPath(temp.file("writable/missing.png")), "");
  EXPECT_EQ(files.readAll(temp.file("writable/missing.png")), "");
}

TEST_F(FilesTest, FoldersAndEmptyNamesAreNotFiles) {
  // The folder has an image's name and lies on a search path, so only a check of the file type can
  // reject it. Its parent "Published" serves the isFile() check below.
  std::filesystem::create_directories(temp.file("Published/folder.png"));
  EXPECT_EQ(files.fullPath("folder.png"), "");
  EXPECT_FALSE(files.exists("folder.png"));
  EXPECT_EQ(files.fullPath(""), "");
  EXPECT_EQ(files.readAll(""), "");
  EXPECT_FALSE(files.isFile(temp.file("Published")));
}

TEST_F(FilesTest, RelativeAssetRootStillGivesFullPaths) {
  const auto previous = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is changed only for the lookup and put
  // back before the comparison. The result must therefore already be absolute.
  std::filesystem::current_path(temp.path());
  temp.write("assets/Published/e.txt", "x");
  files.setAssetRoot("assets");
  const std::string found = files.fullPath("e.txt");
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, std::filesystem::absolute(temp.file("assets/Published/e.txt")).string());
}

TEST_F(FilesTest, ReadAllKeepsBinaryBytes) {
  // The explicit length of 6 keeps the bytes after the embedded zero; without it the string would
  // end after "a".
  const std::string bytes("a\0b\r\n\xff", 6);
  temp.write("Published/bin.dat", bytes);
  EXPECT_EQ(files.readAll("bin.dat"), bytes);
}

TEST_F(FilesTest, LookupSeesFilesThatAppearLater) {
  // Neither a miss nor a hit may be remembered: the file is first absent, then found in the second
  // search path, then overtaken by a copy in the first.
  EXPECT_EQ(files.fullPath("late.txt"), "");
  temp.write("Published-and/late.txt", "1");
  EXPECT_EQ(files.fullPath("late.txt"), temp.file("Published-and/late.txt"));
  temp.write("Published/late.txt", "2");
  EXPECT_EQ(files.readAll("late.txt"), "2");
}

TEST_F(FilesTest, WritablePathEndsWithSlashAndExists) {
  // The missing folders are created and a slash is added, while a path that already ends in a
  // slash does not get a second one.
  files.setWritablePath(temp.file("w/deeper"));
  EXPECT_EQ(files.writablePath(), temp.file("w/deeper/"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.file("w/deeper")));
  files.setWritablePath(temp.file("w2/"));
  EXPECT_EQ(files.writablePath(), temp.file("w2/"));
}

TEST_F(FilesTest, RemoveAndRename) {
  const std::string a = temp.write("a.txt", "A");
  const std::string b = temp.write("b.txt", "B");
  // Renaming onto an existing file replaces it. The second rename fails because its source is
  // gone, and it must leave the target alone.
  EXPECT_TRUE(files.rename(a, b));
  EXPECT_FALSE(files.isFile(a));
  EXPECT_EQ(readFile(b), "A");
  EXPECT_FALSE(files.rename(a, b));
  EXPECT_EQ(readFile(b), "A");
  EXPECT_TRUE(files.remove(b));
  EXPECT_FALSE(files.isFile(b));
  EXPECT_FALSE(files.remove(b));
}

TEST_F(FilesTest, WriteAllCreatesAndReplaces) {
  const std::string path = temp.file("save.pfile");
  EXPECT_TRUE(files.writeAll(path, "first"));
  EXPECT_EQ(readFile(path), "first");
  // The length of 7 counts the six letters and the final zero byte, which must reach the disk too.
  EXPECT_TRUE(files.writeAll(path, std::string("second\0", 7)));
  EXPECT_EQ(readFile(path), std::string("second\0", 7));
  // Empty contents are a valid write: the file stays and becomes zero bytes long.
  EXPECT_TRUE(files.writeAll(path, ""));
  EXPECT_EQ(readFile(path), "");
  EXPECT_EQ(temp.entries(), (std::vector<std::string>{"save.pfile", "writable"}));
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_NE(perms & std::filesystem::perms::owner_read, std::filesystem::perms::none);
  EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none)
      << "the file must not keep the temporary file's private mode";
}

TEST_F(FilesTest, WriteAllFailuresSayFalseAndLeaveNoTrace) {
  LogCapture log;
  // Three ways to fail: a parent folder that does not exist, an empty name, and a target that is a
  // folder with something in it. None may create folders or disturb what is there.
  EXPECT_FALSE(files.writeAll(temp.file("no/such/folder/x.txt"), "x"));
  EXPECT_FALSE(files.writeAll("", "x"));
  std::filesystem::create_directories(temp.file("target/inner"));
  EXPECT_FALSE(files.writeAll(temp.file("target"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.file("target/inner")));
  EXPECT_EQ(temp.entries(), (std::vector<std::string>{"target", "writable"}));
  EXPECT_TRUE(log.contains("Files"));
}

// NOTE: the tests run as root, so folder permissions cannot make a write fail; a file-size limit can.
TEST_F(FilesTest, ShortWriteLeavesTheOldFileUntouched) {
  const std::string path = temp.write("big.dat", "old contents");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write call returns an error that writeAll() can report.
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
  // limit again. The 65536 bytes written below are far beyond 4096, so the write stops part way.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  const bool written = files.writeAll(path, std::string(64 * 1024, 'n'));
  // The limit and the handler are restored before the checks, so a failing check cannot leave
  // later tests with them.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(path), "old contents");
  // The unfinished copy must be gone too, not just kept apart from the old file.
  EXPECT_EQ(temp.entries(), (std::vector<std::string>{"big.dat", "writable"}));
  EXPECT_TRUE(log.contains("cannot write"));
}

}  // namespace
}  // namespace engine::resources_test
