// The engine's widgets as they show: a button's background for its state with its title over it, a text
// field's frame and text, and a tiled background covering its area without seams.
#include "RenderTestSupport.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TiledBackground.h"

namespace rendertest {
namespace {

using namespace engine;

// Draws one widget at a time into an off-screen image and judges it by its pixels. SetUp makes a
// sheet of four solid 4 x 4 frames, patch() stretches one of them into a background, and
// drawCentred() renders the widget over black. Solid colours let a test tell background, title and
// backdrop apart by counting pixels. A test that draws a widget twice keeps its own Ref and
// detaches the widget in between, because each drawing uses a new root.
class WidgetDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(installFontMeasurer());
    addSheet("ui", {"RRRRGGGGBBBBWWWW", "RRRRGGGGBBBBWWWW", "RRRRGGGGBBBBWWWW", "RRRRGGGGBBBBWWWW"},
             {{"red", Rect(0, 0, 4, 4)},
              {"green", Rect(4, 0, 4, 4)},
              {"blue", Rect(8, 0, 4, 4)},
              {"white", Rect(12, 0, 4, 4)}});
  }

  // A 40 x 20 patch of a frame, as buttons and fields use them.
  static NinePatch* patch(const char* frame) {
    NinePatch* p = NinePatch::create(frame);
    // The insets leave a border one pixel wide around a 2 x 2 middle, so the 4 x 4 frame can grow
    // to 40 x 20 and still be one solid colour.
    p->setCapInsets(Rect(1, 1, 2, 2));
    p->setPreferredSize(Size(40, 20));
    return p;
  }

  static Ref<Image> drawCentred(Node* node, int width, int height) {
    Ref<Node> root = SolidLayer::create(Color4B(0, 0, 0, 255), float(width), float(height));
    // With a centred anchor, a 40 x 20 widget on a 60 x 30 canvas sits at (30, 15) and covers x 10
    // to 49 and y 5 to 24. The pixel positions in the tests rely on this.
    node->setPosition(float(width) / 2, float(height) / 2);
    root->addChild(node);
    return Renderer::render(root, width, height, 1);
  }
};

TEST_F(WidgetDrawTest, AButtonShowsTheBackgroundOfItsStateAndItsTitle) {
  PushButton* button = PushButton::createWithBackground(patch("red"));
  ASSERT_NE(button, nullptr);
  button->setBackgroundForState(patch("blue"), ButtonState::Disabled);
  button->setTitle("OK");
  // Keeps the button alive between the two drawings, when no root holds it.
  Ref<Node> keep = button;

  Ref<Image> normal = drawCentred(button, 60, 30);
  EXPECT_EQ(pixel(*normal, 12, 7), colorOf('R')) << "the normal background, away from the title";
  EXPECT_EQ(countPixels(*normal, 0, 0, 60, 30, [](Color4B c) { return c == colorOf('B'); }), 0);
  // The title ("OK", 12 x 12 points) is drawn over the background's middle in white.
  EXPECT_GT(countPixels(*normal, 24, 9, 36, 21, [](Color4B c) { return c.g > 100 && c.b > 100; }), 10);

  button->removeFromParentAndCleanup(true);
  button->setEnabled(false);
  Ref<Image> disabled = drawCentred(button, 60, 30);
  EXPECT_EQ(pixel(*disabled, 12, 7), colorOf('B')) << "the disabled look";
  EXPECT_EQ(countPixels(*disabled, 0, 0, 60, 30, [](Color4B c) { return c == colorOf('R'); }), 0);
}

TEST_F(WidgetDrawTest, ATextFieldShowsItsFrameAndItsText) {
  TextField* field = TextField::create(Size(40, 20), patch("white"));
  ASSERT_NE(field, nullptr);
  // drawCentred() positions the anchor point, so the anchor must be the middle for the field to
  // fill the area counted below.
  field->setAnchorPoint(Vec2(0.5f, 0.5f));
  field->setFontColor(Color3B(255, 0, 0));
  Ref<Node> keep = field;
  Ref<Image> empty = drawCentred(field, 60, 30);
  field->removeFromParentAndCleanup(true);
  field->setText("12");
  Ref<Image> typed = drawCentred(field, 60, 30);

  EXPECT_EQ(pixel(*typed, 11, 6), colorOf('W')) << "the frame";
  // White has too much green to pass and black has no red, so only text counts. On the white frame
  // a blended edge pixel passes once the text covers about 61 percent of it.
  auto red = [](Color4B c) { return c.r > 100 && c.g < 100; };
  EXPECT_EQ(countPixels(*empty, 0, 0, 60, 30, red), 0);
  EXPECT_GT(countPixels(*typed, 10, 5, 50, 25, red), 10) << "the text in its colour";
}

TEST_F(WidgetDrawTest, ATiledBackgroundCoversItsAreaWithoutGaps) {
  // 30 is not a multiple of the 4-pixel tile, so the last column has to be handled as well as the
  // whole tiles.
  TiledBackground* tiles = TiledBackground::create("green", Size(30, 10), 0);
  ASSERT_NE(tiles, nullptr);
  EXPECT_GT(tiles->getTileCount(), 1);
  Ref<Node> root = Node::create();
  root->addChild(tiles);
  Ref<Image> image = Renderer::render(root, 32, 12, 1);
  // The 10-high area stands on the bottom of a 12-high image, hence rows 2 to 11. All 30 x 10 =
  // 300 pixels must be pure green, so even a faintly blended seam fails.
  EXPECT_EQ(countPixels(*image, 0, 2, 30, 12, [](Color4B c) { return c == colorOf('G'); }), 300);
}

}  // namespace
}  // namespace rendertest
