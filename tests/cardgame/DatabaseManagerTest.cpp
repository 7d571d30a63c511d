// The deal database on real SQLite files: the one-time copy, the listed-deal reads, the writes and
// the day counts, and the defaults every operation answers when the file is unusable.
#include "Classes/cardgame/DatabaseManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Classes/foundation/MyHelpers.h"
#include "DatabaseTestFixture.h"
#include "support/LogCapture.h"

namespace cardgame_test {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Adds nothing to the fixture except a suite name; the file roots, folders and notice counter all
// come from DatabaseTest.
class DatabaseManagerTest : public DatabaseTest {};

TEST_F(DatabaseManagerTest, FirstSetUpCopiesThePackagedFileAndNotifiesTheBackup) {
  ASSERT_TRUE(installDatabase());
  EXPECT_TRUE(db()->isEnabled());
  EXPECT_TRUE(std::filesystem::exists(copyPath()));
  // Comparing whole files also shows that a set-up writes nothing of its own into a fresh copy.
  EXPECT_EQ(engine::testsupport::readBytes(copyPath()), engine::testsupport::readBytes(packagedPath()));
  // installDatabase clears the counter after the manager exists and before resetDB, so this one
  // notice belongs to the copy made by the reset.
  EXPECT_EQ(notices, 1);
  // Nothing but the copy is left in the writable folder.
  EXPECT_EQ(writable.entries(), std::vector<std::string>{"solitaire2.db"});
}

TEST_F(DatabaseManagerTest, ALaterStartReusesTheCopyWithoutCopyingAgain) {
  ASSERT_TRUE(installDatabase());
  // This mark exists only in the player's copy, so finding it again below proves that the same
  // file is still in use.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(5, 2, true, true));
  // A newer packaged file must not replace the player's copy.
  ASSERT_TRUE(writeDealDatabase(assets.file("other.db"), listedDeals(5, 1, 3, 1)));
  // The rename replaces the packaged file with one that holds three deals of kind 5. The count of
  // 9 below can therefore only come from the copy made earlier; a second copying would answer 3.
  std::filesystem::rename(assets.file("other.db"), packagedPath());
  notices = 0;
  ASSERT_TRUE(db()->setup());
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(db()->countWinningDeals(5, false, false), 9);
  EXPECT_TRUE(DatabaseManager::isCleared(db()->selectClearedDate(5, 2).c_str()));
}

TEST_F(DatabaseManagerTest, AnEmptyCopyLeftByAnInterruptedWriteIsCopiedAgain) {
  ASSERT_TRUE(writeDealDatabase(packagedPath(), standardRows()));
  // The file exists but has no bytes, so a check for existence alone would take it for a finished
  // copy.
  engine::testsupport::writeBytes(copyPath(), "");
  ASSERT_TRUE(db()->setup());
  EXPECT_EQ(db()->countWinningDeals(5, false, false), 9);
}

TEST_F(DatabaseManagerTest, AFailedCopyLeavesNothingBehindAndDisablesTheDatabase) {
  ASSERT_TRUE(writeDealDatabase(packagedPath(), standardRows()));
  // Fetched before the folder is put in place, because the first use of the manager sets up by
  // itself and may create the copy; the remove below then clears the path.
  DatabaseManager* manager = db();
  // A folder in the copy's place makes the final rename fail, whoever runs the test.
  std::filesystem::remove(copyPath());
  std::filesystem::create_directory(copyPath());
  notices = 0;
  EXPECT_FALSE(manager->setup());
  EXPECT_FALSE(manager->isEnabled());
  // The single entry is the folder made above. A temporary file left over from the failed copy
  // would show up as a second name.
  EXPECT_EQ(writable.entries(), std::vector<std::string>{"solitaire2.db"});
  EXPECT_TRUE(std::filesystem::is_directory(copyPath()));
  EXPECT_EQ(notices, 0);
}

// Every operation with the value it must answer when the database cannot be used.
void expectEveryDefault(DatabaseManager* db, int kind) {
  // The four locals start at values no default would produce, so the checks can tell an untouched
  // output from a reset one: idx and moves must keep 77 and 55, while played and cleared must be
  // turned to false.
  int idx = 77;
  bool played = true;
  bool cleared = true;
  int moves = 55;
  EXPECT_EQ(db->countWinningDeals(kind, false, false), 0);
  EXPECT_EQ(db->countClearedWinningDeals(kind), 0);
  // The answer is -1 because 0 is a real position, that of the first listed deal.
  EXPECT_EQ(db->indexFromDealId(kind, 3), -1);
  EXPECT_EQ(db->selectWinningDeals(kind, 0, false, &idx, &played, &cleared), "");
  EXPECT_EQ(idx, 77);
  EXPECT_FALSE(played);
  EXPECT_FALSE(cleared);
  EXPECT_EQ(db->selectWinningDealsFromId(kind, 1), "");
  // The overload with a count answers an empty list, while the one without it answers a single
  // pair of false flags.
  EXPECT_TRUE(db->selectPlayedAndClearedFromIndex(kind, 0, 100).empty());
  EXPECT_EQ(db->selectPlayedAndClearedFromIndex(kind, 0), std::make_pair(false, false));
  EXPECT_EQ(db->selectPlayedAndClearedFromId(kind, 1), std::make_pair(false, false));
  EXPECT_TRUE(db->selectPlayedDealClearedAll(kind).empty());
  EXPECT_EQ(db->selectClearedDate(kind, 1), "");
  EXPECT_EQ(db->getServerDealId(kind, 1), -1);
  EXPECT_EQ(db->selectHighscore(kind, 1, &moves), 0);
  EXPECT_EQ(moves, 55);
  EXPECT_FALSE(db->updatePlayedAndClearedFromId(kind, 1, true, true));
  EXPECT_FALSE(db->updatePlayedAndClearedFromIdList(kind, {{1, true}}));
  // There is no result to compare; the call only has to return normally on an unusable database.
  db->updateHighscore(kind, 1, 100, 10);
}

// The day counts take no kind, so they are checked apart from the operations above. That lets the
// test of kinds 901 and 902 call expectEveryDefault alone while the day counts still work.
void expectDayDefaults(DatabaseManager* db) {
  // Zero is distinct from success here, since an add that works answers at least 1, even for a day
  // opened at 0.
  EXPECT_EQ(db->addClearedWithDate("20240101"), 0);
  EXPECT_FALSE(db->insertClearedWithDates({{"20240101", 3}}));
  // The same false is also the answer for a day that had no row yet, so a caller cannot tell the
  // two cases apart by this result.
  EXPECT_FALSE(db->isExistClearedAndMake0("20240101"));
  EXPECT_FALSE(db->isExistClearedWithDates("20240101", "20241231"));
  EXPECT_TRUE(db->getClearedWithDates("20240101", "20241231").empty());
  EXPECT_EQ(db->countClearedWithDate("20240101"), 0);
}

// A copy in the writable folder that is no deal database: the player's file is set aside and the
// packaged database copied again, so stored deals stay available.
struct DamagedCopy {
  // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
  // must differ from the other rows.
  const char* name;
  // Receives the packaged path as well because one of the cases needs the size of that file to
  // build its damage.
  std::function<void(const std::string& copy, const std::string& packaged)> make;
  // GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it
  // would fall back to dumping the bytes of the object.
  friend void PrintTo(const DamagedCopy& row, std::ostream* out) { *out << row.name; }
};

// Uses WithParamInterface because DatabaseTest already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class DamagedCopyTest : public DatabaseTest, public testing::WithParamInterface<DamagedCopy> {};

TEST_P(DamagedCopyTest, IsSetAsideAndThePackagedFileCopiedAgain) {
  db();  // the first use sets up by itself; the start under test comes below
  ASSERT_TRUE(writeDealDatabase(packagedPath(), standardRows()));
  // Runs after the packaged file is written, since RightSizeWrongContent measures that file.
  GetParam().make(copyPath(), packagedPath());
  // Read before the set-up moves the file, so that the set-aside file can be compared with it byte
  // for byte.
  const std::string damaged = engine::testsupport::readBytes(copyPath());
  engine::testsupport::LogCapture log;
  notices = 0;
  ASSERT_TRUE(db()->setup());
  EXPECT_TRUE(db()->isEnabled());
  EXPECT_EQ(db()->countWinningDeals(5, false, false), 9);
  EXPECT_EQ(engine::testsupport::readBytes(copyPath()), engine::testsupport::readBytes(packagedPath()));
  EXPECT_EQ(engine::testsupport::readBytes(copyPath() + ".corrupt"), damaged);
  EXPECT_EQ(writable.entries(), (std::vector<std::string>{"solitaire2.db", "solitaire2.db.corrupt"}));
  // Replacing a damaged copy counts as a change of the backed-up data, just as the first copy
  // does.
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(log.has(engine::LogPriority::Warn, "set aside"));
  // A repair that succeeds is reported as a warning only; an error is expected just when no usable
  // copy results.
  EXPECT_TRUE(log.textsAt(engine::LogPriority::Error).empty()) << log.text();
  // The next start takes the fresh copy as it is.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(5, 2, true, false));
  ASSERT_TRUE(db()->setup());
  // Another copying would have brought back the packaged row, in which this deal is not played.
  EXPECT_TRUE(db()->selectPlayedAndClearedFromId(5, 2).first);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCopyTest,
    testing::Values(DamagedCopy{"Truncated",
                                [](const std::string& copy, const std::string&) {
                                  // 200 deals of 105 characters need more than 20,000 bytes. The
                                  // half kept below still begins with a valid SQLite header, but
                                  // pages that the header accounts for are gone.
                                  writeDealDatabase(copy, listedDeals(5, 1, 200, 1));
                                  const std::string bytes = engine::testsupport::readBytes(copy);
                                  engine::testsupport::writeBytes(copy, bytes.substr(0, bytes.size() / 2));
                                }},
                    DamagedCopy{"Garbage",
                                [](const std::string& copy, const std::string&) {
                                  engine::testsupport::writeBytes(copy, std::string(8192, '\x5a'));
                                }},
                    DamagedCopy{"ForeignDatabase",
                                [](const std::string& copy, const std::string&) {
                                  // This is a sound SQLite file that opens and answers queries, so
                                  // only the absence of the deal tables gives it away.
                                  execSql(copy,
                                          "CREATE TABLE notes (id INTEGER, text TEXT);"
                                          "INSERT INTO notes VALUES (1, 'not deals');");
                                }},
                    DamagedCopy{"RightSizeWrongContent",
                                [](const std::string& copy, const std::string& packaged) {
                                  // With the same size as the packaged file, the damage cannot be
                                  // noticed by comparing lengths; the content has to be examined.
                                  const size_t size = engine::testsupport::readBytes(packaged).size();
                                  engine::testsupport::writeBytes(copy, std::string(size, '\x01'));
                                }}),
    [](const testing::TestParamInfo<DamagedCopy>& row) { return std::string(row.param.name); });

TEST_F(DatabaseManagerTest, WhenTheCopyAgainFailsTooTheGameGoesOnWithoutStoredDeals) {
  db();  // the first use sets up by itself; the start under test comes below
  engine::testsupport::writeBytes(packagedPath(), std::string(4096, '\x5a'));
  // Differs from the packaged garbage in both length and filler byte, so the checks on the
  // .corrupt file show which of the two files was kept.
  const std::string damaged(8192, '\x01');
  engine::testsupport::writeBytes(copyPath(), damaged);
  engine::testsupport::LogCapture log;
  EXPECT_FALSE(db()->setup());
  EXPECT_FALSE(db()->isEnabled());
  expectEveryDefault(db(), 5);
  // Counted after all the operations have run, so it also shows that calls on a disabled database
  // add no errors of their own to the one from the set-up.
  EXPECT_EQ(log.textsAt(engine::LogPriority::Error).size(), 1u) << log.text();
  // The player's file stays set aside; the failed copy of the packaged file is not kept.
  EXPECT_EQ(writable.entries(), std::vector<std::string>{"solitaire2.db.corrupt"});
  EXPECT_EQ(engine::testsupport::readBytes(copyPath() + ".corrupt"), damaged);
  // The next start tries the packaged file once more and leaves the set-aside file alone.
  log.clear();
  // No copy is present by now, only the .corrupt file, so this start begins with copying again.
  // Keeping the set-aside bytes matters because a second failure must not overwrite the player's
  // data with packaged garbage.
  EXPECT_FALSE(db()->setup());
  EXPECT_EQ(log.textsAt(engine::LogPriority::Error).size(), 1u) << log.text();
  EXPECT_EQ(engine::testsupport::readBytes(copyPath() + ".corrupt"), damaged);
}

struct UnusableFile {
  const char* name;
  // Prepares the packaged file itself, unlike the damaged copies above, so there is no good source
  // left to copy from.
  std::function<void(const std::string& path)> make;
};

class UnusablePackagedFileTest : public DatabaseTest, public testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusablePackagedFileTest, DisablesTheDatabaseAndEveryOperationAnswersItsDefault) {
  GetParam().make(packagedPath());
  EXPECT_FALSE(db()->resetDB());
  EXPECT_FALSE(db()->isEnabled());
  expectEveryDefault(db(), 5);
  expectDayDefaults(db());
  // Checked here and not in expectEveryDefault. An unusable database answers a pair of zeros,
  // whereas a position past the end of a working one answers a pair of -1.
  EXPECT_EQ(db()->getServerDealIdFromIndex(5, 0), std::make_pair(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusablePackagedFileTest,
    testing::Values(UnusableFile{"Missing", [](const std::string&) {}},
                    UnusableFile{"Empty",
                                 [](const std::string& path) { engine::testsupport::writeBytes(path, ""); }},
                    UnusableFile{"Corrupt",
                                 [](const std::string& path) {
                                   engine::testsupport::writeBytes(path, std::string(4096, '\x5a'));
                                 }},
                    UnusableFile{"TruncatedDatabase",
                                 [](const std::string& path) {
                                   writeDealDatabase(path, listedDeals(5, 1, 200, 1));
                                   std::string bytes = engine::testsupport::readBytes(path);
                                   // 100 bytes is exactly the length of the SQLite file header, so
                                   // the file still identifies itself as a database but contains
                                   // no table data.
                                   engine::testsupport::writeBytes(path, bytes.substr(0, 100));
                                 }},
                    UnusableFile{"OtherSchema",
                                 [](const std::string& path) {
                                   // The table name is right but most columns are absent, such as
                                   // game_id and type, and there is no cleared_counts table.
                                   // Looking for the name winning_data alone would accept this
                                   // file.
                                   execSql(path, "CREATE TABLE winning_data (idx INTEGER, cards TEXT);");
                                 }}),
    [](const testing::TestParamInfo<UnusableFile>& row) { return std::string(row.param.name); });

TEST_F(DatabaseManagerTest, ACopyThatVanishesAfterSetUpAnswersDefaults) {
  ASSERT_TRUE(installDatabase());
  // The set-up has already succeeded, so the defaults below must come from the failing access to
  // the file and not from a set-up that disabled the database.
  std::filesystem::remove(copyPath());
  expectEveryDefault(db(), 5);
  expectDayDefaults(db());
  // Opening must never create an empty file in its place.
  EXPECT_FALSE(std::filesystem::exists(copyPath()));
}

TEST_F(DatabaseManagerTest, ACopyCorruptedAfterSetUpAnswersDefaults) {
  ASSERT_TRUE(installDatabase());
  // No set-up follows, so nothing is set aside or copied again here; each operation has to cope
  // with the broken file by itself.
  engine::testsupport::writeBytes(copyPath(), std::string(8192, '\x01'));
  expectEveryDefault(db(), 5);
  expectDayDefaults(db());
}

TEST_F(DatabaseManagerTest, KindsOfTheSecondDatabaseAnswerDefaultsWithoutTouchingTheFile) {
  ASSERT_TRUE(installDatabase());
  // 900 and 901 are neighbours on either side of the boundary between the two databases.
  EXPECT_TRUE(DatabaseManager::isDB2(901));
  EXPECT_FALSE(DatabaseManager::isDB2(900));
  EXPECT_FALSE(db()->isEnabled(902));
  notices = 0;
  for (int kind : {901, 902}) expectEveryDefault(db(), kind);
  // The refused writes for both kinds must not announce a change to the backup.
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(db()->getServerDealIdFromIndex(901, 0), std::make_pair(0, 0));
}

TEST_F(DatabaseManagerTest, CountsFilterListedDealsAndTheUnclearedFilterWins) {
  std::vector<DealRow> rows = standardRows();
  rows[0].cleared = "20240102";
  rows[1].cleared = "20240103";
  rows[3].cleared = "20240103";  // unlisted: never counted
  ASSERT_TRUE(installDatabase(rows));
  // Kind 5 has ten rows, and idx 4 is unlisted, which leaves 9. Two of those are cleared, so the
  // filters below split them into 7 uncleared and 2 cleared.
  EXPECT_EQ(db()->countWinningDeals(5, false, false), 9);
  EXPECT_EQ(db()->countWinningDeals(5, true, false), 7);
  // With both filters set the answer is that of the uncleared filter alone, not the 0 that
  // combining the two conditions would give.
  EXPECT_EQ(db()->countWinningDeals(5, true, true), 7);
  EXPECT_EQ(db()->countWinningDeals(5, false, true), 2);
  EXPECT_EQ(db()->countClearedWinningDeals(5), 2);
  EXPECT_EQ(db()->countWinningDeals(6, false, false), 5);
  EXPECT_EQ(db()->countWinningDeals(7, false, false), 0);
}

TEST_F(DatabaseManagerTest, PositionsCountOnlyListedDealsOfTheKind) {
  ASSERT_TRUE(installDatabase());
  EXPECT_EQ(db()->indexFromDealId(5, 1), 0);
  // The listed ids before 5 are 1, 2 and 3, since 4 is unlisted, so deal 5 stands at position 3,
  // counted from zero.
  EXPECT_EQ(db()->indexFromDealId(5, 5), 3);
  EXPECT_EQ(db()->indexFromDealId(6, 103), 2);
}

TEST_F(DatabaseManagerTest, SelectWinningDealsByPosition) {
  std::vector<DealRow> rows = standardRows();
  rows[1].played = 1;
  rows[1].cleared = "20240105";
  ASSERT_TRUE(installDatabase(rows));
  int idx = -1;
  bool played = false;
  bool cleared = false;
  EXPECT_EQ(db()->selectWinningDeals(5, 0, false, &idx, &played, &cleared), rows[0].cards);
  EXPECT_EQ(idx, 1);
  EXPECT_FALSE(played);
  EXPECT_FALSE(cleared);
  EXPECT_EQ(db()->selectWinningDeals(5, 1, false, &idx, &played, &cleared), rows[1].cards);
  EXPECT_EQ(idx, 2);
  EXPECT_TRUE(played);
  EXPECT_TRUE(cleared);
  // Position 3 skips the unlisted idx 4.
  EXPECT_EQ(db()->selectWinningDeals(5, 3, false, &idx, &played, &cleared), rows[4].cards);
  EXPECT_EQ(idx, 5);
  // With the uncleared filter, position 1 skips the cleared idx 2.
  EXPECT_EQ(db()->selectWinningDeals(5, 1, true, &idx, &played, &cleared), rows[2].cards);
  EXPECT_EQ(idx, 3);
}

TEST_F(DatabaseManagerTest, AnOffsetPastTheEndAnswersEmptyAndLeavesTheIndex) {
  std::vector<DealRow> rows = standardRows();
  rows[8].played = 1;
  ASSERT_TRUE(installDatabase(rows));
  int idx = 5;
  bool played = true;
  bool cleared = true;
  // The nine listed deals take positions 0 to 8, so 9 is the first one past the end. The flags are
  // reset although no row is found, but idx keeps its old value, so a caller has to look at the
  // returned text.
  EXPECT_EQ(db()->selectWinningDeals(5, 9, false, &idx, &played, &cleared), "");
  EXPECT_EQ(idx, 5);
  EXPECT_FALSE(played);
  EXPECT_FALSE(cleared);
}

TEST_F(DatabaseManagerTest, TheSpecialDealIsServedFixedByPositionButStoredById) {
  ASSERT_TRUE(installDatabase());
  int idx = 0;
  bool played = false;
  bool cleared = false;
  // idx 7 is the sixth listed deal (idx 4 is unlisted).
  EXPECT_EQ(db()->selectWinningDeals(5, 5, false, &idx, &played, &cleared),
            DatabaseManager::kSpecialDealCards);
  EXPECT_EQ(idx, 7);
  // One leading character and 52 cards of two characters each make 1 + 104 = 105, the same form as
  // sampleDeal builds.
  EXPECT_EQ(std::string(DatabaseManager::kSpecialDealCards).size(), 105u);
  // Reading by id gives the text stored in the row, sampleDeal(6) from rows[6], where the read by
  // position above gave the fixed cards.
  EXPECT_EQ(db()->selectWinningDealsFromId(5, 7), sampleDeal(6));
  EXPECT_EQ(db()->getServerDealId(5, 7), 1);
  // The pair holds the idx first and the server id second.
  EXPECT_EQ(db()->getServerDealIdFromIndex(5, 5), std::make_pair(7, 1));
}

TEST_F(DatabaseManagerTest, SelectByIdNeedsTheKindOfTheRow) {
  ASSERT_TRUE(installDatabase());
  EXPECT_EQ(db()->selectWinningDealsFromId(5, 2), sampleDeal(1));
  // Row 2 exists but belongs to kind 5, so asking for it as kind 6 finds nothing.
  EXPECT_EQ(db()->selectWinningDealsFromId(6, 2), "");
  // An unlisted row is still found by its id.
  EXPECT_EQ(db()->selectWinningDealsFromId(5, 4), sampleDeal(3));
}

TEST_F(DatabaseManagerTest, APageOfPlayedAndClearedMarksInIdOrder) {
  std::vector<DealRow> rows = standardRows();
  rows[0].played = 1;
  rows[2].played = 1;
  rows[2].cleared = "20240101";
  rows[4].cleared = "1";  // one character: not a clear
  ASSERT_TRUE(installDatabase(rows));
  const auto page = db()->selectPlayedAndClearedFromIndex(5, 0, 4);
  // The four entries are idx 1, 2, 3 and 5, because idx 4 is unlisted. The last is false for
  // cleared, as its stored text "1" is too short to count.
  EXPECT_THAT(page, ElementsAre(Pair(true, false), Pair(false, false), Pair(true, true), Pair(false, false)));
  // Nine listed deals less the three skipped leave six; asking for more than remain shortens the
  // page and is no error.
  EXPECT_EQ(db()->selectPlayedAndClearedFromIndex(5, 3, 100).size(), 6u);
  EXPECT_EQ(db()->selectPlayedAndClearedFromIndex(5, 2), std::make_pair(true, true));
  EXPECT_EQ(db()->selectPlayedAndClearedFromIndex(5, 3), std::make_pair(false, false));
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 3), std::make_pair(true, true));
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(6, 3), std::make_pair(false, false));
}

TEST_F(DatabaseManagerTest, PlayedDealsWithTheirClearedFlagForTheBackup) {
  std::vector<DealRow> rows = standardRows();
  rows[0].played = 1;
  rows[3].played = 1;  // unlisted: left out
  rows[5].played = 1;
  rows[5].cleared = "20231231";
  ASSERT_TRUE(installDatabase(rows));
  // Each pair is the deal's idx and its cleared flag: rows[0] is idx 1 and rows[5] is idx 6.
  EXPECT_THAT(db()->selectPlayedDealClearedAll(5), ElementsAre(Pair(1, false), Pair(6, true)));
  EXPECT_TRUE(db()->selectPlayedDealClearedAll(6).empty());
}

TEST_F(DatabaseManagerTest, ServerIdsByIdIgnoreTheKindAndByPositionCountListedDealsOnly) {
  ASSERT_TRUE(installDatabase());
  EXPECT_EQ(db()->getServerDealId(5, 2), 1002);
  // Deal 2 is of kind 5, yet kind 6 gets the same server id: the lookup goes by idx alone, unlike
  // selectWinningDealsFromId.
  EXPECT_EQ(db()->getServerDealId(6, 2), 1002);
  EXPECT_EQ(db()->getServerDealId(5, 103), 2003);
  EXPECT_EQ(db()->getServerDealId(5, 999), -1);
  EXPECT_EQ(db()->getServerDealIdFromIndex(5, 3), std::make_pair(5, 1005));
  EXPECT_EQ(db()->getServerDealIdFromIndex(6, 0), std::make_pair(101, 2001));
  // Past the end both halves are -1, which keeps this case apart from the (0, 0) of an unusable
  // database.
  EXPECT_EQ(db()->getServerDealIdFromIndex(5, 9), std::make_pair(-1, -1));
}

TEST_F(DatabaseManagerTest, BestTimeAndMovesAreWrittenAndReadBack) {
  ASSERT_TRUE(installDatabase());
  int moves = -1;
  EXPECT_EQ(db()->selectHighscore(5, 3, &moves), 0);
  // The row exists without a score, so moves is overwritten with 0. Compare the last check of this
  // test, where no row matches the kind and moves keeps its -1.
  EXPECT_EQ(moves, 0);
  notices = 0;
  db()->updateHighscore(5, 3, 8345, 47);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(db()->selectHighscore(5, 3, &moves), 8345);
  EXPECT_EQ(moves, 47);
  // The moves output is optional; a null pointer must be accepted and the time still returned.
  EXPECT_EQ(db()->selectHighscore(5, 3, nullptr), 8345);
  moves = -1;
  EXPECT_EQ(db()->selectHighscore(6, 3, &moves), 0);
  EXPECT_EQ(moves, -1);
}

TEST_F(DatabaseManagerTest, PlayedAndClearedMarksCarryTodaysDate) {
  ASSERT_TRUE(installDatabase());
  notices = 0;
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(5, 3, true, false));
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 3), std::make_pair(true, false));
  // Marking a deal as played only must leave the column NULL, not store an empty text. The check
  // above already proved that the row exists, so nullopt can only mean NULL.
  EXPECT_EQ(queryText(copyPath(), "SELECT cleared FROM winning_data WHERE idx=3"), std::nullopt);
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(5, 3, true, true));
  EXPECT_EQ(db()->selectClearedDate(5, 3), DatabaseManager::createClearedDateNow());
  EXPECT_EQ(notices, 2);
}

TEST_F(DatabaseManagerTest, ARestoredListMarksPlayedWithTheFixedDate) {
  ASSERT_TRUE(installDatabase());
  // Deal 101 belongs to kind 6 although the list is passed with kind 5. The check under kind 6
  // below shows that the list is applied by idx alone.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromIdList(5, {{2, true}, {3, false}, {101, true}}));
  EXPECT_EQ(db()->selectClearedDate(5, 2), "20130101");
  EXPECT_EQ(db()->selectPlayedAndClearedFromId(5, 3), std::make_pair(true, false));
  EXPECT_EQ(db()->selectClearedDate(6, 101), "20130101");
}

TEST_F(DatabaseManagerTest, DayCountsStartAtOneOrAtZeroForAnOpenedDay) {
  ASSERT_TRUE(installDatabase());
  EXPECT_EQ(db()->addClearedWithDate("20240301"), 1);
  EXPECT_EQ(db()->addClearedWithDate("20240301"), 2);
  // The first call answers that the day was absent and at the same time adds it with count 0,
  // which is why the second call answers true.
  EXPECT_FALSE(db()->isExistClearedAndMake0("20240302"));
  EXPECT_EQ(db()->countClearedWithDate("20240302"), 0);
  EXPECT_TRUE(db()->isExistClearedAndMake0("20240302"));
  EXPECT_EQ(db()->addClearedWithDate("20240302"), 1);
  EXPECT_EQ(db()->countClearedWithDate("20240301"), 2);
  EXPECT_EQ(db()->countClearedWithDate("20240303"), 0);
  // Only the added day and the opened day have rows; asking for the count of 20240303 above
  // created none.
  EXPECT_EQ(queryInt(copyPath(), "SELECT COUNT(*) FROM cleared_counts"), 2);
}

class RestoreDaysTest : public DatabaseTest, public testing::WithParamInterface<DayKey> {};

TEST_P(RestoreDaysTest, ARepeatedRestoreLeavesOneRowPerDayWithTheLargerCount) {
  // With DayKey::None the table has no key on the day, so the restore cannot rely on a key
  // conflict to keep one row per day and must behave the same in both schemas.
  ASSERT_TRUE(installDatabase(standardRows(), GetParam()));
  // Opens the day with count 0 first, so the restore meets an existing row and has to raise it to
  // 3.
  EXPECT_FALSE(db()->isExistClearedAndMake0("20240401"));
  const std::vector<DatabaseManager::DateCount> days = {{"20240401", 3}, {"20240402", 5}};
  ASSERT_TRUE(db()->insertClearedWithDates(days));
  ASSERT_TRUE(db()->insertClearedWithDates(days));
  // A smaller count must not lower the stored one: the day stays at 5.
  ASSERT_TRUE(db()->insertClearedWithDates({{"20240402", 2}}));
  EXPECT_THAT(db()->getClearedWithDates("20240101", "20241231"),
              ElementsAre(Pair("20240401", 3), Pair("20240402", 5)));
  // Counted in the file itself, so the result does not depend on how the range read above treats
  // duplicate rows.
  EXPECT_EQ(queryInt(copyPath(), "SELECT COUNT(*) FROM cleared_counts"), 2);
}

INSTANTIATE_TEST_SUITE_P(Schemas, RestoreDaysTest, testing::Values(DayKey::Unique, DayKey::None),
                         [](const testing::TestParamInfo<DayKey>& row) {
                           return std::string(row.param == DayKey::Unique ? "UniqueDay" : "NoKey");
                         });

TEST_F(DatabaseManagerTest, DayRangesIncludeBothEndsInDateOrder) {
  ASSERT_TRUE(installDatabase());
  // The days are inserted out of order, so the sorted result below must come from the read.
  // Eight-digit dates sort as text just as they do as dates.
  ASSERT_TRUE(
      db()->insertClearedWithDates({{"20240510", 1}, {"20240501", 4}, {"20240531", 2}, {"20240601", 7}}));
  EXPECT_THAT(db()->getClearedWithDates("20240501", "20240531"),
              ElementsAre(Pair("20240501", 4), Pair("20240510", 1), Pair("20240531", 2)));
  EXPECT_TRUE(db()->isExistClearedWithDates("20240601", "20240601"));
  EXPECT_FALSE(db()->isExistClearedWithDates("20240602", "20240630"));
  // A range whose start lies after its end matches nothing; the ends are not swapped.
  EXPECT_FALSE(db()->isExistClearedWithDates("20240531", "20240501"));
  EXPECT_TRUE(db()->getClearedWithDates("20240531", "20240501").empty());
}

TEST_F(DatabaseManagerTest, TextsAreBoundNeverSpliced) {
  ASSERT_TRUE(installDatabase());
  // Pasted into a statement, the quote and parenthesis would end the value and the rest would drop
  // the deal table. Bound as a parameter it is just an odd day name, which is stored and found
  // again, and the nine deals remain.
  const std::string hostile = "x'); DROP TABLE winning_data; --";
  EXPECT_TRUE(db()->insertClearedWithDates({{hostile, 1}}));
  EXPECT_EQ(db()->countClearedWithDate(hostile), 1);
  EXPECT_EQ(db()->countWinningDeals(5, false, false), 9);
}

TEST(DatabaseManagerStaticTest, ClearedNeedsMoreThanOneCharacter) {
  // The null check matters because an uncleared deal has NULL in its column, which SQLite hands
  // out as a null text pointer.
  EXPECT_FALSE(DatabaseManager::isCleared(nullptr));
  EXPECT_FALSE(DatabaseManager::isCleared(""));
  EXPECT_FALSE(DatabaseManager::isCleared("1"));
  EXPECT_TRUE(DatabaseManager::isCleared("12"));
  EXPECT_TRUE(DatabaseManager::isCleared("20240101"));
}

TEST(DatabaseManagerStaticTest, TodayIsEightDigitsOfTheLocalDate) {
  int year = 0;
  int month = 0;
  int day = 0;
  MyHelpers::getToday(&year, &month, &day);
  // The zero padding keeps the length at eight: 5 March 2024 becomes 20240305, which the day
  // ranges need for comparing dates as text.
  EXPECT_EQ(DatabaseManager::createClearedDateNow(),
            MyHelpers::formatString("%04d%02d%02d", year, month, day));
}

}  // namespace
}  // namespace cardgame_test
