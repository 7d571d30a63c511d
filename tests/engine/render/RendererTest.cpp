// Renderer: a small scene through a PNG file and back, drawing order, visibility, opacity rules, blending,
// and the drawer registry.
#include "engine/render/Renderer.h"

#include <typeindex>

#include "RenderTestSupport.h"
#include "engine/render/FontMetrics.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

namespace rendertest {
namespace {

using namespace engine;

// A sprite showing a whole texture of one colour.
Sprite* solidSprite(Color4B color, int width, int height) {
  std::vector<uint8_t> rgba;
  // Four bytes per pixel in row order, the layout createWithPixels is given throughout these
  // tests.
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
  Texture* texture = Texture::create(Image::createWithPixels(width, height, std::move(rgba)), "solid");
  return Sprite::createWithTexture(texture);
}

// A node placed at an origin, anchor (0, 0).
template <class T>
T* placed(T* node, float x, float y) {
  // With this anchor the position names the lower-left corner, so a 10 x 10 sprite placed at (5,
  // 0) covers x 5 to 15 and y 0 to 10.
  node->setAnchorPoint(Vec2(0, 0));
  node->setPosition(x, y);
  return node;
}

// The three channels differ from one another and from the letter colours, so swapped channels or a
// stray sprite cannot pass for background.
constexpr Color4B kBackground{40, 60, 90, 255};

// Straight-alpha "source over" of a colour at an opacity onto an opaque background.
Color4B over(Color4B top, int opacity, Color4B below) {
  // Adding 127 before dividing rounds to the nearest level. White at 128 over a background red of
  // 40 gives (255 * 128 + 40 * 127 + 127) / 255 = 148.
  auto mix = [&](int t, int b) { return uint8_t((t * opacity + b * (255 - opacity) + 127) / 255); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// Adds nothing to RenderTest; it gives these tests a suite name of their own.
class RendererTest : public RenderTest {};

// Draws 120 x 80 points at scale 2 into 240 x 160 pixels, saves them and checks the decoded file,
// so an error in drawing, encoding or decoding shows up here.
TEST_F(RendererTest, SmallSceneSurvivesAPngRoundTripPixelByPixel) {
  // RenderTest::SetUp removed the measurer, and the label's expected size of 80 x 16 depends on
  // having one.
  ASSERT_TRUE(installFontMeasurer());
  // A 16 x 8 sheet: "quad" with four coloured quarters, "white" beside it.
  addSheet("tiles",
           {"RRRRGGGGWWWWWWWW", "RRRRGGGGWWWWWWWW", "RRRRGGGGWWWWWWWW", "RRRRGGGGWWWWWWWW",
            "BBBBYYYYWWWWWWWW", "BBBBYYYYWWWWWWWW", "BBBBYYYYWWWWWWWW", "BBBBYYYYWWWWWWWW"},
           {{"quad", Rect(0, 0, 8, 8)}, {"white", Rect(8, 0, 8, 8)}});

  Ref<Node> root = SolidLayer::create(kBackground, 120, 80);
  Sprite* quad = Sprite::create("quad");
  // Also stops the test when the sheet did not load, since the assertion inside addSheet cannot
  // end it.
  ASSERT_NE(quad, nullptr);
  quad->setPosition(20, 60);  // anchor (0.5, 0.5), scale 2: points [12, 28] x [52, 68]
  quad->setScale(2);
  root->addChild(quad);
  Sprite* tinted = Sprite::create("white");
  // Eight points scaled by 2 about the centre: this sprite covers x 52 to 68, and the faded one
  // below covers x 82 to 98. The gaps between the sprites stay background.
  tinted->setPosition(60, 60);
  tinted->setScale(2);
  tinted->setColor(Color3B(255, 128, 0));
  root->addChild(tinted);
  Sprite* faded = Sprite::create("white");
  faded->setPosition(90, 60);
  faded->setScale(2);
  faded->setOpacity(128);
  root->addChild(faded);
  TextLabel* label = TextLabel::create("Hello ソリ", "Helvetica", 16);
  label->setPosition(60, 20);
  root->addChild(label);
  // Six half-width letters and two full-width ones on one 16-point line: 80 x 16 points, [20, 100] x [12,
  // 28].
  ASSERT_EQ(label->getContentSize(), Size(80, 16));

  Image* drawn = Renderer::render(root, 240, 160, 2);
  ASSERT_NE(drawn, nullptr);
  const std::string path = temp.file("scene.png");
  ASSERT_TRUE(drawn->savePng(path, false));
  keepCopy(path, "renderer-scene.png");
  // From here on the checks read the decoded file, not the picture the renderer returned.
  Ref<Image> image = Image::decodeFile(path);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width(), 240);
  ASSERT_EQ(image->height(), 160);

  EXPECT_EQ(pixelAtPoint(*image, {2, 2}, 2), kBackground);
  EXPECT_EQ(pixelAtPoint(*image, {40, 60}, 2), kBackground) << "between the sprites";
  // The red quarter covers points [12, 20] x [60, 68], so each of these four samples lies 2 points
  // inside the quad's outer corners, away from the borders between colours.
  EXPECT_EQ(pixelAtPoint(*image, {14, 66}, 2), colorOf('R'));
  EXPECT_EQ(pixelAtPoint(*image, {26, 66}, 2), colorOf('G'));
  EXPECT_EQ(pixelAtPoint(*image, {14, 54}, 2), colorOf('B'));
  EXPECT_EQ(pixelAtPoint(*image, {26, 54}, 2), colorOf('Y'));
  // 11.5 * 2 = 23, the last pixel column before the sprite's edge at column 24.
  EXPECT_EQ(pixelAtPoint(*image, {11.5f, 60}, 2), kBackground) << "just left of the scaled sprite";
  EXPECT_EQ(pixelAtPoint(*image, {60, 60}, 2), Color4B(255, 128, 0, 255)) << "white times the tint";
  // The expected colour is about (148, 158, 173); near() allows each channel two levels for
  // rounding.
  EXPECT_TRUE(near(pixelAtPoint(*image, {90, 60}, 2), over(colorOf('W'), 128, kBackground)))
      << ::testing::PrintToString(pixelAtPoint(*image, {90, 60}, 2));

  // The label's box in pixels: x [40, 200), y [104, 136) from the top.
  auto lighter = [](Color4B c) { return c.r > kBackground.r + 60 && c.g > kBackground.g + 60; };
  // Counts only pixels well above the background, red over 100 and green over 120, so faint stroke
  // edges do not help to reach the limit.
  EXPECT_GT(countPixels(*image, 40, 104, 200, 136, lighter), 200) << "the text shows inside its box";
  auto changed = [](Color4B c) { return c != kBackground; };
  // Changed pixels in a box 10 pixels larger on each side, less those in the label's own box,
  // leave those in the frame around it. The sprites end at row 56, well above this area.
  const int ring =
      countPixels(*image, 30, 94, 210, 146, changed) - countPixels(*image, 40, 104, 200, 136, changed);
  EXPECT_EQ(ring, 0) << "no text outside the label's box";
  EXPECT_EQ(countPixels(*image, 0, 0, 240, 160, [](Color4B c) { return c.a != 255; }), 0) << "saved opaque";
}

TEST_F(RendererTest, ChildrenDrawByZThenArrivalWithNegativeZBehindTheParent) {
  Ref<Node> root = Node::create();
  // Red covers [0, 10] x [0, 10], green [5, 15] x [0, 10], blue and yellow both [0, 10] x [5, 15],
  // and cyan [8, 12] x [0, 4]. Each sample below sits where one of these overlaps, or its absence,
  // decides the colour.
  Sprite* parent = placed(solidSprite(colorOf('R'), 10, 10), 0, 0);
  root->addChild(parent);
  parent->addChild(placed(solidSprite(colorOf('G'), 10, 10), 5, 0), -1);  // behind the parent
  parent->addChild(placed(solidSprite(colorOf('B'), 10, 10), 0, 5), 1);
  parent->addChild(placed(solidSprite(colorOf('Y'), 10, 10), 0, 5), 1);  // same z, arrived later: on top
  parent->addChild(placed(solidSprite(colorOf('C'), 4, 4), 8, 0), 0);    // z 0: after the parent

  Ref<Image> image = Renderer::render(root, 20, 20, 1);
  EXPECT_EQ(pixelAtPoint(*image, {9, 2}), colorOf('C')) << "z 0 draws over the parent";
  EXPECT_EQ(pixelAtPoint(*image, {6, 1}), colorOf('R')) << "the parent covers its negative-z child";
  // Beyond the parent's edge at x 10 and cyan's at x 12, so the negative-z child shows here: it is
  // drawn, merely covered elsewhere.
  EXPECT_EQ(pixelAtPoint(*image, {13, 2}), colorOf('G'));
  EXPECT_EQ(pixelAtPoint(*image, {2, 12}), colorOf('Y'));

  // Reordering takes effect at the next drawing.
  parent->getChildren()[0]->setLocalZOrder(5);
  // The first child is the green one, both by arrival and by z. At z 5 it moves from behind the
  // parent to the front, so (6, 1) changes from red to green.
  image = Renderer::render(root, 20, 20, 1);
  EXPECT_EQ(pixelAtPoint(*image, {6, 1}), colorOf('G'));
}

TEST_F(RendererTest, HiddenNodesAndTheirSubtreesAreNotDrawn) {
  Ref<Node> root = SolidLayer::create(kBackground, 30, 10);
  Sprite* shown = placed(solidSprite(colorOf('R'), 10, 10), 0, 0);
  Sprite* hidden = placed(solidSprite(colorOf('G'), 10, 10), 10, 0);
  hidden->setVisible(false);
  // Placed relative to its parent at x 10, it would cover x 22 to 27, outside the parent's own
  // picture. Skipping only the parent's picture would leave it visible.
  hidden->addChild(placed(solidSprite(colorOf('B'), 5, 5), 12, 0));  // a visible child of a hidden node
  // A plain node has no picture of its own, so this case tests only that hiding cuts off the
  // subtree.
  Node* hiddenGroup = Node::create();
  hiddenGroup->setVisible(false);
  hiddenGroup->addChild(placed(solidSprite(colorOf('Y'), 10, 10), 20, 0));
  root->addChild(shown);
  root->addChild(hidden);
  root->addChild(hiddenGroup);

  Ref<Image> image = Renderer::render(root, 30, 10, 1);
  EXPECT_EQ(pixelAtPoint(*image, {5, 5}), colorOf('R'));
  EXPECT_EQ(countPixels(*image, 10, 0, 30, 10, [](Color4B c) { return c != kBackground; }), 0);
}

TEST_F(RendererTest, OpacityPassesDownOnlyThroughControls) {
  Ref<Node> root = SolidLayer::create(Color4B(0, 0, 0, 255), 30, 10);
  // A see-through colour layer used as a holder: its children keep their own opacity.
  SolidLayer* holder = SolidLayer::create(Color4B(255, 255, 255, 0), 10, 10);
  // The holder's alpha is 0, so if it were passed down this sprite would vanish; instead x 0 to 10
  // must be pure white.
  holder->addChild(placed(solidSprite(colorOf('W'), 10, 10), 0, 0));
  root->addChild(holder);
  // A button at half opacity, tinted grey: its background shows faded and tinted.
  PushButton* button = PushButton::createWithBackground(solidSprite(colorOf('W'), 10, 10));
  button->setPosition(15, 5);
  button->setOpacity(128);
  button->setColor(Color3B(128, 128, 128));
  root->addChild(button);
  Menu* menu = Menu::create();
  menu->setContentSize(Size(10, 10));
  menu->setPosition(20, 0);
  // The child keeps its own full opacity, so only the menu's zero passed down to it can leave the
  // black layer showing at x 25.
  menu->setOpacity(0);
  menu->addChild(placed(solidSprite(colorOf('W'), 10, 10), 0, 0));
  root->addChild(menu);

  Ref<Image> image = Renderer::render(root, 30, 10, 1);
  EXPECT_EQ(pixelAtPoint(*image, {5, 5}), colorOf('W'));
  // White tinted by 128 gives 128, and half opacity over black gives 128 * 128 / 255, about 64.
  EXPECT_TRUE(near(pixelAtPoint(*image, {15, 5}), Color4B(64, 64, 64, 255)))
      << ::testing::PrintToString(pixelAtPoint(*image, {15, 5}));
  EXPECT_EQ(pixelAtPoint(*image, {25, 5}), Color4B(0, 0, 0, 255)) << "a transparent menu hides its entries";
}

TEST_F(RendererTest, BlendsSourceOverOntoATransparentImageWithStraightAlpha) {
  // A root with no picture leaves the image transparent, so the blended alpha can be read
  // directly.
  Ref<Node> root = Node::create();
  SolidLayer* red = SolidLayer::create(Color4B(255, 0, 0, 128), 10, 10);
  SolidLayer* blue = SolidLayer::create(Color4B(0, 0, 255, 128), 10, 10);
  // Red covers x 0 to 10 and blue x 5 to 15: they overlap from 5 to 10, and nothing is drawn from
  // 15 to 20.
  blue->setPosition(5, 0);
  root->addChild(red);
  root->addChild(blue);

  Ref<Image> image = Renderer::render(root, 20, 10, 1);
  EXPECT_EQ(pixelAtPoint(*image, {2, 5}), Color4B(255, 0, 0, 128)) << "colour kept, alpha as given";
  EXPECT_EQ(pixelAtPoint(*image, {17, 5}), Color4B(0, 0, 0, 0)) << "untouched pixels stay transparent";
  // Blue at 128 over red at 128: alpha 128 + 128 * 127 / 255 = 192, colour weighted by contribution.
  const Color4B both = pixelAtPoint(*image, {7, 5});
  // Red contributes 128 * 127 / 255 = 63.75 and blue 128, out of 191.75. Hence red 255 * 63.75 /
  // 191.75 = 85 and blue 255 * 128 / 191.75 = 170.
  EXPECT_TRUE(near(both, Color4B(85, 0, 170, 192))) << ::testing::PrintToString(both);
}

TEST_F(RendererTest, RejectsImpossibleSizesWithALogLine) {
  LogCapture log;
  Ref<Node> root = Node::create();
  EXPECT_EQ(Renderer::render(root, 0, 10, 1), nullptr);
  EXPECT_EQ(Renderer::render(root, 10, -1, 1), nullptr);
  EXPECT_TRUE(log.contains("cannot render"));
  // A missing tree is not an error, unlike a bad size: the picture is still made, with nothing
  // drawn on it.
  Image* empty = Renderer::render(nullptr, 4, 4, 1);
  ASSERT_NE(empty, nullptr) << "no tree: a transparent picture";
  EXPECT_EQ(pixel(*empty, 1, 1), Color4B(0, 0, 0, 0));
}

// Node kinds of a game: a card that derives from Sprite, and a marker kind of its own.
class CardSprite : public Sprite {};
// A type of its own, so the drawer registered for it below belongs to no node kind that other
// tests use.
class Marker : public Node {};

TEST_F(RendererTest, NewKindsDrawThroughRegisteredDrawersAndSubclassesInherit) {
  Ref<Node> root = Node::create();
  // 4 x 4 pixels of four bytes make 64, all 255: opaque white.
  Texture* texture = Texture::create(Image::createWithPixels(4, 4, std::vector<uint8_t>(64, 255)), "white");
  auto* card = new CardSprite();
  ASSERT_TRUE(card->initWithTexture(texture));
  // Hands the reference from new over to the release pool. Without it the card would outlive the
  // test and fail the live-object check in TearDown.
  card->autorelease();
  root->addChild(placed(card, 0, 0));
  auto* marker = new Marker();
  marker->init();
  marker->autorelease();
  marker->setContentSize(Size(4, 4));
  // The marker covers x 6 to 10 and y 0 to 4, its green child only x 6 to 8 and y 0 to 2. So (6.5,
  // 0.5) tests the child and (8.5, 3.5) the marker alone.
  marker->setPosition(6, 0);
  marker->addChild(placed(solidSprite(colorOf('G'), 2, 2), 0, 0));
  root->addChild(marker);

  Ref<Image> image = Renderer::render(root, 10, 4, 1);
  EXPECT_EQ(pixelAtPoint(*image, {2, 2}), colorOf('W')) << "a Sprite subclass draws as a sprite";
  EXPECT_EQ(pixelAtPoint(*image, {6.5f, 0.5f}), colorOf('G')) << "an unknown kind draws its children";
  EXPECT_EQ(pixelAtPoint(*image, {8.5f, 3.5f}), Color4B(0, 0, 0, 0)) << "and nothing of its own";

  // The drawer fills in the node's own coordinates: the rectangle starts at (0, 0), yet the colour
  // appears at the marker's position, x 6 onwards.
  Renderer::registerDrawer(std::type_index(typeid(Marker)), [](const Node& node, DrawContext& context) {
    context.fill(Rect(0, 0, node.getContentSize().width, node.getContentSize().height),
                 Color4B(255, 0, 255, 255));
  });
  // The same tree is drawn again, so the registration alone accounts for the change at (8.5, 3.5)
  // from transparent to magenta.
  image = Renderer::render(root, 10, 4, 1);
  EXPECT_EQ(pixelAtPoint(*image, {8.5f, 3.5f}), colorOf('M'));
  EXPECT_EQ(pixelAtPoint(*image, {6.5f, 0.5f}), colorOf('G')) << "children still draw over the node";
  EXPECT_EQ(pixelAtPoint(*image, {2, 2}), colorOf('W')) << "other kinds keep their drawers";
}

}  // namespace
}  // namespace rendertest
