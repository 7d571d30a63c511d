// Value-map files: round trips on real files, what reading a bad file gives, and failed writes.
#include "engine/storage/VarFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StorageTestSupport.h"
#include "engine/storage/Plist.h"

namespace engine {
namespace {

using testing_support::FileSizeLimit;
using testing_support::LogCapture;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::UnprivilegedScope;
using testing_support::writeBytes;

// A saved game's shape: scalars of each kind beside piles of card records.
VarMap savedGame() {
  // The listIndex is derived as key % 7, so the keys 1, 2 and 3 used below give the same numbers
  // again, and an eighth key would wrap round to 1.
  const auto card = [](int key, bool open) {
    return Var(
        VarMap{{"key", Var(key)}, {"open", Var(open)}, {"listIndex", Var(key % 7)}, {"value1", Var(0)}});
  };
  // The inner empty list between two filled piles and the empty map at the end are there on
  // purpose: a writer or reader that dropped empty containers would shift the piles or lose a key,
  // and the equality checks would fail.
  return VarMap{
      {"common.gameId", Var(5)},
      {"saveTime", Var(83.45)},
      {"stopTimer", Var(false)},
      {"firstMoved", Var(true)},
      {"dealIdInPlay", Var("D-0042")},
      {"shuffle", Var(VarList{Var(VarList{card(1, false), card(2, true)}), Var(VarList{}),
                              Var(VarList{card(3, true)})})},
      {"undo", Var(VarList{Var(VarMap{{"kind", Var(2)}, {"cards", Var(VarList{Var(1), Var(2)})}})})},
      {"empty", Var(VarMap{})},
  };
}

// googletest builds a new fixture for each test, so every test starts with its own folder and log
// capture. The checks on the folder's complete entry list depend on that.
class VarFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
  LogCapture logs;
};

TEST_F(VarFileTest, AMapRoundTripsWithTypesAndNesting) {
  const std::string path = folder.file("savegame.pfile");
  // Fatal, because the checks below would say nothing about reading if there were no file to read.
  ASSERT_TRUE(VarFile::write(savedGame(), path));
  const VarMap back = VarFile::read(path);
  EXPECT_EQ(back, savedGame());
  // The kinds are checked on their own, so the test does not depend on how == treats numbers of
  // different kinds.
  EXPECT_EQ(lookup(back, "common.gameId").type(), Var::Type::Int);
  EXPECT_EQ(lookup(back, "saveTime").type(), Var::Type::Double);
  EXPECT_EQ(lookup(back, "stopTimer").type(), Var::Type::Bool);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"savegame.pfile"});  // no temporary file left
}

TEST_F(VarFileTest, WholeNumberDoublesStayDoubles) {
  const std::string path = folder.file("numbers.pfile");
  // Pairs that are easy to confuse once they are text: 2.0 beside 2, and true beside 1. Each must
  // come back as the kind it was stored as, not the kind its digits suggest.
  ASSERT_TRUE(
      VarFile::write(VarMap{{"d", Var(2.0)}, {"i", Var(2)}, {"b", Var(true)}, {"one", Var(1)}}, path));
  const VarMap back = VarFile::read(path);
  EXPECT_EQ(lookup(back, "d").type(), Var::Type::Double);
  EXPECT_EQ(lookup(back, "i").type(), Var::Type::Int);
  EXPECT_EQ(lookup(back, "b").type(), Var::Type::Bool);
  EXPECT_EQ(lookup(back, "one").type(), Var::Type::Int);
}

TEST_F(VarFileTest, WritingReplacesTheOldContent) {
  const std::string path = folder.file("savegame.pfile");
  ASSERT_TRUE(VarFile::write(savedGame(), path));
  // The second map is much smaller than the first, so a write that left the tail of the longer
  // file behind would show up in the read.
  ASSERT_TRUE(VarFile::write(VarMap{{"only", Var(1)}}, path));
  EXPECT_EQ(VarFile::read(path), (VarMap{{"only", Var(1)}}));
  // An empty map is a legal thing to save: the write must report success and replace the previous
  // key, not leave the old file in place.
  ASSERT_TRUE(VarFile::write(VarMap{}, path));
  EXPECT_TRUE(VarFile::read(path).empty());
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"savegame.pfile"});
}

TEST_F(VarFileTest, ABadFileReadsAsAnEmptyMapWithALogLine) {
  // One bad input with the single log line it must cause; logPart is a fragment of the message, so
  // the full wording may change.
  struct Case {
    const char* name;
    const char* bytes;  // null: no file at all
    LogPriority priority;
    const char* logPart;
  };
  // Three outcomes are told apart. A missing file is just Info, since nothing is damaged. Bytes
  // that do not parse are a Warn about malformed content. A plist that parses but has something
  // other than a dict at its root gets its own Warn, and an empty plist element belongs to that
  // last group.
  const Case cases[] = {
      {"missing", nullptr, LogPriority::Info, "cannot read"},
      {"empty", "", LogPriority::Warn, "malformed"},
      {"garbage", "\x01\x02 not a plist", LogPriority::Warn, "malformed"},
      {"cut short", "<plist><dict><key>score</key><integer>12", LogPriority::Warn, "malformed"},
      {"array root", "<plist><array><integer>1</integer></array></plist>", LogPriority::Warn, "not a dict"},
      {"empty plist", "<plist/>", LogPriority::Warn, "not a dict"},
  };
  for (const Case& c : cases) {
    // A capture per case starts without lines, so the count below belongs to this read alone.
    LogCapture local;
    const std::string path = folder.file(std::string(c.name) + ".pfile");
    // The bytes go in as a C string, so a case cannot hold a zero byte in its middle.
    if (c.bytes) writeBytes(path, c.bytes);
    EXPECT_TRUE(VarFile::read(path).empty()) << c.name;
    // Fatal, because the lines below index the first entry. It also demands exactly one line: a
    // read that logged the same problem twice would fail here.
    ASSERT_EQ(local.lines().size(), 1u) << c.name;
    EXPECT_EQ(local.lines()[0].priority, c.priority) << c.name;
    EXPECT_NE(local.lines()[0].text.find(c.logPart), std::string::npos)
        << c.name << ": " << local.lines()[0].text;
    // The path must be in the message, or the log would not tell which file was bad.
    EXPECT_NE(local.lines()[0].text.find(path), std::string::npos) << c.name;
  }
}

TEST_F(VarFileTest, AFolderReadsAsAnEmptyMap) {
  // The path exists but is no regular file. Unlike a missing file, which is logged as Info, this
  // is a Warn.
  EXPECT_TRUE(VarFile::read(folder.path()).empty());
  EXPECT_TRUE(logs.has(LogPriority::Warn, "cannot read"));
}

TEST_F(VarFileTest, WritingIntoAMissingFolderFails) {
  // The folder in the middle of this path is never created. The empty entry list at the end shows
  // that write neither makes it nor leaves anything beside it.
  const std::string path = folder.file("no-such-folder/savegame.pfile");
  EXPECT_FALSE(VarFile::write(savedGame(), path));
  EXPECT_TRUE(logs.has(LogPriority::Error, path));
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(VarFileTest, WritingBelowAFileFails) {
  // A plain file stands where the path needs a folder, so nothing can be created below it, and the
  // file's one byte must survive the attempt.
  writeBytes(folder.file("plain"), "x");
  EXPECT_FALSE(VarFile::write(savedGame(), folder.file("plain/savegame.pfile")));
  EXPECT_EQ(readBytes(folder.file("plain")), "x");
}

TEST_F(VarFileTest, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
  // The target is a folder with a file inside: the rename over it fails after the data was written.
  const std::string target = folder.file("savegame.pfile");
  ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
  // The file inside gives the test something to compare afterwards: the failed save must not have
  // emptied or replaced the folder.
  writeBytes(target + "/inside", "kept");
  EXPECT_FALSE(VarFile::write(savedGame(), target));
  // The message names the failing step, which shows that the write got as far as the rename and
  // did not stop earlier.
  EXPECT_TRUE(logs.has(LogPriority::Error, "rename"));
  EXPECT_EQ(readBytes(target + "/inside"), "kept");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"savegame.pfile"});
}

TEST_F(VarFileTest, AWriteCutShortLeavesTheOldFileUntouched) {
  const std::string path = folder.file("savegame.pfile");
  ASSERT_TRUE(VarFile::write(VarMap{{"old", Var(1)}}, path));
  // Raw bytes are kept as well as the map, so even a rewrite with equal content but different text
  // would be noticed.
  const std::string before = readBytes(path);
  {
    // The limit lives in its own block, so it is lifted again before the checks. Without the
    // active() check, a limit that did not take hold would look like a fault in write.
    FileSizeLimit limit(64);  // far below the saved game's size
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(VarFile::write(savedGame(), path));
  }
  // The step in the message shows that the data write failed, not the opening or the rename.
  EXPECT_TRUE(logs.has(LogPriority::Error, "(write: "));
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(VarFile::read(path), (VarMap{{"old", Var(1)}}));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"savegame.pfile"});
}

TEST_F(VarFileTest, WritingIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  const std::string path = folder.file("savegame.pfile");
  ASSERT_TRUE(VarFile::write(VarMap{{"old", Var(1)}}, path));
  const std::string before = readBytes(path);
  // Mode 0555 still lets the folder be listed and its files be read, but no entry can be created
  // in it. The save therefore stops at its temporary file, before the old file is touched. The
  // write permission is restored after the inner block, once the process has its own rights back.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  {
    UnprivilegedScope asNobody;  // root would write through the folder's permissions
    EXPECT_FALSE(VarFile::write(savedGame(), path));
  }
  ::chmod(folder.path().c_str(), 0700);
  EXPECT_TRUE(logs.has(LogPriority::Error, "temporary file"));
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"savegame.pfile"});
}

TEST_F(VarFileTest, TheFileIsAPropertyListOfTheMap) {
  const std::string path = folder.file("savegame.pfile");
  ASSERT_TRUE(VarFile::write(savedGame(), path));
  // Parsing the bytes directly goes round VarFile::read. A mistake that write and read shared
  // would cancel out in a round trip, but not here.
  const std::optional<Var> parsed = Plist::parse(readBytes(path));
  ASSERT_TRUE(parsed.has_value());
  // The parser returns the root as a Var, so the expected map is wrapped in one to compare like
  // with like.
  EXPECT_EQ(*parsed, Var(savedGame()));
}

}  // namespace
}  // namespace engine
