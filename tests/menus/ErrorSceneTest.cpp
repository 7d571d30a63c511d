// The error popup: queued, it closes through the queue on OK or the back key; laid on the scene with
// a completion, it leaves the scene first and never touches the queue.
#include "Classes/menus/ErrorScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/foundation/LoadingScene.h"
#include "foundation/PopupTestSupport.h"

namespace {

using foundation_test::PopupTest;

// Puts the error popup through OK and the back key with the same checks, by looping over kWaysOut.
// A queued popup is closed by MyHelpers and needs time to slide out, while one laid directly on
// the scene leaves and runs its completion within the call itself. The last test queues the popup
// over a loading overlay and follows who holds the pause. The recorded sounds are reset on each
// pass, because both passes share one fixture.
struct WayOut {
  const char* what;
  std::function<void(ErrorScene*)> act;
};

const WayOut kWaysOut[] = {
    {"OK", [](ErrorScene* p) { p->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside); }},
    {"back key", [](ErrorScene*) { MyHelpers::deliverBackKey(); }},
};

using ErrorSceneTest = PopupTest;

TEST_F(ErrorSceneTest, AQueuedPopupClosesThroughTheQueue) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.what);
    engine::Audio::reset();
    // The reference keeps the popup alive after the queue and the scene let go of it, so its
    // parent can still be asked for below.
    engine::Ref<ErrorScene> popup(ErrorScene::createLayer());
    ASSERT_TRUE(popup);
    MyHelpers::addPopupLayer(scene, popup.get());
    popup->onLoad();
    advance(0.25f);
    EXPECT_EQ(MyHelpers::frontPopup(), popup.get());
    EXPECT_TRUE(screen->isPaused());
    way.act(popup.get());
    advance(0.25f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_1", "se_bpop_2"}));
    EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(screen->backKeys, 0);
  }
}

// The registration path: the overlay is up, the request failed, the popup goes on top of it with a
// completion that takes the overlay away.
TEST_F(ErrorSceneTest, APopupWithACompletionLeavesTheSceneBeforeItRuns) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.what);
    engine::Audio::reset();
    engine::Ref<LoadingScene> overlay(LoadingScene::createLayer());
    overlay->startAnimation(scene);
    engine::Ref<ErrorScene> popup(ErrorScene::createLayer());
    int runs = 0;
    bool offTheScene = false;
    // The completion is stored in the popup itself, so it captures a plain pointer; a counted
    // reference would make the popup keep itself alive.
    popup->completion = [&, p = popup.get()] {
      ++runs;
      offTheScene = p->getParent() == nullptr;
      overlay->stopAnimation();
    };
    scene->addChild(popup.get());
    popup->onLoad();
    step();
    EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed()) << "never queued";
    way.act(popup.get());
    // No time is stepped after the way out, so this also checks that the completion runs at once.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(offTheScene);
    EXPECT_EQ(LoadingScene::findInstance(scene), nullptr);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_1", "se_bpop_2"}));
    EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
    advance(0.25f);
    EXPECT_FALSE(screen->isPaused());
    MyHelpers::deliverBackKey();
    EXPECT_EQ(runs, 1) << "the next press goes to the screen";
    EXPECT_EQ(screen->backKeys, 1);
    // The press above was counted by the screen; the count is cleared so the second way out starts
    // from zero.
    screen->backKeys = 0;
  }
}

TEST_F(ErrorSceneTest, TheLoadingOverlayBeneathTakesItsPauseBackAfterOK) {
  LoadingScene* overlay = LoadingScene::createLayer();
  overlay->startAnimation(scene);
  step();
  ErrorScene* popup = ErrorScene::createLayer();
  MyHelpers::addPopupLayer(nullptr, popup);
  popup->onLoad();
  advance(0.25f);
  EXPECT_TRUE(overlay->isPaused()) << "under the popup";
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.25f);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  // The popup is already gone here; the overlay gets another 0.25 s to pause the screen again.
  advance(0.25f);
  EXPECT_TRUE(screen->isPaused()) << "the overlay pauses the screen again";
  EXPECT_FALSE(overlay->isPaused());
}

}  // namespace
