// The play screen's result hand-over: the loading overlay at once, then the result step 0.5 s later
// without a full-screen advert, 0.3 s after the advert closes with one, or 10 s later when it never
// opened, and never twice; the advert settings' count of results between two adverts; the card
// games' move actions with one completion per group.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/player/GameUser.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace cardtest {
namespace {

constexpr const char* kPassKey = "ad.interstitial.pass";

class PlaySceneResultTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    MyUserDefault::getInstance()->setIntegerForKey(kPassKey, 0);
  }
  void TearDown() override {
    GameUser::getInstance()->interstitialPercentage = 0;
    MyUserDefault::getInstance()->setIntegerForKey(kPassKey, 0);
    CardGameTest::TearDown();
  }
  static double now() { return engine::Clock::monotonic(); }
};

TEST_F(PlaySceneResultTest, TheResultStepRunsOnceAfterTheAdvertRule) {
  struct Row {
    const char* name;
    float percentage;  // 100: every result gets an advert
    double opensAt;    // seconds after the hand-over; below 0: never
    double closesAt;
    double resultAt;
  };
  const Row rows[] = {
      {"no advert due", 0, -1, -1, 0.5},
      {"opened at 3 s and closed at 8 s", 100, 3, 8, 8.3},
      {"never opened", 100, -1, -1, 10},
      {"opened after the fallback", 100, 12, 13, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlayScene* scene = openScreen();
    GameUser::getInstance()->interstitialPercentage = row.percentage;
    int results = 0;
    double ranAt = -1;
    const double start = now();
    scene->preResult([&] {
      ++results;
      ranAt = now() - start;
    });
    EXPECT_NE(LoadingScene::findInstance(scene->getParent()), nullptr);
    for (double t = 0; t < 15; t += 0.025) {
      run(0.025);
      const double at = now() - start;
      if (row.opensAt >= 0 && at >= row.opensAt && !scene->mInterstitialShown) scene->onInterstitialPresent();
      if (row.closesAt >= 0 && at >= row.closesAt && at < row.closesAt + 0.02) scene->onInterstitialDismiss();
    }
    EXPECT_EQ(results, 1);
    EXPECT_NEAR(ranAt, row.resultAt, 0.03);
    EXPECT_FALSE(scene->mResultCallback);
  }
}

TEST(GameUserAdverts, OneResultInEveryHundredOverThePercentageGetsAnAdvert) {
  struct Row {
    float percentage;
    int results;
    std::vector<int> advertAt;  // 1-based results that get one
  };
  const Row rows[] = {
      {25, 9, {4, 8}},    {40, 4, {2, 4}}, {30, 6, {3, 6}}, {150, 3, {1, 2, 3}},
      {0.5f, 200, {200}}, {0, 10, {}},     {-5, 10, {}},    {1e-30f, 10, {}},
  };
  GameUser* user = GameUser::getInstance();
  MyUserDefault* store = MyUserDefault::getInstance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.percentage);
    store->setIntegerForKey(kPassKey, 0);
    user->interstitialPercentage = row.percentage;
    std::vector<int> got;
    for (int i = 1; i <= row.results; ++i) {
      if (user->checkInterstitialAd()) got.push_back(i);
    }
    EXPECT_EQ(got, row.advertAt);
  }
  // The count runs 1, 2, 3, back to 0 at the advert; no share leaves it as it was.
  store->setIntegerForKey(kPassKey, 0);
  user->interstitialPercentage = 25;
  std::vector<int> counts;
  for (int i = 0; i < 5; ++i) {
    user->checkInterstitialAd();
    counts.push_back(store->getIntegerForKey(kPassKey));
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 0, 1}));
  user->interstitialPercentage = 0;
  user->checkInterstitialAd();
  EXPECT_EQ(store->getIntegerForKey(kPassKey), 1);
  store->setIntegerForKey(kPassKey, 0);
}

TEST_F(PlaySceneResultTest, AGroupMoveCallsBackOnceAfterItsLongestMove) {
  PlayScene* scene = openScreen();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(engine::Node::create());
    scene->addChild(nodes.back());
  }
  int done = 0;
  scene->runActionMoveAnimeWithImtesPointsDurations(
      nodes, {{10, 0}, {20, 0}, {30, 0}}, {0.1f, 0.3f, 0.2f}, [&done] { ++done; }, 1);
  run(0.275);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(nodes[0]->getPosition(), engine::Vec2(10, 0));
  run(0.05);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(nodes[1]->getPosition(), engine::Vec2(20, 0));
  run(1);
  EXPECT_EQ(done, 1);
  // No node: at once.
  scene->runActionMoveAnimeWithImtesPointsDurations(
      {}, {}, {}, [&done] { ++done; }, 1);
  EXPECT_EQ(done, 2);
}

TEST_F(PlaySceneResultTest, TheEasedMoveEndsWithAHopOfAFifteenthOfTheDistance) {
  PlayScene* scene = openScreen();
  engine::Node* node = engine::Node::create();
  scene->addChild(node);
  node->setPosition(0, 0);
  const engine::Vec2 target(0, 100);
  scene->runActionMoveAnimeWithImtesPointsDurations({node}, {target}, {0.5f}, nullptr, 4);
  run(0.3);
  EXPECT_NEAR(node->getPosition().y, 100, 0.5);
  run(0.1);  // the middle of the hop
  EXPECT_NEAR(node->getPosition().y, 115, 1.0);
  run(0.125);
  EXPECT_EQ(node->getPosition(), target);
}

}  // namespace
}  // namespace cardtest
