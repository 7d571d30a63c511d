// The records popup and the tutorial's two pages drawn as the player sees them, in English and in
// Japanese, on a tall phone and in a 4:3 frame. The pictures are kept as
// screenshots/<Screen>_<language>_<frame>.png beside the test program so a person can look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/menus/MyRecordScene.h"
#include "Classes/menus/TutorialScene.h"
#include "MenuTestSupport.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "foundation/PopupTestSupport.h"
#include "support/Screenshots.h"

namespace {

using engine::testsupport::pixelAt;
using engine::testsupport::screenshotFolder;
using foundation_test::PopupTest;
using menus_test::DrawnPopupTest;

// The design is 320 points wide, so every picture is 640 pixels wide.
constexpr float kPixelsPerPoint = 2;

// One run of the tests. The language code and the frame name go into both the picture's file name
// and the test's name, so each pair must be unique and hold only characters that gtest allows in a
// name.
struct Shot {
  engine::Language language;
  const char* language_code;
  float designHeight;  // 568 for the tall phone, 480 for 4:3
  const char* frame;
};

/// Pixels that differ from the ground colour in a scene rectangle: something is drawn there.
int inkIn(const engine::Image& image, const engine::Rect& box, engine::Color4B ground) {
  int count = 0;
  // Half a point is one pixel at 2 pixels per point, so each pixel in the box is sampled once. A
  // box of 100 by 250 points gives 200 * 500 = 100000 samples.
  for (float y = box.origin.y; y < box.origin.y + box.size.height; y += 0.5f) {
    for (float x = box.origin.x; x < box.origin.x + box.size.width; x += 0.5f) {
      const engine::Color4B p = pixelAt(image, x, y);
      // The three channel differences are added, and the sum must exceed 90. A pixel that is off
      // by 30 in each channel reaches exactly 90 and is still taken as ground, so faint shading
      // does not count as ink.
      count += (std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b)) > 90;
    }
  }
  return count;
}

class RecordTutorialScreenshotTest : public DrawnPopupTest, public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // Asserts inside drawIn would only leave drawIn itself; the wrapper makes a failure there end
    // the setup too, and so skip the test body.
    ASSERT_NO_FATAL_FAILURE(drawIn(GetParam().language));
    menus_test::usePackagedPictures(folder.file("Published"));
    const float height = GetParam().designHeight;
    // The view is 640 by 1136 or 640 by 960 pixels for a design of 320 by 568 or 320 by 480
    // points. Both sides scale by exactly 2, so ShowAll leaves no empty borders.
    engine::View* view =
        engine::View::create("test", engine::Size(320 * kPixelsPerPoint, height * kPixelsPerPoint));
    view->setDesignResolutionSize(320, height, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
  }

  /// Renders the running scene at the frame's size and keeps the picture.
  engine::Ref<engine::Image> shoot(const std::string& name) {
    const float height = GetParam().designHeight;
    engine::Ref<engine::Image> image(engine::Renderer::render(
        engine::Runtime::instance().runningScene(), 640, int(height * kPixelsPerPoint), kPixelsPerPoint));
    // EXPECT is used because a function that returns a value cannot use ASSERT. After a failed
    // render the empty reference is returned, and callers must check it before they read pixels.
    EXPECT_TRUE(image);
    if (!image) return image;
    // For the records popup in English on the tall phone this gives PopupMyRecord_en_tall.png.
    const std::string file = name + "_" + GetParam().language_code + "_" + GetParam().frame + ".png";
    EXPECT_TRUE(image->savePng((screenshotFolder() / file).string(), false));
    return image;
  }

  /// Whether the label's whole box lies inside the box of `within`, both in scene points.
  static bool inside(const engine::Node* label, const engine::Node* within) {
    // A bounding box is given in the parent's coordinates, so it is the parent's transform that
    // takes it to the scene. Both nodes therefore need a parent.
    const engine::Rect box = label->getParent()->getNodeToWorldTransform().apply(label->getBoundingBox());
    const engine::Rect outer = within->getParent()->getNodeToWorldTransform().apply(within->getBoundingBox());
    // Each edge may stick out by half a point, one pixel in the picture, so that rounding does not
    // fail the check.
    return box.origin.x >= outer.origin.x - 0.5f && box.getMaxX() <= outer.getMaxX() + 0.5f &&
           box.origin.y >= outer.origin.y - 0.5f && box.getMaxY() <= outer.getMaxY() + 0.5f;
  }
};

TEST_P(RecordTutorialScreenshotTest, TheRecordsPopupShowsEveryFigureInsideItsPanel) {
  std::vector<cardgame_test::DealRow> rows = cardgame_test::listedDeals(5, 1, 1000, 1);
  for (int i = 0; i < 420; ++i) rows[size_t(i)].cleared = "20240101";
  ASSERT_TRUE(cardgame_test::writeDealDatabase(folder.file("Published/solitaire.db"), rows));
  ASSERT_TRUE(DatabaseManager::getInstance()->resetDB());
  MyUserDefault* prefs = MyUserDefault::getInstance();
  // The figures are wide ones, to fill the labels. Multiplying the totals by the 987 clears makes
  // the averages come out whole: 3725 s, or 1:02:05, and 4567 points.
  prefs->setIntegerForKey("game.playCount.5", 1234);
  prefs->setIntegerForKey("game.clearCount.5", 987);
  prefs->setIntegerForKey("game.clearTotalTime.5", 987 * 3725);
  prefs->setIntegerForKey("game.clearTotalPoint.5", 987 * 4567);
  // The win flag has to be set, or the current streak would be empty and the check for text in
  // every label would fail.
  prefs->setBoolForKey("game.win.5", true);
  prefs->setIntegerForKey("game.serialwin.5", 12);
  prefs->setIntegerForKey("game.serialwinmax.5", 34);
  // The coloured layer is added before the popup opens, so it lies beneath it and the panel stands
  // out in the picture.
  screen->addChild(engine::SolidLayer::create(engine::Color4B(46, 125, 50, 255), 320, 568));
  MyRecordScene* popup = MyRecordScene::open(scene);
  ASSERT_NE(popup, nullptr);
  // The panel slides in, so its place is measured and drawn only once it has come to rest.
  advance(0.3f);
  engine::Ref<engine::Image> image = shoot("PopupMyRecord");
  ASSERT_TRUE(image);
  for (engine::TextLabel* label :
       {popup->titleLabel, popup->clearedDealLabel, popup->playCountLabel, popup->clearedCountLabel,
        popup->timeLabel, popup->scoreLabel, popup->currentLabal, popup->maxLabel}) {
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->getText().empty());
    EXPECT_TRUE(inside(label, popup->popup)) << label->getText() << " is clipped by the panel";
  }
  EXPECT_EQ(popup->currentLabal->getText(), "12" + std::string(LocalizedString("連勝")));
  const engine::Rect panel =
      popup->popup->getParent()->getNodeToWorldTransform().apply(popup->popup->getBoundingBox());
  // On the 480 point frame this is the tighter check: the panel must fit there without being cut
  // at the top or the bottom.
  EXPECT_GE(panel.origin.y, 0) << "the panel fits the frame";
  EXPECT_LE(panel.getMaxY(), GetParam().designHeight);
  // Each caption's text is drawn: dark ink on the white panel at its left.
  const engine::Rect captions(panel.origin.x + 20, panel.origin.y + 90, 100, 250);
  EXPECT_GT(inkIn(*image, captions, engine::Color4B(255, 255, 255, 255)), 400) << "the captions";
}

TEST_P(RecordTutorialScreenshotTest, BothTutorialPagesFillTheFrame) {
  engine::Scene* tutorial = TutorialScene::createScene();
  ASSERT_NE(tutorial, nullptr);
  // The new scene is running only after a step, so the layer is looked up from the running scene
  // after that.
  MyHelpers::replaceScene(tutorial);
  step();
  TutorialScene* layer = TutorialScene::layerOf(engine::Runtime::instance().runningScene());
  ASSERT_NE(layer, nullptr);
  // The colour behind the pages; pixels close to it count as not drawn on.
  const engine::Color4B ground(0x1B, 0x3A, 0x24, 255);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    engine::Ref<engine::Image> image = shoot("Tutorial" + std::to_string(page));
    ASSERT_TRUE(image);
    // Each page is made of two pictures. Both must lie wholly within the frame's height, here
    // without any tolerance, and differ from the ground in more than 1000 samples.
    for (engine::Sprite* half : {layer->background1, layer->background2}) {
      const engine::Rect box = half->getParent()->getNodeToWorldTransform().apply(half->getBoundingBox());
      EXPECT_GE(box.origin.y, 0) << half->getSpriteFrameName() << " is cut at the bottom";
      EXPECT_LE(box.getMaxY(), GetParam().designHeight) << half->getSpriteFrameName() << " is cut at the top";
      EXPECT_GT(inkIn(*image, box, ground), 1000) << half->getSpriteFrameName() << " is drawn";
    }
    // Closing page 1 turns to page 2 on the same layer, so the next pass draws the second page. It
    // is not pressed on page 2, where there is nothing left to draw.
    if (page == 1) layer->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  }
}

// The two languages and two frames give four runs of each test, with names ending in en_tall,
// ja_tall, en_4x3 and ja_4x3.
INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, RecordTutorialScreenshotTest,
                         ::testing::Values(Shot{engine::Language::English, "en", 568, "tall"},
                                           Shot{engine::Language::Japanese, "ja", 568, "tall"},
                                           Shot{engine::Language::English, "en", 480, "4x3"},
                                           Shot{engine::Language::Japanese, "ja", 480, "4x3"}),
                         [](const ::testing::TestParamInfo<Shot>& param) {
                           return std::string(param.param.language_code) + "_" + param.param.frame;
                         });

}  // namespace
