// The splash: built from its packaged layout, it hands over to the top screen once, half a second on.
#include "Classes/app/SplashScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AppShellTestSupport.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/screens/AppliTopScene.h"
#include "engine/core/Runtime.h"

namespace {

using app_test::AppShellTest;

class SplashSceneTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    // The top screen goes on into a first game, which deals from the packaged deal database.
    std::filesystem::create_directories(folder.file("writable"));
#ifdef PACKAGED_DEAL_DB
    engine::Files::instance().setSearchPaths(
        {"Published", "Published-and", std::filesystem::path(PACKAGED_DEAL_DB).parent_path().string()});
#endif
    DatabaseManager::getInstance()->setup();
  }
  static engine::Node* topLayer() {
    engine::Scene* scene = engine::Runtime::instance().runningScene();
    return scene == nullptr || scene->getChildrenCount() == 0 ? nullptr : scene->getChildren().back();
  }
};

TEST_F(SplashSceneTest, HandsOverToTheTopScreenHalfASecondLater) {
  foundation_test::LogCapture log;
  engine::Scene* splash = SplashScene::createScene();
  ASSERT_NE(splash, nullptr);
  engine::Runtime& director = engine::Runtime::instance();
  director.runWithScene(splash);
  // 0.475 s of frames: still the splash.
  director.stepFrames(19, bridge_test::kFrame);
  EXPECT_NE(dynamic_cast<SplashScene*>(topLayer()), nullptr);
  // The timer fires at 0.5 s; the new scene takes over at the next frame's scene change.
  director.stepFrames(2, bridge_test::kFrame);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(topLayer()), nullptr);
  // The top screen goes on at once (here into the first-run flow); once that has settled, no later
  // timer of the splash replaces the scene again.
  director.stepFrames(10, bridge_test::kFrame);
  engine::Scene* settled = director.runningScene();
  director.stepFrames(40, bridge_test::kFrame);
  EXPECT_EQ(director.runningScene(), settled) << "the splash hands over only once";
  for (const auto& line : log.lines()) EXPECT_NE(line.priority, engine::LogPriority::Error) << line.text;
}

TEST_F(SplashSceneTest, ThePackagedLayoutIsUnderTheSplashLayer) {
  engine::Scene* splash = SplashScene::createScene();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->getChildrenCount(), 2u);  // the layout's tree, then the splash layer
  EXPECT_EQ(dynamic_cast<SplashScene*>(splash->getChildren()[0]), nullptr);
  EXPECT_NE(dynamic_cast<SplashScene*>(splash->getChildren()[1]), nullptr);
}

TEST_F(SplashSceneTest, AMissingLayoutIsLoggedAndTheHandOverStillHappens) {
  engine::Files::instance().setAssetRoot(folder.path());  // no packaged files here
  foundation_test::LogCapture log;
  engine::Scene* splash = SplashScene::createScene();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(log.contains("Splash.ccbi"));
  engine::Runtime& director = engine::Runtime::instance();
  director.runWithScene(splash);
  // The frame after the hand-over: the top screen, before its launch step moves on.
  director.stepFrames(21, bridge_test::kFrame);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(topLayer()), nullptr);
}

}  // namespace
