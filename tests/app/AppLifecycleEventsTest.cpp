// The Java side's events reach the application object through the bridge: the music stop, and the
// full-screen advert opening and closing, each on the game thread in the next frame.
#include "Classes/app/AppLifecycle.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "AppShellTestSupport.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "jni/JavaExports.h"

namespace {

using app_test::AppShellTest;
using app_test::CountingScreen;

class AppLifecycleEventsTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    // The bridge's state was cleared after the fixture's application object connected its events.
    AppLifecycle::connectPlatformEvents();
  }

  AppLifecycle app;
};

TEST_F(AppLifecycleEventsTest, TheJavaSideStopsTheMusicInTheNextFrame) {
  Sound::getInstance()->playBGM("bgm_common");
  ASSERT_TRUE(Sound::getInstance()->isBGMPlaying());
  fromJavaThread([](JNIEnv* env) { Java_jp_co_tarvello_util_AdServiceHelpers_stopBGM(env, nullptr); });
  EXPECT_TRUE(Sound::getInstance()->isBGMPlaying());  // handed over, not run on the Java thread
  step();
  EXPECT_FALSE(Sound::getInstance()->isBGMPlaying());
}

TEST_F(AppLifecycleEventsTest, AMusicStopWhileMusicIsSwitchedOffLeavesTheEngineAlone) {
  Sound::getInstance()->playBGM("bgm_common");
  options->bgmEnabled = false;
  fromJavaThread([](JNIEnv* env) { Java_jp_co_tarvello_util_AdServiceHelpers_stopBGM(env, nullptr); });
  step();
  EXPECT_EQ(audioCalls("stopMusic"), 1u);  // only the one that started the track
}

TEST_F(AppLifecycleEventsTest, AFullScreenAdvertPausesTheScreenUntilItCloses) {
  CountingScreen* screen = CountingScreen::create();
  runScene({screen});
  engine::Runtime& director = engine::Runtime::instance();

  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(env, nullptr); });
  EXPECT_FALSE(director.isPaused());
  step();
  EXPECT_TRUE(director.isPaused());
  EXPECT_EQ(screen->presents, 1);
  EXPECT_EQ(audioCalls("stopMusic"), 1u);  // no play screen: the pause step stops the music

  // The close arrives while the director is paused: the hand-over still runs.
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(env, nullptr); });
  step();
  EXPECT_FALSE(director.isPaused());
  EXPECT_EQ(screen->dismisses, 1);
  EXPECT_EQ(audioCalls("playMusic"), 1u);
  EXPECT_FALSE(app.isInBackground());
}

TEST_F(AppLifecycleEventsTest, OverThePlayScreenTheAdvertPausesTheGameAndLeavesItsMusic) {
  PlayScene* play = PlayScene::create();
  ASSERT_NE(play, nullptr);
  runScene({play});
  Sound::getInstance()->playBGM("bgm_02");
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(env, nullptr); });
  step();
  EXPECT_TRUE(engine::Runtime::instance().isPaused());
  EXPECT_TRUE(Sound::getInstance()->isBGMPlaying());
  fromJavaThread(
      [](JNIEnv* env) { Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(env, nullptr); });
  step();
  EXPECT_FALSE(engine::Runtime::instance().isPaused());
  EXPECT_EQ(screenNames(), std::vector<std::string>{"Game"});
  EXPECT_EQ(audioCalls("playMusic"), 1u) << "the play screen keeps its own track";
}

TEST_F(AppLifecycleEventsTest, TheApplicationObjectConnectsTheEventsWhenMade) {
  MyOSService::resetState();
  CountingScreen* screen = CountingScreen::create();
  runScene({screen});
  AppLifecycle made;
  Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(java().env(), nullptr);
  step();
  EXPECT_EQ(screen->presents, 1);
  EXPECT_TRUE(engine::Runtime::instance().isPaused());
}

}  // namespace
