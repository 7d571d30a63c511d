// The play clock on the play screen: it ticks once a second, stands still while the pause screen, a
// popup, the advert wall, another screen or the background covers the game, and goes on afterwards
// with the covered span left out. A popup closed over the pause screen leaves the game paused.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/foundation/MyBasePopup.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PauseScene.h"
#include "engine/core/Runtime.h"
#include "screens/PlayScreenFixture.h"

namespace cardtest {
namespace {

// The scene is asked by this name whether its repeating clock tick is scheduled, so it must match
// the name used at scheduling exactly.
constexpr const char* kTimerKey = "PlayScene::onRepeatTimer";

class PlaySceneTimerTest : public PlayScreenTest {
 protected:
  // The cast goes by the real type of the node, so a popup lying on top gives false, and so does a
  // null node.
  static bool isPauseLayer(engine::Node* node) { return dynamic_cast<PauseScene*>(node) != nullptr; }
};

TEST_F(PlaySceneTimerTest, TheClockTicksOnceASecond) {
  TestTableGame* game = playing();
  int changes = 0;
  double shown = game->playTime;
  // 200 steps of 0.025 s make five seconds, and a step is much shorter than a tick, so two ticks
  // cannot merge into one change.
  for (int frame = 0; frame < 200; ++frame) {  // five seconds
    run(0.025);
    if (game->playTime == shown) continue;
    ++changes;
    // From a shown time of zero the expected value is the play time itself, so a first tick of
    // whatever size passes; later ones must add one second within 0.03.
    EXPECT_NEAR(game->playTime - shown, shown == 0 ? game->playTime : 1.0, 0.03);
    shown = game->playTime;
  }
  EXPECT_EQ(changes, 5);
}

TEST_F(PlaySceneTimerTest, WhateverCoversTheGameThePausedSpanStaysOutOfThePlayTime) {
  // Both pointers live outside the rows because the cover step creates the object and a later step
  // may need it; the lambdas capture them by reference.
  MyBasePopup* popup = nullptr;
  engine::Scene* pushed = nullptr;
  struct Row {
    const char* name;
    std::function<void(PlayScene*)> cover;
    std::function<void(PlayScene*)> uncover;
    // Expected state of the board while covered; the background and a pushed screen leave the play
    // area's own visible flag on.
    bool boardHidden;
  };
  const Row rows[] = {
      {"the pause screen", [](PlayScene* s) { s->onClickPause(); }, [](PlayScene* s) { s->closePause(); },
       true},
      {"a popup of the queue",
       [&popup](PlayScene* s) {
         popup = engine::createAutoreleased<MyBasePopup>();
         MyHelpers::addPopupLayer(s, popup);
       },
       [&popup](PlayScene*) {
         MyHelpers::removePopupLayer(popup, nullptr);
         play_test::PlayTable::run(0.5);  // the slide out
       },
       true},
      {"the app in the background", [](PlayScene* s) { s->onPauseScene(); },
       [](PlayScene* s) { s->onResumeScene(); }, false},
      {"the advert wall", [](PlayScene* s) { s->onViewWallPresented(); },
       [](PlayScene* s) { s->onViewWallDismissed(); }, true},
      {"a screen pushed over the play screen",
       [&pushed](PlayScene*) {
         pushed = engine::Scene::create();
         engine::Runtime::instance().pushScene(pushed);
         play_test::PlayTable::run(0.05);
       },
       [](PlayScene*) {
         engine::Runtime::instance().popScene();
         play_test::PlayTable::run(0.05);
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestTableGame* game = playing();
    // The extra 0.05 s carries the run just past the fourth tick, so the play time stands near 4
    // and not near 3.
    run(4.05);
    const double atPause = game->playTime;
    ASSERT_NEAR(atPause, 4, 0.06);
    row.cover(scene());
    EXPECT_EQ(scene()->playArea->isVisible(), !row.boardHidden);
    run(30);
    // Compared exactly, since not even one tick may arrive during the thirty seconds.
    EXPECT_EQ(game->playTime, atPause);
    row.uncover(scene());
    EXPECT_TRUE(scene()->playArea->isVisible());
    EXPECT_EQ(logic->mPauseStartTime, 0);
    EXPECT_FALSE(scene()->mPaused);
    run(3.05);
    // The last tick came within the last second; the covered thirty seconds are not in it.
    EXPECT_GE(game->playTime, atPause + 2.0);
    // The popup row also runs 0.5 s while uncovering, so up to 3.55 s may count there; a leaked
    // pause would add about thirty.
    EXPECT_LE(game->playTime, atPause + 3.6);
    EXPECT_TRUE(scene()->isScheduled(kTimerKey));
  }
}

TEST_F(PlaySceneTimerTest, ThePauseButtonOpensThePauseScreenOnceAndNotAfterTheEnd) {
  playing();
  scene()->onClickPause();
  ASSERT_TRUE(isPauseLayer(scene()->getChildren().back()));
  // Counted with the pause layer in place, so a second layer from the next click would show as one
  // child more.
  const size_t children = scene()->getChildren().size();
  EXPECT_TRUE(scene()->mPaused);
  EXPECT_FALSE(scene()->isScheduled(kTimerKey));
  scene()->onClickPause();
  EXPECT_EQ(scene()->getChildren().size(), children);
  scene()->closePause();
  EXPECT_FALSE(isPauseLayer(scene()->getChildren().back()));
  // The pause is closed first, so the refusal of the next click comes from the finished game and
  // not from a pause still open.
  logic->mFinished = true;
  scene()->onClickPause();
  EXPECT_FALSE(scene()->mPaused);
  EXPECT_FALSE(isPauseLayer(scene()->getChildren().back()));
}

TEST_F(PlaySceneTimerTest, APopupClosedOverThePauseScreenLeavesTheGamePaused) {
  TestTableGame* game = playing();
  run(2.05);
  const double atPause = game->playTime;
  scene()->onClickPause();
  // Fetched before the popup is added, while the pause layer is still the last child.
  engine::Node* pause = scene()->getChildren().back();
  auto* popup = engine::createAutoreleased<MyBasePopup>();
  MyHelpers::addPopupLayer(scene(), popup);
  run(1);
  MyHelpers::removePopupLayer(popup, nullptr);
  // Gives the popup time to slide out, so the checks below see the state after its removal is
  // complete.
  run(0.5);
  EXPECT_TRUE(scene()->mPaused);
  EXPECT_NE(logic->mPauseStartTime, 0);
  EXPECT_FALSE(scene()->playArea->isVisible());
  // Only the pause screen runs; the board beneath it stands still.
  EXPECT_FALSE(pause->isPaused());
  EXPECT_TRUE(scene()->playArea->isPaused());
  run(10);
  EXPECT_EQ(game->playTime, atPause);
  scene()->closePause();
  run(1.05);
  EXPECT_NEAR(game->playTime, atPause + 1, 1.06);
  // The cover lasted 1 + 0.5 + 10 = 11.5 s, so a clock that counted even the popup's part and the
  // wait would land far above this limit.
  EXPECT_LT(game->playTime, atPause + 2.1);
}

TEST_F(PlaySceneTimerTest, BackFromTheBackgroundThePauseScreenStaysAndTheGameWasSaved) {
  TestTableGame* game = playing();
  run(2.05);
  const double atPause = game->playTime;
  scene()->onClickPause();
  // What the app does on its way out and back.
  scene()->onPauseScene();
  // Saving must succeed although the clock is held, because the game still counts as being played
  // under the pause screen.
  EXPECT_TRUE(scene()->saveGame());
  // The return to the foreground reports false while the pause holds, and the checks after it show
  // that it neither removes the pause layer nor restarts the tick.
  EXPECT_FALSE(scene()->didActive());
  run(5);
  EXPECT_TRUE(scene()->mPaused);
  EXPECT_TRUE(isPauseLayer(scene()->getChildren().back()));
  EXPECT_FALSE(scene()->isScheduled(kTimerKey));
  EXPECT_EQ(game->playTime, atPause);
}

}  // namespace
}  // namespace cardtest
