// The top-toast queue and the plain toast: one message toast at a time, the slide timings, the
// banner offset of later toasts, the icon rule, and scene changes.
#include <gtest/gtest.h>

#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Toast.h"
#include "Classes/foundation/ToastMessage.h"
#include "PopupTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

using foundation_test::PopupTest;

// Queues toasts on the fixture's screen and hands back the node behind the newest entry, so a test
// can follow each toast through its slide, its hold and its removal.
class ToastQueueTest : public PopupTest {
 protected:
  // A held reference: the queue releases a toast once it has left, and the tests still look at it.
  engine::Ref<ToastMessage> queue(const std::string& title, float seconds, bool bannerOffset = false) {
    // The empty text means no icon, and the last argument leaves the back key unblocked.
    MyHelpers::toastTop(screen, title, "detail", "", seconds, bannerOffset, false);
    return lastQueued();
  }
  static engine::Ref<ToastMessage> lastQueued() {
    // New toasts join at the end, so the last entry is the one just queued. An entry that is not a
    // ToastMessage gives null here.
    return dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  }
};

TEST_F(ToastQueueTest, ThreeToastsShowOneAfterTheOtherLaterOnesLower) {
  bool banner = false;
  // The hook reads the local variable at the moment it is asked, so setting banner later in the
  // test affects the toasts that start after that.
  MyHelpers::neighbours().bannerUse = [&banner] { return banner; };
  engine::Ref<ToastMessage> a = queue("one", 1.0f);
  engine::Ref<ToastMessage> b = queue("two", 1.0f);
  engine::Ref<ToastMessage> c = queue("three", 1.0f);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_FLOAT_EQ(a->frame->getPositionY(), 568) << "from the top edge, no banner offset asked";
  // The slide distance is the height of the toast itself, so it is measured and not written as a
  // number.
  const float height = a->frame->getBoundingBox().size.height;
  advance(0.5f);
  EXPECT_FLOAT_EQ(a->frame->getPositionY(), 568 - height) << "0.3 s in, then held";
  // Each toast takes 0.3 s in + 1.0 s held + 0.3 s out; the next one starts when it ends.
  auto runUntilGone = [](engine::Node* toast) {
    // The limit of about 40 frames ends the loop for a toast that never leaves; the count then
    // fails the check or the next toast is found still hidden.
    int frames = 0;
    while (toast->getParent() != nullptr && frames++ < 40) step();
    return frames;
  };
  // Half a second of the first toast's 1.6 s has already passed, so an upper limit catches one
  // that stays too long. The second is followed from its start, and there a lower limit catches
  // one that leaves too early.
  EXPECT_LE(runUntilGone(a), 10);
  EXPECT_TRUE(b->isVisible());
  // The second toast did not ask for the banner offset and no banner is in use, yet it starts 20
  // points lower because it is not the first.
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20);
  // Has to be set while the second toast is still on screen, since the third one picks its height
  // when it starts.
  banner = true;
  EXPECT_GE(runUntilGone(b), 12);
  EXPECT_TRUE(c->isVisible());
  EXPECT_FLOAT_EQ(c->frame->getPositionY(), 568 - 70) << "70 points lower while banners are used";
  runUntilGone(c);
  EXPECT_TRUE(MyHelpers::sToasts.empty());
}

TEST_F(ToastQueueTest, AnIconTallerThanSeventyPercentOfTheFrameIsScaledToExactlySeventy) {
  writePng("Published/tall.png", 20, 200);
  writePng("Published/small.png", 20, 10);
  // All three toasts are queued without stepping a frame, so the last two are still waiting; the
  // icon, title and detail are already set when a toast is queued.
  MyHelpers::toastTop(screen, "t", "d", "tall.png", 1.0f, false, false);
  auto* tall = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  // The file is 200 high, so this size comes from scaling and follows the frame's own height.
  EXPECT_FLOAT_EQ(tall->image->getBoundingBox().size.height,
                  0.7f * tall->frame->getBoundingBox().size.height);
  MyHelpers::toastTop(screen, "t", "d", "small.png", 1.0f, false, false);
  auto* small = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  // A small icon keeps its 10 points: the rule shrinks tall icons and does not enlarge small ones.
  EXPECT_FLOAT_EQ(small->image->getBoundingBox().size.height, 10);
  MyHelpers::toastTop(screen, "t", "d", "", 1.0f, false, false);
  auto* none = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  EXPECT_FALSE(none->image->isVisible());
  EXPECT_EQ(none->titleLabel->getText(), "t");
  EXPECT_EQ(none->detailLabel->getText(), "d");
}

TEST_F(ToastQueueTest, CancelWhileOnScreenLetsItFinishAndRestartsTheNewFront) {
  engine::Ref<ToastMessage> a = queue("one", 1.0f);
  advance(0.5f);
  // Takes the entry out of the queue but leaves the node on the screen, so the next toast finds an
  // empty queue and two toasts are visible for a while.
  MyHelpers::cancelToastTop();
  engine::Ref<ToastMessage> b = queue("two", 1.0f);
  EXPECT_TRUE(b->isVisible()) << "shows at once";
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568);
  const float height = b->frame->getBoundingBox().size.height;
  // The cancelled toast still runs to its end: 0.3 s in, 1.0 s held, 0.3 s out.
  advance(1.0f);
  // The first toast is now 1.5 s into its 1.6 s, so it must still be there; the few steps below
  // see it out.
  EXPECT_NE(a->getParent(), nullptr);
  int frames = 0;
  while (a->getParent() != nullptr && frames++ < 4) step();
  ASSERT_EQ(a->getParent(), nullptr);
  // The end of a toast starts whatever is at the front of the queue, even if that one is already
  // running. The second toast had been sliding since 0.5 s and begins again here.
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20)
      << "started again from the top edge with the banner offset";
  // Restarting stops the first run's slide: b's first run would have ended 0.5 s later, it now holds.
  advance(0.875f);
  EXPECT_NE(b->getParent(), nullptr);
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20 - height);
  // Together with the 0.875 s before, this passes the 1.6 s of the second run, so the toast has
  // left and the queue is empty.
  advance(1.0f);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_TRUE(MyHelpers::sToasts.empty());
}

TEST_F(ToastQueueTest, ASceneChangeDropsTheOldScenesToasts) {
  queue("one", 1.0f);
  queue("two", 1.0f);
  MyHelpers::replaceScene(engine::Scene::create());
  // The queue is empty straight after the call, before any frame has brought the new scene on.
  EXPECT_TRUE(MyHelpers::sToasts.empty());
  // The frames let the new scene take over, so that runningScene below is the new one.
  step();
  step();
  MyHelpers::toastTop(engine::Runtime::instance().runningScene(), "new", "", "", 1.0f, false, false);
  EXPECT_TRUE(MyHelpers::sToasts.front().node->isVisible()) << "a new toast never waits behind old ones";
}

TEST_F(ToastQueueTest, OnlyAToastWithTheBackKeyBlockHoldsThePressAndOnlyWhileOnScreen) {
  // Answers how many of two presses, one by each road, reached the screen.
  auto pressBothRoads = [this] {
    // Starting from zero lets the answer stand for these two presses alone. The first goes through
    // the input router, the second straight to deliverBackKey.
    screen->backKeys = 0;
    engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
    step();
    MyHelpers::deliverBackKey();
    return screen->backKeys;
  };
  auto runUntilGone = [](engine::Node* toast) {
    for (int frames = 0; toast->getParent() != nullptr && frames < 40; ++frames) step();
    return toast->getParent() == nullptr;
  };
  engine::Ref<ToastMessage> plain(queue("plain", 1.0f));
  // The last argument turns on the back key block. This toast waits behind the plain one, so the
  // first presses happen while it is queued but hidden.
  MyHelpers::toastTop(screen, "blocking", "d", "", 1.0f, false, true);
  engine::Ref<ToastMessage> blocking(dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get()));
  step();
  ASSERT_TRUE(plain->isVisible());
  EXPECT_EQ(pressBothRoads(), 2) << "a plain toast takes no press; the blocking one waits hidden";
  ASSERT_TRUE(runUntilGone(plain));
  ASSERT_TRUE(blocking->isVisible());
  EXPECT_EQ(pressBothRoads(), 0) << "the blocking toast on screen swallows every press";
  ASSERT_TRUE(runUntilGone(blocking));
  EXPECT_EQ(pressBothRoads(), 2) << "gone, it holds nothing back";
}

TEST_F(ToastQueueTest, TheToastsOwnBackKeyRuleClosesThePopupOnlyWithoutTheBlock) {
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "blocking toast" : "plain toast");
    std::vector<int> answers;
    PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
    popup->callback = [&answers](int tag) { answers.push_back(tag); };
    MyHelpers::addPopupLayer(nullptr, popup);
    MyHelpers::toastTop(screen, "t", "d", "", 3.0f, false, block);
    auto* toast = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
    // Called directly, so this tests the toast's own rule apart from the way presses are handed
    // out.
    toast->onBackKey();
    advance(0.25f);
    // Without the block the popup answers -1 and closes; with it the popup gives no answer and
    // stays open.
    EXPECT_EQ(answers, block ? std::vector<int>{} : std::vector<int>{-1});
    EXPECT_EQ(MyHelpers::isPopuplayerDisplayed(), block);
    // With the block the popup is still open, so it is removed by hand before the next round.
    if (block) MyHelpers::removePopupLayer(popup, nullptr);
    advance(0.25f);
    // The toast would run for more than 3 s, so it is taken out of the queue and does not stand in
    // front of the next round's toast.
    MyHelpers::cancelToastTop();
  }
}

TEST_F(ToastQueueTest, AToastOfAPoppedSceneNoLongerHoldsTheQueue) {
  engine::Scene* covering = engine::Scene::create();
  auto* layer = engine::createAutoreleased<foundation_test::ProbeScreen>();
  covering->addChild(layer);
  engine::Runtime::instance().pushScene(covering);
  // The pushed scene needs a frame to become the running one before toasts are put on it.
  step();
  MyHelpers::toastTop(layer, "old", "", "", 2.0f, false, false);
  MyHelpers::toastTop(layer, "old too", "", "", 2.0f, false, false);
  advance(0.5f);
  // The scene is popped through the Runtime and not through MyHelpers, so no MyHelpers call
  // announces that its toasts are dead.
  engine::Runtime::instance().popScene();
  step();
  ASSERT_EQ(engine::Runtime::instance().runningScene(), scene);
  MyHelpers::toastTop(screen, "new", "", "", 1.0f, false, false);
  ASSERT_EQ(MyHelpers::sToasts.size(), 1u) << "the popped scene's entries are gone";
  engine::Ref<ToastMessage> fresh = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.front().node.get());
  EXPECT_TRUE(fresh->isVisible());
  // No offset of 20 points, so the new toast counts as the first and not as one that followed the
  // old pair.
  EXPECT_FLOAT_EQ(fresh->frame->getPositionY(), 568) << "shown at once, as the only toast";
  advance(2.0f);
  EXPECT_EQ(fresh->getParent(), nullptr);
  EXPECT_TRUE(MyHelpers::sToasts.empty());
}

TEST_F(ToastQueueTest, ACoveredScenesToastWaitsAndANewScenesToastIsStillLive) {
  MyHelpers::toastTop(screen, "under", "", "", 1.0f, false, false);
  engine::Scene* covering = engine::Scene::create();
  engine::Node* layer = engine::Node::create();
  covering->addChild(layer);
  engine::Runtime::instance().pushScene(covering);
  step();
  // The covered toast is kept (its scene comes back); the new one queues behind it.
  MyHelpers::toastTop(layer, "over", "", "", 1.0f, false, false);
  // One entry belongs to the covered scene and one to the covering scene; neither may be taken for
  // the leftover of a popped scene.
  EXPECT_EQ(MyHelpers::sToasts.size(), 2u);
  // A scene made but not started yet: its toasts wait for it, they are not dead.
  engine::Scene* next = engine::Scene::create();
  engine::Node* nextLayer = engine::Node::create();
  next->addChild(nextLayer);
  MyHelpers::toastTop(nextLayer, "next", "", "", 1.0f, false, false);
  MyHelpers::toastTop(nextLayer, "next too", "", "", 1.0f, false, false);
  // Neither toast of the unstarted scene is dropped when the other is queued. Being off screen is
  // therefore not enough to call a scene dead: it may be covered or not yet begun.
  EXPECT_EQ(MyHelpers::sToasts.size(), 4u);
}

TEST_F(ToastQueueTest, ASceneChangeStartsAToastAlreadyQueuedForTheNewScene) {
  queue("old", 2.0f);
  advance(0.5f);
  engine::Scene* next = engine::Scene::create();
  auto* nextScreen = engine::createAutoreleased<foundation_test::ProbeScreen>();
  next->addChild(nextScreen);
  MyHelpers::toastTop(nextScreen, "waiting", "", "", 1.0f, false, false);
  engine::Ref<ToastMessage> waiting = lastQueued();
  // It waits although its scene is a different one, because the queue is shared between scenes and
  // the old toast is at the front.
  EXPECT_FALSE(waiting->isVisible());
  MyHelpers::replaceScene(next);
  ASSERT_EQ(MyHelpers::sToasts.size(), 1u);
  // Shown by the scene change itself, before a frame is stepped: the old front is dropped, and
  // nothing else would start the one behind it.
  EXPECT_TRUE(waiting->isVisible());
  step();
  ASSERT_EQ(engine::Runtime::instance().runningScene(), next);
  // Longer than the 1.6 s that a toast held for one second takes in all.
  advance(2.0f);
  EXPECT_EQ(waiting->getParent(), nullptr) << "it ran its course in the new scene";
  EXPECT_TRUE(MyHelpers::sToasts.empty());
}

TEST_F(ToastQueueTest, PlainToastsOverlapAndLeaveAfterTheirOwnTime) {
  MyHelpers::toast(screen, "first", 0.5f);
  MyHelpers::toast(screen, "second", 1.0f);
  // Held: the toast of no time leaves and is released within two frames.
  engine::Ref<Toast> zero = Toast::createToast();
  zero->show(screen, "now", 0);
  size_t toasts = 0;
  // The screen can have other children, so the toasts are picked out by type; plain toasts do not
  // enter sToasts.
  for (engine::Node* child : screen->getChildren()) toasts += dynamic_cast<Toast*>(child) != nullptr;
  EXPECT_EQ(toasts, 3u);
  step();
  step();
  EXPECT_EQ(zero->getParent(), nullptr);
  // With the two steps before, the first toast's 0.5 s are over while the second still has part of
  // its 1.0 s left.
  advance(0.5f);
  toasts = 0;
  for (engine::Node* child : screen->getChildren()) {
    if (auto* t = dynamic_cast<Toast*>(child)) {
      ++toasts;
      EXPECT_EQ(t->textLabel->getText(), "second");
    }
  }
  EXPECT_EQ(toasts, 1u);
}

}  // namespace
