// The advert alert: it pauses the screen it lies on, lays the rectangle advert over its marker,
// and every answer closes it, resumes the screen, runs the answer and drops the advert.
#include "Classes/menus/RectangleAdAlert.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/PushButton.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"

namespace {

using bridge_test::call;
namespace M = JavaMethods;

// The alert's handle and the advert service's state are static and outlive a test, so they are
// reset both before and after each one. Otherwise an advert left by one test would change the
// handles the next one expects.
class RectangleAdAlertTest : public foundation_test::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    AdService::resetState();
    RectangleAdAlert::sAdHandle = 0;
    side = std::make_unique<bridge_test::JavaSide>();
    // Each prepared advert gets a handle of its own.
    side->answer(M::createRectangleAd, [this](const std::vector<engine::JavaValue>&) {
      // The first advert of a test gets handle 1, the second 2, so the tests can tell which advert
      // was shown or removed.
      return engine::JavaValue(int32_t{++prepared});
    });
    // A child below the screen lets the tests see that pausing and resuming reach the nodes
    // underneath, not just the screen.
    child = engine::Node::create();
    screen->addChild(child);
  }
  void TearDown() override {
    // The answer above holds a pointer to this fixture, so the Java side goes while the fixture is
    // still whole.
    side.reset();
    RectangleAdAlert::sAdHandle = 0;
    AdService::resetState();
    PopupTest::TearDown();
  }
  /// The alert lying on the screen, or null.
  RectangleAdAlert* alertOnScreen() const {
    // Only direct children are searched, and the first alert found is returned. Tests that raise
    // several must close each before they look for the next.
    for (engine::Node* node : screen->getChildren()) {
      if (auto* alert = dynamic_cast<RectangleAdAlert*>(node)) return alert;
    }
    return nullptr;
  }

  std::unique_ptr<bridge_test::JavaSide> side;
  int prepared = 0;
  engine::Node* child = nullptr;
};

// The expected rectangle follows from the marker: its left edge is 160 - 150 = 10, and its top
// edge is 324 + 125 = 449 from the bottom, which is 568 - 449 = 119 from the top.
TEST_F(RectangleAdAlertTest, ShowingPausesTheScreenAndLaysTheAdvertOverTheMarker) {
  RectangleAdAlert::alert(
      screen, [] {}, [] {});
  RectangleAdAlert* alert = alertOnScreen();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(screen->isPaused());
  EXPECT_TRUE(child->isPaused()) << "and everything under it";
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed()) << "not through the popup queue";
  EXPECT_EQ(RectangleAdAlert::sAdHandle, 1);
  // The 300 x 250 marker is centred at (160, 324) of the 320 x 568 screen; the platform takes the
  // rectangle from the top edge.
  EXPECT_EQ(side->callsTo(M::showRectangleAd),
            std::vector<engine::JavaCallRecord>{call(
                M::showRectangleAd, {int32_t{1}, int32_t{10}, int32_t{119}, int32_t{300}, int32_t{250}})});
  EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
}

// No frame passes between the tap and the checks, so closing, resuming, the callback and the
// removal must all happen inside the handler, in that order.
TEST_F(RectangleAdAlertTest, EachAnswerClosesResumesRunsItsCallbackThenDropsTheAdvert) {
  struct Case {
    const char* what;
    bool yes;
  };
  for (const Case c : {Case{"yes", true}, Case{"no", false}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ran;
    bool adStillUp = false;
    auto record = [&](const char* which) {
      // The name is captured by value because it is a parameter of the outer lambda and is gone
      // when the callback runs. The rest are locals of this pass, which outlive the answer.
      return [&, which] {
        ran.push_back(which);
        // No removal call so far means that the advert is still up at the moment the answer runs.
        adStillUp = side->callsTo(M::removeAd).empty();
        EXPECT_FALSE(screen->isPaused()) << "resumed before the answer runs";
      };
    };
    RectangleAdAlert::alert(screen, record("yes"), record("no"));
    // The reference keeps the alert alive once it has taken itself off the screen, so its parent
    // can be checked afterwards.
    engine::Ref<RectangleAdAlert> alert(alertOnScreen());
    ASSERT_TRUE(alert);
    // The handle is copied before the answer, which sets the static one back to 0.
    const AdHandle handle = RectangleAdAlert::sAdHandle;
    // Earlier Java calls are dropped so that a removal from the first pass is not taken for one in
    // the second.
    side->java.clearCalls();
    engine::Audio::reset();
    if (c.yes)
      alert->onClickYes(nullptr, engine::ButtonEvent::TouchUpInside);
    else
      alert->onClickNo(nullptr, engine::ButtonEvent::TouchUpInside);
    EXPECT_EQ(ran, std::vector<std::string>{c.what});
    EXPECT_TRUE(adStillUp) << "the advert goes after the answer";
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_FALSE(child->isPaused());
    EXPECT_EQ(side->callsTo(M::removeAd),
              std::vector<engine::JavaCallRecord>{call(M::removeAd, {int32_t{handle}})});
    EXPECT_EQ(RectangleAdAlert::sAdHandle, 0);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_bpop_1"});
    step();
  }
}

// In this form only Yes has a callback. No must still do all the rest: close the alert, resume the
// screen and remove the advert.
TEST_F(RectangleAdAlertTest, TheOneCallbackFormAnswersNoWithoutCallingAnything) {
  int yes = 0;
  RectangleAdAlert::alert(screen, [&yes] { ++yes; });
  RectangleAdAlert* alert = alertOnScreen();
  ASSERT_NE(alert, nullptr);
  alert->onClickNo(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(alertOnScreen(), nullptr);
  EXPECT_FALSE(screen->isPaused());
  EXPECT_EQ(side->callsTo(M::removeAd).size(), 1u);
  EXPECT_EQ(RectangleAdAlert::sAdHandle, 0);
}

TEST_F(RectangleAdAlertTest, GivenTitlesReplaceTheLayoutsAndNullKeepsThem) {
  struct Case {
    const char* yesTitle;
    const char* noTitle;
    std::string yesShown;
    std::string noShown;
  };
  const Case cases[] = {
      {nullptr, nullptr, "Yes", "No"},
      {"Watch", nullptr, "Watch", "No"},
      {nullptr, "Later", "Yes", "Later"},
  };
  for (const Case& c : cases) {
    // Both callbacks are left empty, so the Yes below also covers an answer with nothing to run. A
    // leftover alert would be found first in the next pass and show the wrong titles.
    RectangleAdAlert::alert(screen, c.yesTitle, c.noTitle, {}, {});
    engine::Ref<RectangleAdAlert> alert(alertOnScreen());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->yesButton->getTitle(), c.yesShown);
    EXPECT_EQ(alert->noButton->getTitle(), c.noShown);
    alert->onClickYes(nullptr, engine::ButtonEvent::TouchUpInside);
  }
}

TEST_F(RectangleAdAlertTest, TwoAlertsInARowEachGetAFreshAdvert) {
  for (int shown = 1; shown <= 2; ++shown) {
    RectangleAdAlert::alert(screen, [] {});
    // The handle equals the pass number, so the second alert did not reuse the advert of the
    // first.
    EXPECT_EQ(RectangleAdAlert::sAdHandle, shown);
    alertOnScreen()->onClickYes(nullptr, engine::ButtonEvent::TouchUpInside);
    step();
  }
  EXPECT_EQ(side->callsTo(M::createRectangleAd).size(), 2u);
  const std::vector<engine::JavaCallRecord> removed = side->callsTo(M::removeAd);
  // This stops the test on a wrong count, because the next two lines index the list.
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0], call(M::removeAd, {int32_t{1}}));
  EXPECT_EQ(removed[1], call(M::removeAd, {int32_t{2}}));
}

}  // namespace
