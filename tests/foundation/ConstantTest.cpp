// Constants that are functions or lists: ranking ids and keys, leaderboards, the backup prefixes.
#include "Classes/foundation/Constant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the values that Constant computes or lists: ranking ids and keys, OS leaderboard ids,
// preference prefixes and achievement tables. Most cases call a function or walk a list directly.
// The leaderboard key needs a lookup function installed first, so its cases share a fixture that
// supplies a recording fake and takes it out again afterwards.
TEST(Constant, LeaderBoardIdOnlyForTheSolitaireGame) {
  EXPECT_EQ(Constant::RANKING::getLeaderBoardId(13, 0, 0), 362);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardId(13, 5, 99), 362);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardId(12, 0, 0), -1);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardId(0, 0, 0), -1);
}

class LeaderBoardKeyTest : public ::testing::Test {
 protected:
  // The lookup is static state in Constant and would outlive the case. Were it left installed, the
  // case that expects -1 without a database would depend on the order of the tests.
  void TearDown() override { Constant::RANKING::setServerDealIdLookup(nullptr); }

  static int fakeServerDealId(int kind, int dealId) {
    sAskedKind = kind;
    sAskedDeal = dealId;
    return 40000 + dealId;
  }

  // Static because the lookup is a plain function pointer, which cannot reach a fixture object.
  static inline int sAskedKind = 0;
  static inline int sAskedDeal = 0;
};

TEST_F(LeaderBoardKeyTest, WithoutTheDealDatabaseAnswersTheDisabledValue) {
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 5, 17, 0), -1);
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(12, 5, 17, 0), -1);
}

TEST_F(LeaderBoardKeyTest, AsksTheDealDatabaseForTheSolitaireGameOnly) {
  Constant::RANKING::setServerDealIdLookup(&fakeServerDealId);
  sAskedKind = sAskedDeal = 0;
  // The fake adds 40000 to the deal, so 17 comes back as 40017, which shows that the answer is
  // passed on unchanged.
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(13, 6, 17, 99), 40017);
  EXPECT_EQ(sAskedKind, 6);
  EXPECT_EQ(sAskedDeal, 17);

  sAskedKind = sAskedDeal = 0;
  EXPECT_EQ(Constant::RANKING::getLeaderBoardKey(12, 6, 17, 0), -1);
  EXPECT_EQ(sAskedDeal, 0) << "another game must not reach the database";
}

TEST(Constant, OsLeaderboardOnlyForThePyramidKinds) {
  for (int kind : {0, 1, 4, 7, 8, 112, 901}) {
    EXPECT_EQ(Constant::getOSLeaderboardId(kind), "") << kind;
  }
}

TEST(Constant, OsRankingIsAlwaysEnabled) {
  EXPECT_TRUE(Constant::isEnableOSRanking(13, -1));
  EXPECT_TRUE(Constant::isEnableOSRanking(0, 0));
}

TEST(Constant, BackupPrefixesJoinInOrderWithoutSpaces) {
  // One joined string checks content, order and count together; a stray blank inside a prefix
  // would show as well.
  std::string joined;
  for (const std::string& prefix : Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST) {
    if (!joined.empty()) joined += ",";
    joined += prefix;
  }
  EXPECT_EQ(joined,
            "rank,ranking,worldRanking,userId,digit,options.,shared,selectGame,campaign,solitaire,dcontents,"
            "daily.,message,unlocked,play.,app.,game.,review.,setting.,Solitaire,Sol.");
  EXPECT_EQ(Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST,
            (std::vector<std::string>{"game.cleared.all.", "game.cleared.ym."}));
}

TEST(Constant, AchievementTablesHaveFixedThresholdsAndKinds) {
  // The thresholds and kinds are fixed data; only the ids come from the settings.
  std::vector<int> thresholds;
  for (const auto& [threshold, id] : Constant::CLEAR_ACHIVEMENTS) thresholds.push_back(threshold);
  EXPECT_EQ(thresholds, (std::vector<int>{1, 111, 333, 555, 777, 999}));
  ASSERT_EQ(Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.size(), 2u);
  // at() throws on an absent key, so with the size of 2 checked above, 5 and 6 are proved to be
  // the whole key set.
  EXPECT_FALSE(Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.at(5).second);
  EXPECT_FALSE(Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.at(6).second);
  EXPECT_TRUE(Constant::ADJUST_Y_FONTS.empty());
}

}  // namespace
