// The player's place from the ranking registration reply, the achievement reports as the Java side
// receives them, and the review constants.
#include "Classes/cardgame/GameHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/cardgame/GameConst.h"
#include "Classes/foundation/Constant.h"
#include "engine/json/JsonTree.h"
#include "foundation/JavaSideTestSupport.h"

namespace {

// The parsed tree is freed when this returns, which is fine because the result comes back by value
// as plain numbers.
GameHelpers::RegistRankingMyRank parse(const std::string& json) {
  std::unique_ptr<engine::JsonNode> tree = engine::JsonTree::parse(json, "test text");
  return GameHelpers::parseRegistRankingMyRank(tree.get());
}

TEST(GameHelpersRankTest, ReadsRankScoreAndBoardSize) {
  const auto mine = parse(R"({"myBest":{"ranks":{"ranking":12,"score":83.45}},"count":{"count":340}})");
  EXPECT_EQ(mine.rank, 12);
  // The score is held at float precision and then widened, so the expectation takes the same
  // route. A plain 83.45 is a different double and would fail this comparison.
  EXPECT_DOUBLE_EQ(mine.score, static_cast<double>(83.45f));
  EXPECT_EQ(mine.count, 340);
}

TEST(GameHelpersRankTest, ATimeTextScoreReadsAsSeconds) {
  // The place may also arrive as text. The score text means 0 hours, 1 minute and 23.45 seconds,
  // so 60 + 23.45 = 83.45.
  const auto mine = parse(R"({"myBest":{"ranks":{"ranking":"3","score":"00:01:23.45"}}})");
  EXPECT_EQ(mine.rank, 3);
  EXPECT_NEAR(mine.score, 83.45, 1e-4);
  // Without a board size the place stands in for it.
  EXPECT_EQ(mine.count, 3);
}

TEST(GameHelpersRankTest, MissingPartsGiveTheDefaults) {
  // The third text has "rank" where "ranks" is expected. Its board size of 9 is then ignored too,
  // and the count stays 0.
  for (const char* json : {R"({})", R"({"myBest":{}})", R"({"myBest":{"rank":{}},"count":{"count":9}})"}) {
    const auto mine = parse(json);
    EXPECT_EQ(mine.rank, -1) << json;
    EXPECT_EQ(mine.score, 0) << json;
    EXPECT_EQ(mine.count, 0) << json;
  }
  // With "ranks" present but no place in it, the score is still read. The missing board size is
  // filled from the place, which is -1 here, so the count is -1 and not 0.
  const auto noRank = parse(R"({"myBest":{"ranks":{"score":12.5}}})");
  EXPECT_EQ(noRank.rank, -1);
  EXPECT_DOUBLE_EQ(noRank.score, 12.5);
  EXPECT_EQ(noRank.count, -1);
  const auto none = GameHelpers::parseRegistRankingMyRank(nullptr);
  EXPECT_EQ(none.rank, -1);
}

// Runs the achievement reports against a recording Java side with the example settings loaded. The
// tests compare the ids passed to the unlock method, in call order.
class GameHelpersAchievementTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no report is made without
    // settings.
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
  }
  void TearDown() override {
    Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/no-such-settings.json");
    BridgeTest::TearDown();
  }
  std::vector<std::string> unlocked() {
    std::vector<std::string> ids;
    for (const auto& call : side->callsTo(JavaMethods::unlockAchievementItem)) {
      // Both at() and std::get throw on a missing or non-text argument, so a wrongly built call
      // fails the test instead of giving a wrong id.
      ids.push_back(std::get<std::string>(call.args.at(0)));
    }
    return ids;
  }
};

TEST_F(GameHelpersAchievementTest, TotalClearsUnlockEveryThresholdReached) {
  GameHelpers::reportAchivementItemTotalClearCount(0);
  EXPECT_TRUE(unlocked().empty());
  GameHelpers::reportAchivementItemTotalClearCount(111);
  EXPECT_EQ(unlocked(), (std::vector<std::string>{"CgkIloopClr1000000", "CgkIloopClr1110000"}));
  // The two calls made for 111 have to go first; otherwise the size below would be 8 instead of 6.
  java().clearCalls();
  GameHelpers::reportAchivementItemTotalClearCount(5000);
  EXPECT_EQ(unlocked().size(), 6u);
}

TEST_F(GameHelpersAchievementTest, AllDealsOfAKindUnlockItsAchievement) {
  // Kind 7 unlocks nothing at 500, nor does kind 5 at 999. Kind 6 at exactly 1000 and kind 5 at
  // 1200 do, so the count may overshoot.
  GameHelpers::reportAchivementItemTotalClearDeals(7, 500);
  GameHelpers::reportAchivementItemTotalClearDeals(5, 999);
  EXPECT_TRUE(unlocked().empty());
  GameHelpers::reportAchivementItemTotalClearDeals(5, 1200);
  GameHelpers::reportAchivementItemTotalClearDeals(6, 1000);
  EXPECT_EQ(unlocked(), (std::vector<std::string>{"CgkIloopAllK500000", "CgkIloopAllK600000"}));
}

TEST(GameConstTest, ReviewIsOfferedAtTheListedClearCountsOnly) {
  // The whole list is compared, so adding, dropping or reordering a count fails here.
  EXPECT_EQ(GameCommon::GameConst::REVIEW_CLEAR_COUNTS, (std::vector<int>{6, 26, 76}));
  EXPECT_TRUE(GameCommon::GameConst::REVIEW_STAGES.empty());
  EXPECT_EQ(GameCommon::GameConst::getPieceInfo(3), std::make_pair(std::string(), std::string()));
}

}  // namespace
