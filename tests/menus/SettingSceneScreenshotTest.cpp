// The settings popup drawn as the player sees it, in English and in Japanese: the options tab, the
// design tab with downloaded designs on offer, and where the campaign tab leads, on the tall phone
// and at 4:3. The pictures are kept as screenshots/Setting_<tab>_<language>[_4x3].png beside the
// test program.
#include "Classes/menus/SettingScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/net/HttpService.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"
#include "fixtures/LocalService.h"
#include "foundation/PopupTestSupport.h"
#include "menus/MenuShots.h"
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using engine::testsupport::pixelAt;

using menus_test::Shot;

// Runs its tests once for each Shot, which supplies the language, the design height and the file
// suffix. SetUp prepares the copied assets, the language, the view and the strings before a popup
// exists, so the layout is made for that shot. A test then opens the popup, and shoot renders
// whatever scene is running at that moment. TearDown puts back the shared language, strings, text
// measurer and user.
class SettingSceneScreenshotTest : public foundation_test::PopupTest,
                                   public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    ASSERT_TRUE(service.started());
    // The measurer is process-wide state. TearDown takes it out again by setting an empty one, so
    // tests that run later do not inherit it.
    ASSERT_TRUE(engine::installFontMeasurer());
    const fs::path published = fs::path(SOLITAIRE_ASSETS_DIR) / "Published";
    const fs::path copy = fs::path(folder.file("Published"));
    // Creates the copy folder together with its resources subfolder, so the two language tables
    // copied below already have somewhere to go.
    fs::create_directories(copy / "resources");
    for (const auto& entry : fs::directory_iterator(published / "resources"))
      fs::copy_file(entry.path(), copy / "resources" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    for (const char* table : {"Localized_en", "Localized_ja"}) fs::copy_file(published / table, copy / table);
    engine::Files::instance().setResolutionOrder({"resources"});
    engine::FrameAtlas::instance().addSheet("02_Common.plist");
    // Remembered before the shot's language replaces it, so TearDown restores the language that
    // was really set and need not assume English.
    mSavedLanguage = engine::Device::language();
    engine::Device::setLanguage(GetParam().language);
    // The view and the design resolution have the same size, so ShowAll neither scales the layout
    // nor adds bars at the edges.
    engine::View* view = engine::View::create("test", engine::Size(320, GetParam().designHeight));
    view->setDesignResolutionSize(320, GetParam().designHeight, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
    // Comes after both the language change and the copying of the tables, so strings looked up
    // from here on belong to this shot.
    LocalizedStrings::reset();
    engine::HttpService::instance().reset();
    myosservice::state().oldDevice = false;
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
    // A plain green layer as large as the design, added before the popup so that it lies beneath
    // it in the pictures.
    screen->addChild(
        engine::SolidLayer::create(engine::Color4B(46, 125, 50, 255), 320, GetParam().designHeight));
  }
  void TearDown() override {
    engine::HttpService::instance().reset();
    engine::Device::setLanguage(mSavedLanguage);
    LocalizedStrings::reset();
    engine::TextLabel::setMeasurer({});
    // The store is emptied before the user is restarted, so the fresh user does not start from
    // values this test saved.
    store.clear();
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
    PopupTest::TearDown();
  }
  // Alternates between waiting for a reply and stepping the engine until no request is pending.
  // With 400 rounds of at most 50 ms the waiting ends after about 20 seconds, so a lost reply
  // cannot hang the run. The last step also runs when nothing was pending.
  static void settle() {
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      step(0.025f);
    }
    step(0.025f);
  }
  std::string suffix() const { return GetParam().suffix; }
  // Renders at two pixels per design unit: a height of 568 gives a picture of 640 by 1136. A
  // failed render is reported and returned as null, so a caller that reads pixels has to check the
  // result first.
  engine::Ref<engine::Image> shoot(const std::string& name) {
    engine::Ref<engine::Image> image(engine::Renderer::render(
        engine::Runtime::instance().runningScene(), 640, static_cast<int>(2 * GetParam().designHeight), 2));
    EXPECT_TRUE(image);
    if (image) {
      const fs::path file =
          engine::testsupport::screenshotFolder() / ("Setting_" + name + "_" + suffix() + ".png");
      EXPECT_TRUE(image->savePng(file.string(), false));
    }
    return image;
  }
  // The popup joins the scene before onLoad is called, and the quarter second on the manual clock
  // lets it finish opening before anything is checked or drawn.
  SettingScene* open() {
    SettingScene* popup = SettingScene::createLayer();
    EXPECT_NE(popup, nullptr);
    MyHelpers::addPopupLayer(scene, popup);
    popup->onLoad();
    advance(0.25f);
    return popup;
  }

  fixtures::ScopedLocalService service;
  engine::Language mSavedLanguage = engine::Language::English;
};

TEST_P(SettingSceneScreenshotTest, TheOptionsTabShowsEverySwitch) {
  SettingScene* popup = open();
  ASSERT_TRUE(popup->optionPage->isVisible());
  engine::Ref<engine::Image> image = shoot("options");
  ASSERT_TRUE(image);
  // The sound switch is on: its "ON" picture is the blue button.
  const engine::Vec2 at =
      popup->soundButton->getParent()->getNodeToWorldTransform().apply(popup->soundButton->getPosition());
  // The button's position is relative to its parent, hence the parent's transform above. The limit
  // of 180 out of 255 on the blue channel leaves room for shading, where an exact colour would
  // not.
  EXPECT_GT(pixelAt(*image, at.x + 22, at.y).b, 180) << "the switch shows on";
}

TEST_P(SettingSceneScreenshotTest, TheDesignTabOffersTheUnlockedDownloads) {
  GameUser* user = GameUser::getInstance();
  user->downloadCards = {{5, service.url("/design/small/card3")}};
  user->downloadCardBacks = {{5, service.url("/design/small/card_back_4.png")},
                             {10, service.url("/design/small/card_back_5.png")}};
  user->downloadBackgrounds = {
      {GameUser::DownloadBackgroundItem{5, service.url("/design/small/background5"), true}}};
  // Makes the listed designs available without playing up to their clear counts of 5 and 10.
  user->unlockAllContents();
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  // Fetches only the first listed back, which is number 4 because the built-in backs are 0 to 3.
  // The row then holds one back with a download icon and one without.
  ContentsManager::getInstance()->downloadSpriteFrame("card_back_", 4, user->downloadCardBacks[0].second,
                                                      [](bool) {});
  settle();
  // The popup reads its starting tab from this key, so it has to be stored before open; 1 is the
  // design tab.
  store.setInt("setting.select", 1);
  SettingScene* popup = open();
  ASSERT_TRUE(popup->designPage->isVisible());
  // Downloads are numbered after the built-in designs: the first front becomes 2, the two backs
  // become 4 and 5, and the first background becomes 4.
  EXPECT_NE(popup->cardContainer->getChildByTag(2), nullptr);
  EXPECT_NE(popup->cardBackContainer->getChildByTag(5), nullptr);
  EXPECT_NE(popup->backgroundContainer->getChildByTag(4), nullptr);
  EXPECT_EQ(popup->cardBackContainer->getChildByTag(4)->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON),
            nullptr)
      << "the back on the device has no download icon";
  EXPECT_NE(popup->cardBackContainer->getChildByTag(5)->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON),
            nullptr);
  shoot("design");
}

TEST_P(SettingSceneScreenshotTest, TheCampaignTabLeavesForTheCampaignScreen) {
  SettingScene* popup = open();
  // Kept only to compare identity. Once the tab has switched scenes the popup is not used again,
  // because the scene it belonged to is no longer the running one.
  engine::Scene* before = engine::Runtime::instance().runningScene();
  popup->changeTab(2);
  advance(0.5f);
  EXPECT_NE(engine::Runtime::instance().runningScene(), before);
  shoot("campaign");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, SettingSceneScreenshotTest,
                         ::testing::ValuesIn(menus_test::kShots), menus_test::shotName);

}  // namespace
