// The screen base: the double-tap guard on the monotonic clock, the back key without a popup, the
// backup that the help page asked for, and which adverts go when a screen leaves or the app sleeps.
#include <gtest/gtest.h>

#include "Classes/foundation/MyBasePopup.h"
#include "JavaSideTestSupport.h"
#include "PopupTestSupport.h"
#include "engine/core/Clock.h"

namespace {

using foundation_test::PopupTest;

class MyBaseSceneTest : public PopupTest {};

// The gap is measured from the last accepted tap, not from the last tap. In the second case 0.4 is
// ignored, yet 0.6 passes because it lies 0.6 after 0.0, though only 0.2 after the ignored one. In
// the third case a gap of exactly 0.5 is accepted.
TEST_F(MyBaseSceneTest, TheClickGuardIgnoresTapsWithinHalfASecondOfTheLastAccepted) {
  struct Case {
    std::vector<double> taps;
    std::vector<bool> ignored;
  };
  const std::vector<Case> cases = {
      {{0.0, 0.3}, {false, true}},
      {{0.0, 0.4, 0.6}, {false, true, false}},
      {{0.0, 0.5, 0.9, 1.0}, {false, false, true, false}},
  };
  for (const Case& c : cases) {
    // The clock is not set back between cases, so the second case begins 0.3 seconds after the
    // first one's accepted tap. Its first tap still passes because the guard's state belongs to
    // the layer.
    auto* layer = engine::createAutoreleased<MyBaseScene>();
    double now = 0;
    for (size_t i = 0; i < c.taps.size(); ++i) {
      engine::Clock::advance(c.taps[i] - now);
      now = c.taps[i];
      EXPECT_EQ(layer->ignoreClick(), c.ignored[i]) << "tap at " << c.taps[i];
    }
  }
}

TEST_F(MyBaseSceneTest, SettingTheWallClockBackDoesNotBlockClicks) {
  auto* layer = engine::createAutoreleased<MyBaseScene>();
  EXPECT_FALSE(layer->ignoreClick());
  // The wall clock goes back an hour while the monotonic clock moves on by 0.6. A guard on wall
  // time would see a negative gap and refuse the tap.
  engine::Clock::setManualWall(engine::Clock::now() - 3600);
  engine::Clock::advance(0.6);
  EXPECT_FALSE(layer->ignoreClick());
}

TEST_F(MyBaseSceneTest, TheBackKeyWithoutPopupPlaysOkAndGoesBackOneScene) {
  auto* base = engine::createAutoreleased<MyBaseScene>();
  // A second scene on top of the fixture's gives the back key somewhere to return to.
  engine::Scene* top = engine::Scene::create();
  top->addChild(base);
  engine::Runtime::instance().pushScene(top);
  step();
  ASSERT_EQ(engine::Runtime::instance().runningScene(), top);
  // Forgets sounds from the setup, so the list below holds only what the key caused.
  engine::Audio::reset();
  engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
  step();
  step();
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_2"});
  EXPECT_EQ(engine::Runtime::instance().runningScene(), scene);
}

TEST_F(MyBaseSceneTest, APopupLayerWithAnEmptyQueueIgnoresTheBackKey) {
  auto* popup = engine::createAutoreleased<MyBasePopup>();
  engine::Audio::reset();
  popup->onBackKey();
  step();
  EXPECT_TRUE(effectsPlayed().empty());
  // No request may be left waiting either, since a scene change could otherwise still follow in a
  // later frame.
  EXPECT_EQ(engine::Runtime::instance().pendingSceneRequests(), 0u);
}

TEST_F(MyBaseSceneTest, ABackupRequestStartsItsFlowOnTheNextEntryOnce) {
  bool requested = true;
  int flows = 0;
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  // exchange hands out the request once and clears it in the same step, so the second entry finds
  // nothing. Both hooks refer to locals of this test and must not be called after it ends.
  outer.takeBackupRequest = [&requested] { return std::exchange(requested, false); };
  outer.startBackupFlow = [&flows] { ++flows; };
  // The entry of a popup layer is enough to take the request. The screen added further down then
  // starts no second flow.
  scene->addChild(engine::createAutoreleased<MyBasePopup>());
  EXPECT_EQ(flows, 0) << "the flow starts in the next frame";
  step();
  step();
  EXPECT_EQ(flows, 1);
  scene->addChild(engine::createAutoreleased<MyBaseScene>());
  step();
  step();
  EXPECT_EQ(flows, 1);
}

TEST_F(MyBaseSceneTest, ComingBackToTheForegroundCreatesTheAdvertsAfterAFifthOfASecond) {
  screen->onAppEnterForeground();
  step();
  EXPECT_EQ(screen->adsCreated, 1) << "one at entry only";
  // 0.375 seconds is safely past the delay of 0.2.
  advance(0.375f);
  EXPECT_EQ(screen->adsCreated, 2);
}

/// The shared advert handles set to known values, with a Java side that records every removal.
class AdvertHooksTest : public PopupTest {
 protected:
  // The handles are distinct and not zero, so a recorded removal tells which advert went and in
  // what order.
  void SetUp() override {
    PopupTest::SetUp();
    side = std::make_unique<bridge_test::JavaSide>();
    MyBaseScene::sAdhandle = 5;
    MyBaseScene::sIconAd = 6;
    MyBaseScene::sIconAdWall = 7;
  }
  // The handles are static and outlive the test. They are zeroed first, so a screen that leaves
  // during the base teardown has no advert to remove.
  void TearDown() override {
    MyBaseScene::sAdhandle = MyBaseScene::sIconAd = MyBaseScene::sIconAdWall = 0;
    side.reset();
    PopupTest::TearDown();
  }
  /// The handles passed to the Java side's removeAd, in order.
  std::vector<int32_t> removed() const {
    std::vector<int32_t> handles;
    for (const auto& c : side->callsTo(JavaMethods::removeAd))
      handles.push_back(std::get<int32_t>(c.args.at(0)));
    return handles;
  }
  std::vector<AdHandle> handles() const {
    return {MyBaseScene::sAdhandle, MyBaseScene::sIconAd, MyBaseScene::sIconAdWall};
  }
  std::unique_ptr<bridge_test::JavaSide> side;
};

TEST_F(AdvertHooksTest, LeavingAScreenRemovesTheIconsAndKeepsTheBanner) {
  engine::Scene* next = engine::Scene::create();
  next->addChild(engine::createAutoreleased<MyBaseScene>());
  MyHelpers::replaceScene(next);
  step();
  EXPECT_EQ(removed(), (std::vector<int32_t>{6, 7}));
  // Removed handles are set to zero, while the banner's 5 stays for the next screen to use.
  EXPECT_EQ(handles(), (std::vector<AdHandle>{5, 0, 0}));
}

TEST_F(AdvertHooksTest, GoingToTheBackgroundRemovesEveryAdvertOnce) {
  screen->onAppEnterBackground();
  EXPECT_EQ(removed(), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(handles(), (std::vector<AdHandle>{0, 0, 0}));
  // Clears only the recorded calls. The handles are already zero, so the second call must add
  // nothing.
  side->java.clearCalls();
  screen->onAppEnterBackground();
  EXPECT_TRUE(removed().empty()) << "a cleared handle is not removed again";
}

// Both ways are tried on one popup, first sleeping and then leaving. The extra quarter second lets
// a removal that takes several frames finish before the checks.
TEST_F(AdvertHooksTest, APopupLeavingOrSleepingNeverTakesTheScreensAdverts) {
  auto* popup = engine::createAutoreleased<MyBasePopup>();
  MyHelpers::addPopupLayer(scene, popup);
  step();
  popup->onAppEnterBackground();
  MyHelpers::removePopupLayer(popup);
  advance(0.25f);
  EXPECT_TRUE(removed().empty());
  EXPECT_EQ(handles(), (std::vector<AdHandle>{5, 6, 7}));
}

TEST_F(AdvertHooksTest, AScreenThatLeavesBeforeTheForegroundDelayCreatesNothing) {
  // Keeps the screen alive after removeFromParent, because adsCreated is read from it at the end.
  engine::Ref<foundation_test::ProbeScreen> keep(screen);
  screen->onAppEnterForeground();
  screen->removeFromParent();
  advance(0.5f);
  EXPECT_EQ(screen->adsCreated, 1) << "only the one at entry";
}

}  // namespace
