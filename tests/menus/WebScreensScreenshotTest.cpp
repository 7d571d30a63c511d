// The help, information and campaign screens, and the top screen dressed by a downloaded campaign,
// drawn as the player sees them in English and in Japanese, on the tall phone and at 4:3. The
// native web view is not part of the scene: a pale panel marks the rectangle the platform was asked
// to cover. The pictures are kept as screenshots/<Screen>_<language>[_4x3].png beside the test
// program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"
#include "menus/MenuShots.h"
#include "support/Screenshots.h"

namespace {

using engine::testsupport::pixelAt;
using engine::testsupport::screenshotFolder;
using foundation_test::PopupTest;

constexpr float kPixelsPerPoint = 2;

using menus_test::Shot;

// The language, the design height and the file suffix come from GetParam(), so the test bodies
// hold no cases of their own.
class WebScreensScreenshotTest : public PopupTest, public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown, which
    // therefore has to cope with a half-built fixture.
    ASSERT_TRUE(engine::installFontMeasurer());
    namespace fs = std::filesystem;
    const fs::path published = fs::path(SOLITAIRE_ASSETS_DIR) / "Published";
    for (const char* table : {"Localized_en", "Localized_ja"}) {
      // copy_file without options throws when the target exists, so the fresh folder must not
      // already hold these tables.
      fs::copy_file(published / table, fs::path(folder.file("Published")) / table);
    }
    const fs::path copy = fs::path(folder.file("Published")) / "resources";
    fs::create_directories(copy);
    // The iterator does not descend into subfolders, so the copy is flat.
    for (const auto& entry : fs::directory_iterator(published / "resources")) {
      fs::copy_file(entry.path(), copy / entry.path().filename());
    }
    engine::Files::instance().setResolutionOrder({"resources"});
    side = std::make_unique<bridge_test::JavaSide>();
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    // Read before the change so that TearDown can restore it. If an assert above ends SetUp early,
    // the member keeps its default and TearDown sets English.
    mSavedLanguage = engine::Device::language();
    engine::Device::setLanguage(GetParam().language);
    // Has to follow setLanguage(): strings kept from the shot before would otherwise appear in the
    // wrong language.
    LocalizedStrings::reset();
    // The view and the design resolution have the same size, so ShowAll adds neither scaling nor
    // bars, and one design unit is one point.
    engine::View* view = engine::View::create("test", engine::Size(320, height()));
    view->setDesignResolutionSize(320, height(), engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
  }
  static float height() { return GetParam().designHeight; }
  void TearDown() override {
    engine::Device::setLanguage(mSavedLanguage);
    LocalizedStrings::reset();
    // An empty measurer takes out the one SetUp installed, so later tests do not measure with it.
    engine::TextLabel::setMeasurer({});
    GameUser::restart();
    Constant::resetSettings();
    side.reset();
    PopupTest::TearDown();
  }

  /// Marks the design rectangle of the last web view asked for, as the platform would cover it.
  engine::Rect markWebView(engine::Scene* shown, engine::Node* webParent) {
    // The bounding box is in the parent's coordinates, so its origin goes through the parent to
    // reach the world. The size is the content size, without the node's scale.
    const engine::Rect box(webParent->getParent()->convertToWorldSpace(webParent->getBoundingBox().origin),
                           webParent->getContentSize());
    engine::SolidLayer* view =
        engine::SolidLayer::create(engine::Color4B(250, 250, 245, 255), box.size.width, box.size.height);
    view->setPosition(box.origin);
    // The order grows with the number of children: one child gives 0, three give 2. The cast comes
    // before the sum so that it stays signed, and an empty scene would give -1.
    shown->addChild(view, -1 + static_cast<int>(shown->getChildrenCount()));
    return box;
  }

  // The picture is 640 pixels wide, 320 units at two pixels each; a design height of 480 would
  // make it 960 high. A failed render is reported here and returned as null, so callers assert the
  // result before they read pixels from it.
  engine::Ref<engine::Image> shoot(engine::Scene* shown, const std::string& name) {
    engine::Ref<engine::Image> image(
        engine::Renderer::render(shown, 640, static_cast<int>(height() * kPixelsPerPoint), kPixelsPerPoint));
    EXPECT_TRUE(image);
    if (image) {
      EXPECT_TRUE(
          image->savePng((screenshotFolder() / (name + "_" + GetParam().suffix + ".png")).string(), false));
    }
    return image;
  }

  std::unique_ptr<bridge_test::JavaSide> side;
  engine::Language mSavedLanguage = engine::Language::English;
};

TEST_P(WebScreensScreenshotTest, TheHelpScreenFramesItsPage) {
  engine::Scene* help = HelpScene::createScene("", true);
  ASSERT_NE(help, nullptr);
  engine::Runtime::instance().pushScene(help);
  step();
  // The panel only means something if the platform was really asked for a web view, so that is
  // checked before it is drawn.
  ASSERT_FALSE(side->callsTo(JavaMethods::createWebView).empty());
  const engine::Rect web = markWebView(help, HelpScene::sInstance->webParent);
  engine::Ref<engine::Image> image = shoot(help, "Help");
  ASSERT_TRUE(image);
  // y runs upwards, so height() - 8 is eight units below the top edge, whatever the frame's
  // height.
  EXPECT_EQ(pixelAt(*image, 10, height() - 8), engine::Color4B(0xF2, 0xB3, 0x3D, 255)) << "the title bar";
  // Four units in from the panel's corner, clear of its edge. Finding the colour markWebView()
  // used shows that nothing in the scene is drawn over the web area.
  EXPECT_EQ(pixelAt(*image, web.origin.x + 4, web.origin.y + 4), engine::Color4B(250, 250, 245, 255));
}

TEST_P(WebScreensScreenshotTest, TheInformationScreenShowsItsButtonsAboveThePage) {
  engine::Scene* info = InfoScene::createScene(true);
  ASSERT_NE(info, nullptr);
  engine::Runtime::instance().pushScene(info);
  step();
  markWebView(info, InfoScene::sInstance->webParent);
  engine::Ref<engine::Image> image = shoot(info, "Info");
  ASSERT_TRUE(image);
  // A share of the height instead of a fixed y, so that the same probe hits the button in both
  // frames; at a height of 480 it would be 408.
  EXPECT_EQ(pixelAt(*image, 20, 0.85f * height()), engine::Color4B(0x3C, 0x8D, 0xDE, 255))
      << "the store button";
}

TEST_P(WebScreensScreenshotTest, TheCampaignScreenFramesItsPageOnceItHasLoaded) {
  engine::Scene* campaign = CampaignScene::createScene();
  ASSERT_NE(campaign, nullptr);
  MyHelpers::replaceScene(campaign);
  // The load end is answered before a frame has run, with the id of the view this screen opened.
  // The 0.3 seconds then let the replacement happen, which the next assert confirms before
  // anything is drawn.
  MyOSService::answerWebViewLoadEnd(CampaignScene::sInstance->webViewId, true);
  advance(0.3f);
  ASSERT_EQ(engine::Runtime::instance().runningScene(), campaign);
  const engine::Rect web = markWebView(campaign, CampaignScene::sInstance->webParent);
  engine::Ref<engine::Image> image = shoot(campaign, "Campaign");
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 10, height() - 8), engine::Color4B(0xF2, 0xB3, 0x3D, 255)) << "the title bar";
  EXPECT_EQ(pixelAt(*image, web.origin.x + 4, web.origin.y + 4), engine::Color4B(250, 250, 245, 255));
  EXPECT_FALSE(CampaignScene::sInstance->loading->isVisible()) << "the page has loaded";
}

TEST_P(WebScreensScreenshotTest, TheTopScreenWearsTheDownloadedCampaignArt) {
  // The pictures at one pixel per point, as the screen's resolution folder here.
  const std::string design = std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/resources/";
  namespace fs = std::filesystem;
  // copy_file creates no folders, so the target folder has to exist first.
  fs::create_directories(folder.file("writable"));
  fs::copy_file(design + "top_bg.png", GameUser::getTopCampaignFile(1));
  fs::copy_file(design + "top_logo.png", GameUser::getTopCampaignFile(2));
  // The store is filled before GameUser::restart(), so that the user made anew reads a campaign
  // already marked as downloaded.
  store.setBool("campaign.campaign", true);
  store.setBool("campaign.downloaded", true);
  store.setString("campaign.campaignKey", "autumn");
  store.setString("campaign.topLogo", "top_logo.png");
  store.setString("campaign.topBg", "top_bg.png");
  GameUser::restart();
  engine::Scene* top = AppliTopScene::createScene();
  ASSERT_NE(top, nullptr);
  // Drawn before its first frame, which would already launch the first game.
  engine::Ref<engine::Image> image = shoot(top, "AppliTopCampaign");
  ASSERT_TRUE(image);
  // The background is a picture, so its middle is judged by red outweighing green and not by an
  // exact colour.
  const engine::Color4B middle = pixelAt(*image, 160, height() / 2);
  EXPECT_GT(middle.r, middle.g) << "the campaign's autumn background, not the green table";
}

// shotName() names each instance after its shot, so a failure tells which language and frame it
// came from.
INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, WebScreensScreenshotTest,
                         ::testing::ValuesIn(menus_test::kShots), menus_test::shotName);

}  // namespace
