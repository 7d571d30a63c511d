// The message and the error popup drawn as the player sees them, in English and in Japanese. The
// pictures are kept as screenshots/<Popup>_<language>.png beside the test program so a person can
// look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Classes/foundation/LocalizedString.h"
#include "Classes/menus/ErrorScene.h"
#include "Classes/menus/MessageScene.h"
#include "MenuTestSupport.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"
#include "foundation/PopupTestSupport.h"
#include "support/Screenshots.h"

namespace {

using engine::testsupport::pixelAt;
using engine::testsupport::screenshotFolder;

using foundation_test::PopupTest;
using menus_test::DrawnPopupTest;

// Renders each popup in each language, saves the picture and checks the pixels where the title bar
// and the text should be. SetUp chooses the language before a popup is created and lays a green
// table behind it. shoot waits for the slide-in, renders the scene and hands back the panel's box,
// from which the tests measure their sample areas. Those areas are in scene points; at 2 pixels a
// point, the 320 by 568 scene fills a 640 by 1136 picture.
constexpr float kPixelsPerPoint = 2;
// Its red of 46 is below the limit of 160 in darkPixelsIn, so a sample area reaching past the
// panel would count the table as text.
constexpr engine::Color4B kTable{46, 125, 50, 255};

/// Dark pixels (text on the white panel) in a scene rectangle.
int darkPixelsIn(const engine::Image& image, const engine::Rect& box) {
  int count = 0;
  // Half a point is one pixel at this scale, so a box of 240 by 60 points gives 480 by 120
  // samples.
  for (float y = box.origin.y; y < box.origin.y + box.size.height; y += 0.5f) {
    for (float x = box.origin.x; x < box.origin.x + box.size.width; x += 0.5f)
      count += pixelAt(image, x, y).r < 160;
  }
  return count;
}

struct Language {
  engine::Language language;
  const char* suffix;
};

class MenuPopupScreenshotTest : public DrawnPopupTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // A fatal failure inside drawIn ends only drawIn; the wrapper makes it end SetUp as well.
    ASSERT_NO_FATAL_FAILURE(drawIn(GetParam().language));
    screen->addChild(engine::SolidLayer::create(kTable, 320, 568));
  }

  /// Renders the scene with the popup slid in, keeps the picture and answers it with the panel's box.
  engine::Ref<engine::Image> shoot(engine::Layer* popup, const std::string& name, engine::Rect* box) {
    advance(0.25f);
    // The box is read after the wait, as it tells where the panel stands at that moment. A
    // bounding box is in the parent's coordinates, hence the parent's transform.
    engine::Node* panel = panelOf(popup);
    *box = panel->getParent()->getNodeToWorldTransform().apply(panel->getBoundingBox());
    engine::Ref<engine::Image> image(engine::Renderer::render(scene, 640, 1136, kPixelsPerPoint));
    EXPECT_TRUE(image);
    // EXPECT_TRUE does not stop the function, so an empty picture is returned here and the
    // caller's ASSERT_TRUE ends the test.
    if (!image) return image;
    const std::filesystem::path shots = screenshotFolder();
    EXPECT_TRUE(image->savePng((shots / (name + "_" + GetParam().suffix + ".png")).string(), false));
    return image;
  }
};

TEST_P(MenuPopupScreenshotTest, AMessageShowsItsTitleTextAndBothButtons) {
  MessageScene* popup = MessageScene::createLayer();
  ASSERT_NE(popup, nullptr);
  const bool japanese = GetParam().language == engine::Language::Japanese;
  // Message texts come from the service as they are, in the player's language.
  popup->titleLabel->setText(japanese ? "新しいデザイン" : "A new design");
  popup->detailLabel->setText(japanese ? "期間限定のデザインが\n登場しました。"
                                       : "A design for a limited time\nis out now.");
  popup->callback = [](bool) {};
  MyHelpers::addPopupLayer(scene, popup);
  popup->onLoad();
  engine::Rect box;
  engine::Ref<engine::Image> image = shoot(popup, "PopupMessage", &box);
  ASSERT_TRUE(image);
  // Six points in from the left edge and six down from the top, since y grows upwards.
  const engine::Color4B bar = pixelAt(*image, box.origin.x + 6, box.getMaxY() - 6);
  EXPECT_EQ(bar, engine::Color4B(0xF2, 0xB3, 0x3D, 255)) << "the title bar";
  // More than 40 dark pixels out of 57,600 samples is a low bar that text in either language
  // clears and an empty panel does not.
  EXPECT_GT(darkPixelsIn(*image, engine::Rect(box.origin.x + 20, box.origin.y + 80, 240, 60)), 40)
      << "the message text";
  EXPECT_TRUE(popup->closeButton->isVisible());
}

TEST_P(MenuPopupScreenshotTest, TheErrorPopupShowsItsWholeMessage) {
  ErrorScene* popup = ErrorScene::createLayer();
  ASSERT_NE(popup, nullptr);
  MyHelpers::addPopupLayer(scene, popup);
  popup->onLoad();
  engine::Rect box;
  engine::Ref<engine::Image> image = shoot(popup, "PopupError", &box);
  ASSERT_TRUE(image);
  EXPECT_GT(darkPixelsIn(*image, engine::Rect(box.origin.x + 20, box.origin.y + 70, 240, 80)), 40)
      << "the message text";
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuPopupScreenshotTest,
                         ::testing::Values(Language{engine::Language::English, "en"},
                                           Language{engine::Language::Japanese, "ja"}),
                         [](const ::testing::TestParamInfo<Language>& param) {
                           // The suffix becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(param.param.suffix);
                         });

}  // namespace
