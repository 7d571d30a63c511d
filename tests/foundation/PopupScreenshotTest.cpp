// A queued popup over a screen, drawn as the player sees it: the screen dimmed by the popup's shade,
// the panel slid into place on top with its title bar, text and buttons. The picture is kept as
// screenshots/PopupOverScreen.png beside the test program so a person can look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Classes/foundation/PopupMenuCCB.h"
#include "PopupTestSupport.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"
#include "support/Screenshots.h"

namespace {

using engine::testsupport::pixelAt;
using engine::testsupport::screenshotFolder;

using foundation_test::PopupTest;

constexpr float kPixelsPerPoint = 2;
constexpr engine::Color4B kTable{46, 125, 50, 255};
constexpr engine::Color4B kCard{250, 250, 240, 255};

/// Pixels of a scene rectangle that pass a test.
int countIn(const engine::Image& image, const engine::Rect& box,
            const std::function<bool(engine::Color4B)>& test) {
  int count = 0;
  for (float y = box.origin.y; y < box.origin.y + box.size.height; y += 0.5f) {
    for (float x = box.origin.x; x < box.origin.x + box.size.width; x += 0.5f)
      count += test(pixelAt(image, x, y));
  }
  return count;
}

bool near(engine::Color4B a, engine::Color4B b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

/// A colour seen through a black shade of the given opacity.
engine::Color4B shaded(engine::Color4B c, int opacity) {
  auto mix = [opacity](int v) { return static_cast<uint8_t>((v * (255 - opacity) + 127) / 255); };
  return engine::Color4B(mix(c.r), mix(c.g), mix(c.b), 255);
}

class PopupScreenshotTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    ASSERT_TRUE(engine::installFontMeasurer()) << "labels are measured with the font they are drawn with";
    // A play table with a row of cards and a heading, so the dimming shows on something.
    screen->addChild(engine::SolidLayer::create(kTable, 320, 568));
    for (int i = 0; i < 7; ++i) {
      engine::SolidLayer* card = engine::SolidLayer::create(kCard, 36, 54);
      card->setPosition(8 + i * 44.0f, 470);
      screen->addChild(card);
    }
    engine::TextLabel* heading = engine::TextLabel::create("Pyramid #0001", "Helvetica", 18);
    heading->setPosition(160, 545);
    screen->addChild(heading);
  }
  void TearDown() override {
    engine::TextLabel::setMeasurer({});
    PopupTest::TearDown();
  }
};

TEST_F(PopupScreenshotTest, AQueuedPopupSlidesInOverTheDimmedScreen) {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("PopupBackup.ccbi");
  ASSERT_NE(popup, nullptr);
  popup->callback = [](int) {};
  MyHelpers::addPopupLayer(scene, popup);
  advance(0.25f);  // the 0.15 s slide-in is over
  engine::Node* panel = panelOf(popup);
  const engine::Rect box = panel->getParent()->getNodeToWorldTransform().apply(panel->getBoundingBox());
  ASSERT_GT(box.origin.y, 0) << "the panel lies inside the screen";
  ASSERT_LT(box.origin.y + box.size.height, 568);

  engine::Ref<engine::Image> image(engine::Renderer::render(scene, 640, 1136, kPixelsPerPoint));
  ASSERT_NE(image, nullptr);
  const std::filesystem::path shots = screenshotFolder();
  ASSERT_TRUE(image->savePng((shots / "PopupOverScreen.png").string(), false));

  const engine::Color4B white(255, 255, 255, 255);
  EXPECT_TRUE(near(pixelAt(*image, 4, 4), shaded(kTable, 150))) << "the table beneath is dimmed";
  EXPECT_TRUE(near(pixelAt(*image, 12, 490), shaded(kCard, 150))) << "and so are its cards";
  auto local = [&box](float x, float y) { return engine::Vec2(box.origin.x + x, box.origin.y + y); };
  const engine::Vec2 blank = local(10, 120);
  EXPECT_TRUE(near(pixelAt(*image, blank.x, blank.y), white)) << "the panel is drawn undimmed on top";
  const engine::Vec2 bar = local(10, box.size.height - 10);
  EXPECT_TRUE(near(pixelAt(*image, bar.x, bar.y), engine::Color4B(0xF2, 0xB3, 0x3D, 255))) << "title bar";
  const engine::Vec2 button = local(45, 80);
  EXPECT_TRUE(near(pixelAt(*image, button.x, button.y), engine::Color4B(0x3C, 0x8D, 0xDE, 255)))
      << "first button";
  // The texts are drawn: dark glyphs on the white panel, white glyphs on the title bar and buttons.
  const engine::Vec2 message = local(40, 132);
  EXPECT_GT(countIn(*image, engine::Rect(message.x, message.y, 200, 16),
                    [](engine::Color4B c) { return c.r < 160; }),
            40);
  const engine::Vec2 title = local(90, box.size.height - 30);
  EXPECT_GT(countIn(*image, engine::Rect(title.x, title.y, 100, 20),
                    [](engine::Color4B c) { return c.r > 250 && c.g > 250 && c.b > 250; }),
            20);
  const engine::Vec2 label = local(90, 70);
  EXPECT_GT(countIn(*image, engine::Rect(label.x, label.y, 100, 20),
                    [](engine::Color4B c) { return c.r > 240 && c.g > 240 && c.b > 240; }),
            20);
}

}  // namespace
