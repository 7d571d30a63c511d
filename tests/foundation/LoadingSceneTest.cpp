// The loading overlay: the screen beneath stands still, a popup over it hands the top place back,
// and it never touches the adverts.
#include "Classes/foundation/LoadingScene.h"

#include <gtest/gtest.h>

#include "Classes/foundation/PopupMenuCCB.h"
#include "JavaSideTestSupport.h"
#include "PopupTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace {

using foundation_test::PopupTest;

// Runs the loading overlay above a live scene and watches who is paused. The fixture puts a slowly
// gliding node on the screen beneath, so its position shows whether that screen runs, while the
// spinner's rotation shows whether the overlay does. Cases create the overlay, start it on the
// scene, advance time and stop it, with a popup, a newer layer or a faulty layout in between. The
// last one records the Java calls to show that adverts are left alone.
class LoadingSceneTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    mover = engine::Node::create();
    screen->addChild(mover);
    // The glide lasts 100 seconds, far longer than any case here, so a node that stands still has
    // been paused and has not simply arrived. Half a second moves it by about 0.5.
    mover->runAction(engine::act::glideBy(100, engine::Vec2(100, 0)));
    step();
  }
  engine::Node* mover = nullptr;
};

TEST_F(LoadingSceneTest, TheScreenBeneathStandsStillUntilTheOverlayStops) {
  LoadingScene* overlay = LoadingScene::createLayer();
  ASSERT_NE(overlay->loading, nullptr);
  ASSERT_NE(overlay->backBlack, nullptr);
  EXPECT_EQ(overlay->getTag(), LoadingScene::kOverlayTag);
  overlay->startAnimation(scene);
  EXPECT_EQ(scene->getChildren().back(), overlay);
  step();
  const float x = mover->getPositionX();
  const float turn = overlay->loading->getRotation();
  advance(0.5f);
  // Exact equality is right here: a paused action does not write the position at all, so there is
  // no rounding to allow for.
  EXPECT_EQ(mover->getPositionX(), x);
  EXPECT_NE(overlay->loading->getRotation(), turn) << "the spinner turns";
  EXPECT_EQ(LoadingScene::findInstance(scene), overlay);
  overlay->stopAnimation();
  advance(0.5f);
  EXPECT_GT(mover->getPositionX(), x);
  EXPECT_EQ(LoadingScene::findInstance(scene), nullptr);
}

TEST_F(LoadingSceneTest, APopupClosedOverTheOverlayHandsTheTopPlaceBackAfterAFraction) {
  // The Ref keeps the overlay alive for the checks below, whatever the scene does with it.
  engine::Ref<LoadingScene> overlay(LoadingScene::createLayer());
  overlay->startAnimation(scene);
  step();
  PopupMenuCCB* error = PopupMenuCCB::createLayer("PopupRestoreFail.ccbi");
  // The overlay is looked up when the popup closes, not captured, so a close after the overlay has
  // gone finds null and does nothing.
  error->callback = [](int) {
    if (LoadingScene* found = LoadingScene::findInstance(engine::Runtime::instance().runningScene())) {
      found->removedPopup();
    }
  };
  MyHelpers::addPopupLayer(nullptr, error);
  step();
  EXPECT_TRUE(overlay->isPaused());
  error->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  // The first quarter second ends after the popup has gone but before the overlay's 0.15 s delay
  // is over, which makes the resumed screen visible. The second quarter outlasts that delay.
  advance(0.25f);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
  EXPECT_FALSE(screen->isPaused()) << "the close path resumed the screen";
  advance(0.25f);
  EXPECT_TRUE(screen->isPaused()) << "0.15 s later the overlay pauses it again";
  EXPECT_FALSE(overlay->isPaused());
  EXPECT_FALSE(scene->isPaused()) << "the scene itself keeps running, so its delayed calls go on";
  const float turn = overlay->loading->getRotation();
  step();
  EXPECT_NE(overlay->loading->getRotation(), turn);
}

TEST_F(LoadingSceneTest, RestorePauseLaysItOnTopAgain) {
  LoadingScene* overlay = LoadingScene::createLayer();
  overlay->startAnimation(scene);
  // Added after the overlay, this layer lies above it and was not there when startAnimation paused
  // the screen. restorePause must both move the overlay to the end of the children and pause the
  // newcomer.
  auto* later = engine::createAutoreleased<foundation_test::ProbeScreen>();
  scene->addChild(later);
  overlay->restorePause();
  EXPECT_EQ(scene->getChildren().back(), overlay);
  EXPECT_TRUE(later->isPaused());
}

TEST_F(LoadingSceneTest, AMissingLayoutStillGivesAWorkingCover) {
  std::filesystem::remove(folder.file("Published/Loading.ccbi"));
  // Capturing starts before the layer is created, because the missing layout is reported during
  // creation.
  foundation_test::LogCapture log;
  LoadingScene* overlay = LoadingScene::createLayer();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->loading, nullptr);
  EXPECT_FALSE(log.lines().empty());
  // With no layout there is no spinner, so starting and stopping must cope with a null `loading`
  // and still pause and resume the screen.
  overlay->startAnimation(scene);
  advance(0.5f);
  EXPECT_TRUE(screen->isPaused());
  overlay->stopAnimation();
  EXPECT_FALSE(screen->isPaused());
}

TEST_F(LoadingSceneTest, AMemberAbsentOrOfTheWrongKindIsLoggedOnceInTheBindingForm) {
  struct Case {
    const char* children;
    bool hasSpinner;
    bool hasBackdrop;
    std::vector<std::string> lines;
  };
  const std::string both = "Classes/LoadingScene function:onAssignCCBMemberVariable line:";
  const Case cases[] = {
      {R"({"class": "SolidLayer", "member": "backBlack"}, {"class": "Sprite", "member": "loading"})",
       true,
       true,
       {}},
      {R"({"class": "Sprite", "member": "loading"})", true, false, {both + "2"}},
      {R"({"class": "SolidLayer", "member": "backBlack"})", false, true, {both + "1"}},
      {R"({"class": "SolidLayer", "member": "backBlack"}, {"class": "Node", "member": "loading"})",
       false,
       true,
       {both + "1"}},
      {R"({"class": "Node"})", false, false, {both + "1", both + "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    folder.write(
        "Published/Loading.ccbi",
        std::string(R"({"version": 1, "root": {"class": "Layer", "children": [)") + c.children + "]}}");
    // A new capture for each row keeps the lines of one layout out of the next comparison.
    foundation_test::LogCapture log;
    LoadingScene* overlay = LoadingScene::createLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->loading != nullptr, c.hasSpinner);
    EXPECT_EQ(overlay->backBlack != nullptr, c.hasBackdrop);
    std::vector<std::string> errors;
    for (const auto& line : log.lines()) {
      if (line.tag == "layout") errors.push_back(line.text);
    }
    // Comparing whole lists also catches a line logged twice or in the wrong order.
    EXPECT_EQ(errors, c.lines);
  }
}

TEST_F(LoadingSceneTest, TheOverlayNeverRemovesOrCreatesAdverts) {
  bridge_test::JavaSide side;
  // Three different nonzero handles make a cleared, swapped or replaced one show up in the checks
  // at the end.
  MyBaseScene::sAdhandle = 5;
  MyBaseScene::sIconAd = 6;
  MyBaseScene::sIconAdWall = 7;
  engine::Ref<LoadingScene> overlay(LoadingScene::createLayer());
  overlay->startAnimation(scene);
  step();
  // Going to the background and back and restoring the pause are run here as well, so the advert
  // checks cover more than a plain start and stop.
  overlay->onAppEnterBackground();
  overlay->onAppEnterForeground();
  overlay->restorePause();
  advance(0.5f);
  overlay->stopAnimation();
  step();
  EXPECT_TRUE(side.callsTo(JavaMethods::removeAd).empty());
  EXPECT_TRUE(side.callsTo(JavaMethods::createAd).empty());
  EXPECT_EQ(MyBaseScene::sAdhandle, 5);
  EXPECT_EQ(MyBaseScene::sIconAd, 6);
  EXPECT_EQ(MyBaseScene::sIconAdWall, 7);
  EXPECT_EQ(screen->adsCreated, 1) << "the screen beneath is not asked again either";
  // The handles are static and would leak into later tests. The checks above are EXPECTs, which do
  // not leave the test on failure, so this reset is still reached.
  MyBaseScene::sAdhandle = MyBaseScene::sIconAd = MyBaseScene::sIconAdWall = 0;
}

}  // namespace
