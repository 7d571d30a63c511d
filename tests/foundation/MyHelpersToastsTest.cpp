// The top-toast queue and the plain toast: one message toast at a time, the slide timings, the
// banner offset of later toasts, the icon rule, and scene changes.
#include <gtest/gtest.h>

#include "PopupTestSupport.h"
#include "Toast.h"
#include "ToastMessage.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

using foundation_test::PopupTest;

class ToastQueueTest : public PopupTest {
 protected:
  ToastMessage* queue(const std::string& title, float seconds, bool bannerOffset = false) {
    MyHelpers::toastTop(screen, title, "detail", "", seconds, bannerOffset, false);
    return dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  }
};

TEST_F(ToastQueueTest, ThreeToastsShowOneAfterTheOtherLaterOnesLower) {
  bool banner = false;
  MyHelpers::neighbours().bannerUse = [&banner] { return banner; };
  ToastMessage* a = queue("one", 1.0f);
  ToastMessage* b = queue("two", 1.0f);
  ToastMessage* c = queue("three", 1.0f);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_FLOAT_EQ(a->frame->getPositionY(), 568) << "from the top edge, no banner offset asked";
  const float height = a->frame->getBoundingBox().size.height;
  advance(0.5f);
  EXPECT_FLOAT_EQ(a->frame->getPositionY(), 568 - height) << "0.3 s in, then held";
  // Each toast takes 0.3 s in + 1.0 s held + 0.3 s out; the next one starts when it ends.
  auto runUntilGone = [](engine::Node* toast) {
    int frames = 0;
    while (toast->getParent() != nullptr && frames++ < 40) step();
    return frames;
  };
  EXPECT_LE(runUntilGone(a), 10);
  EXPECT_TRUE(b->isVisible());
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20);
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
  MyHelpers::toastTop(screen, "t", "d", "tall.png", 1.0f, false, false);
  auto* tall = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  EXPECT_FLOAT_EQ(tall->image->getBoundingBox().size.height,
                  0.7f * tall->frame->getBoundingBox().size.height);
  MyHelpers::toastTop(screen, "t", "d", "small.png", 1.0f, false, false);
  auto* small = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  EXPECT_FLOAT_EQ(small->image->getBoundingBox().size.height, 10);
  MyHelpers::toastTop(screen, "t", "d", "", 1.0f, false, false);
  auto* none = dynamic_cast<ToastMessage*>(MyHelpers::sToasts.back().node.get());
  EXPECT_FALSE(none->image->isVisible());
  EXPECT_EQ(none->titleLabel->getText(), "t");
  EXPECT_EQ(none->detailLabel->getText(), "d");
}

TEST_F(ToastQueueTest, CancelWhileOnScreenLetsItFinishAndRestartsTheNewFront) {
  ToastMessage* a = queue("one", 1.0f);
  advance(0.5f);
  MyHelpers::cancelToastTop();
  ToastMessage* b = queue("two", 1.0f);
  EXPECT_TRUE(b->isVisible()) << "shows at once";
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568);
  const float height = b->frame->getBoundingBox().size.height;
  // The cancelled toast still runs to its end: 0.3 s in, 1.0 s held, 0.3 s out.
  advance(1.0f);
  EXPECT_NE(a->getParent(), nullptr);
  int frames = 0;
  while (a->getParent() != nullptr && frames++ < 4) step();
  ASSERT_EQ(a->getParent(), nullptr);
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20)
      << "started again from the top edge with the banner offset";
  // Restarting stops the first run's slide: b's first run would have ended 0.5 s later, it now holds.
  advance(0.875f);
  EXPECT_NE(b->getParent(), nullptr);
  EXPECT_FLOAT_EQ(b->frame->getPositionY(), 568 - 20 - height);
  advance(1.0f);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_TRUE(MyHelpers::sToasts.empty());
}

TEST_F(ToastQueueTest, ASceneChangeDropsTheOldScenesToasts) {
  queue("one", 1.0f);
  queue("two", 1.0f);
  MyHelpers::replaceScene(engine::Scene::create());
  EXPECT_TRUE(MyHelpers::sToasts.empty());
  step();
  step();
  MyHelpers::toastTop(engine::Runtime::instance().runningScene(), "new", "", "", 1.0f, false, false);
  EXPECT_TRUE(MyHelpers::sToasts.front().node->isVisible()) << "a new toast never waits behind old ones";
}

TEST_F(ToastQueueTest, TheBackKeyBlockOfAMessageToast) {
  struct Case {
    bool block;
    int screenKeys;
  };
  for (const Case& c : {Case{true, 0}, Case{false, 0}}) {
    MyHelpers::toastTop(screen, "t", "d", "", 1.0f, false, c.block);
    step();
    MyOSService::routeBackKey();
    engine::InputRouter::instance().keyReleased(engine::KeyCode::Back);
    step();
    EXPECT_EQ(screen->backKeys, c.screenKeys) << "a toast on screen takes the key";
    MyHelpers::cancelToastTop();
  }
}

TEST_F(ToastQueueTest, PlainToastsOverlapAndLeaveAfterTheirOwnTime) {
  MyHelpers::toast(screen, "first", 0.5f);
  MyHelpers::toast(screen, "second", 1.0f);
  Toast* zero = Toast::createToast();
  zero->show(screen, "now", 0);
  size_t toasts = 0;
  for (engine::Node* child : screen->getChildren()) toasts += dynamic_cast<Toast*>(child) != nullptr;
  EXPECT_EQ(toasts, 3u);
  step();
  step();
  EXPECT_EQ(zero->getParent(), nullptr);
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
