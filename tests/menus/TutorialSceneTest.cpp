// The tutorial: its first picture is the layout's art; a tap without a sound shows the second from
// the sheet of the device's language; the tap on the last page sounds and hands over to a new top
// screen; the help page's call shows it in place of the whole scene stack.
#include "Classes/menus/TutorialScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/screens/AppliTopScene.h"
#include "MenuTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "foundation/PopupTestSupport.h"

namespace {

using foundation_test::PopupTest;

class TutorialSceneTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    menus_test::usePackagedPictures(folder.file("Published"));
    mSavedLanguage = engine::Device::language();
    // The top screen the last page opens goes on with the first run's last step.
    AppliTopScene::sGoneRestore = true;
    AppliTopScene::sGonePageTutorial = true;
  }
  void TearDown() override {
    engine::Device::setLanguage(mSavedLanguage);
    AppliTopScene::sGoneRestore = false;
    AppliTopScene::sGonePageTutorial = false;
    PopupTest::TearDown();
  }

  /// The tutorial made as the first run makes it, running.
  TutorialScene* running() {
    engine::Scene* tutorial = TutorialScene::createScene();
    if (tutorial == nullptr) return nullptr;
    MyHelpers::replaceScene(tutorial);
    step();
    return TutorialScene::layerOf(engine::Runtime::instance().runningScene());
  }

  static void tap(TutorialScene* tutorial) {
    tutorial->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  }

  engine::Language mSavedLanguage = engine::Language::English;
};

TEST_F(TutorialSceneTest, EachTapShowsTheNextPageAndTheLastOneOpensTheTopScreen) {
  struct Case {
    engine::Language language;
    const char* code;
  };
  for (const Case& c : {Case{engine::Language::English, "en"}, Case{engine::Language::Other, "en"},
                        Case{engine::Language::Japanese, "ja"}}) {
    SCOPED_TRACE(c.code);
    engine::Device::setLanguage(c.language);
    TutorialScene* tutorial = running();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->background1, nullptr);
    ASSERT_NE(tutorial->background2, nullptr);
    EXPECT_EQ(tutorial->mPage, 1);
    EXPECT_EQ(tutorial->mPageCount, 2);
    EXPECT_EQ(tutorial->background1->getSpriteFrameName(), "tutorial01a") << "the layout's own art";
    const std::string code = c.code;
    EXPECT_EQ(tutorial->getPageTextureFrameName(), "tutorial1_" + code + ".plist");

    engine::Audio::reset();
    tap(tutorial);
    EXPECT_TRUE(effectsPlayed().empty()) << "a page turn plays no sound";
    EXPECT_EQ(tutorial->mPage, 2);
    EXPECT_EQ(tutorial->getPageTextureFrameName(), "tutorial2_" + code + ".plist");
    EXPECT_TRUE(engine::FrameAtlas::instance().isSheetLoaded("tutorial2_" + code + ".plist"));
    EXPECT_EQ(tutorial->background1->getSpriteFrameName(), "tutorial02a_" + code);
    EXPECT_EQ(tutorial->background2->getSpriteFrameName(), "tutorial02b_" + code);

    tap(tutorial);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{Constant::SE::OK_S}));
    EXPECT_EQ(tutorial->mPage, 2) << "there is no third page";
    step();
    EXPECT_TRUE(AppliTopScene::isTopScene(engine::Runtime::instance().runningScene()));
    // The top screen's own step follows at its next frame; the next case starts after it.
    advance(0.5f);
  }
}

TEST_F(TutorialSceneTest, TheHelpPagesCallShowsItInPlaceOfTheWholeStack) {
  engine::Scene* help = engine::Scene::create();
  engine::Runtime::instance().pushScene(help);
  step();
  ASSERT_EQ(engine::Runtime::instance().sceneStackSize(), 2u);
  TutorialScene::show();
  step();
  EXPECT_EQ(engine::Runtime::instance().sceneStackSize(), 1u);
  TutorialScene* tutorial = TutorialScene::layerOf(engine::Runtime::instance().runningScene());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->mPage, 1);
}

}  // namespace
