// Sprite drawing: placement by anchor, position, scale and rotation, rotated and trimmed sheet frames, flips,
// tint and opacity, the content scale, sampling that stays inside a frame; nine-slice sprites and clipping
// panes.
#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/ScrollPane.h"

namespace rendertest {
namespace {

using namespace engine;

// The "quad" picture: 4 x 4, red top-left, green top-right, blue bottom-left, yellow bottom-right.
const Picture kQuad = {"RRGG", "RRGG", "BBYY", "BBYY"};
// The same picture turned 90 degrees clockwise, as a sheet stores a rotated frame.
const Picture kQuadTurned = {"BBRR", "BBRR", "YYGG", "YYGG"};

class SpriteDrawTest : public RenderTest {
 protected:
  // A sheet with the picture upright at (0, 0) and turned at (4, 0), and a trimmed copy.
  void addQuadSheet() {
    Picture sheet;
    for (size_t row = 0; row < 4; ++row) sheet.push_back(kQuad[row] + kQuadTurned[row] + kQuad[row]);
    addSheet("quads", sheet,
             {{"upright", Rect(0, 0, 4, 4)},
              {"turned", Rect(4, 0, 4, 4), true},
              // Trimmed out of a 10 x 8 picture, its centre 2 right of and 1 below the original's centre.
              {"trimmed", Rect(8, 0, 4, 4), false, Vec2(2, -1), Size(10, 8)}});
  }

  // The quarter colours of a drawn quad whose quarters are centred on the given points.
  void expectQuarters(const Image& image, Vec2 topLeft, Vec2 topRight, Vec2 bottomLeft, Vec2 bottomRight,
                      float scale = 1) {
    EXPECT_EQ(pixelAtPoint(image, topLeft, scale), colorOf('R'));
    EXPECT_EQ(pixelAtPoint(image, topRight, scale), colorOf('G'));
    EXPECT_EQ(pixelAtPoint(image, bottomLeft, scale), colorOf('B'));
    EXPECT_EQ(pixelAtPoint(image, bottomRight, scale), colorOf('Y'));
  }

  // A sprite of a frame with its lower-left corner at the origin.
  static Sprite* placed(const std::string& frame) {
    Sprite* sprite = Sprite::create(frame);
    EXPECT_NE(sprite, nullptr) << frame;
    if (sprite) sprite->setAnchorPoint(Vec2(0, 0));
    return sprite;
  }

  Ref<Image> draw(Node* node, int width, int height, float scale = 1) {
    Ref<Node> root = Node::create();
    root->addChild(node);
    return Renderer::render(root, width, height, scale);
  }
};

TEST_F(SpriteDrawTest, AnchorPositionAndScalePlaceThePicture) {
  addQuadSheet();
  struct Case {
    const char* what;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    Rect covered;  // in points
  };
  const Case cases[] = {
      {"centre anchor", {0.5f, 0.5f}, {10, 10}, 1, 1, Rect(8, 8, 4, 4)},
      {"lower-left anchor", {0, 0}, {10, 10}, 1, 1, Rect(10, 10, 4, 4)},
      {"top-right anchor, scale 2", {1, 1}, {20, 20}, 2, 2, Rect(12, 12, 8, 8)},
      {"stretched 3 x 1", {0, 0}, {1, 2}, 3, 1, Rect(1, 2, 12, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* sprite = Sprite::create("upright");
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(c.position);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    Ref<Image> image = draw(sprite, 24, 24);
    const Rect& r = c.covered;
    const float qx = r.size.width / 4, qy = r.size.height / 4;
    expectQuarters(*image, {r.getMinX() + qx, r.getMaxY() - qy}, {r.getMaxX() - qx, r.getMaxY() - qy},
                   {r.getMinX() + qx, r.getMinY() + qy}, {r.getMaxX() - qx, r.getMinY() + qy});
    auto drawn = [](Color4B p) { return p.a != 0; };
    const int top = int(24 - r.getMaxY());
    EXPECT_EQ(countPixels(*image, 0, 0, 24, 24, drawn), int(r.size.width * r.size.height)) << "nothing else";
    EXPECT_EQ(countPixels(*image, int(r.getMinX()), top, int(r.getMaxX()), top + int(r.size.height), drawn),
              int(r.size.width * r.size.height));
  }
}

TEST_F(SpriteDrawTest, RotationTurnsClockwiseAboutTheAnchor) {
  addQuadSheet();
  Sprite* sprite = Sprite::create("upright");
  sprite->setPosition(10, 10);
  sprite->setRotation(90);
  Ref<Image> image = draw(sprite, 20, 20);
  // A quarter turn clockwise: the top-left quarter (red) goes to the top right, and so on round.
  expectQuarters(*image, {11, 11}, {11, 9}, {9, 11}, {9, 9});

  sprite->setRotation(45);
  image = Renderer::render(sprite->getParent(), 20, 20, 1);
  EXPECT_EQ(pixelAtPoint(*image, {10, 11.5f}), colorOf('R')) << "red on top after an eighth turn";
  EXPECT_EQ(pixelAtPoint(*image, {7, 13}), Color4B(0, 0, 0, 0)) << "the corners of the box stay empty";
}

TEST_F(SpriteDrawTest, RotatedAndTrimmedFramesShowUprightAtTheirPlace) {
  addQuadSheet();
  Ref<Image> upright = draw(placed("upright"), 10, 10);
  Ref<Image> turned = draw(placed("turned"), 10, 10);
  EXPECT_EQ(turned->rgba(), upright->rgba()) << "a rotated frame draws as the upright picture";
  expectQuarters(*turned, {1, 3}, {3, 3}, {1, 1}, {3, 1});

  // Trimmed: content 10 x 8; the 4 x 4 picture's centre at (5 + 2, 4 - 1).
  Sprite* trimmed = placed("trimmed");
  EXPECT_EQ(trimmed->getContentSize(), Size(10, 8));
  Ref<Image> image = draw(trimmed, 10, 8);
  expectQuarters(*image, {6, 4}, {8, 4}, {6, 2}, {8, 2});
  EXPECT_EQ(countPixels(*image, 0, 0, 10, 8, [](Color4B p) { return p.a != 0; }), 16);
}

TEST_F(SpriteDrawTest, FlipsMirrorThePicture) {
  addQuadSheet();
  Sprite* flippedX = placed("turned");
  flippedX->setFlippedX(true);
  expectQuarters(*draw(flippedX, 4, 4), {3, 3}, {1, 3}, {3, 1}, {1, 1});
  Sprite* flippedY = placed("upright");
  flippedY->setFlippedY(true);
  expectQuarters(*draw(flippedY, 4, 4), {1, 1}, {3, 1}, {1, 3}, {3, 3});
}

TEST_F(SpriteDrawTest, TintMultipliesAndOpacityFades) {
  temp.write("grey.png", solidPng(2, 2, Color4B(200, 100, 50, 255)));
  temp.write("glass.png", solidPng(2, 2, Color4B(255, 255, 255, 128)));
  struct Case {
    const char* file;
    Color3B tint;
    uint8_t opacity;
    Color4B expected;  // over an opaque black layer
  };
  const Case cases[] = {
      {"grey.png", Color3B::WHITE, 255, {200, 100, 50, 255}},
      {"grey.png", Color3B(128, 255, 0), 255, {100, 100, 0, 255}},
      {"grey.png", Color3B::WHITE, 0, {0, 0, 0, 255}},
      {"grey.png", Color3B::WHITE, 51, {40, 20, 10, 255}},
      {"glass.png", Color3B::WHITE, 255, {128, 128, 128, 255}},
      {"glass.png", Color3B(255, 0, 0), 128, {64, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.file << " tint " << c.tint.toRGB() << " opacity " << int(c.opacity));
    Ref<Node> root = SolidLayer::create(Color4B(0, 0, 0, 255), 2, 2);
    Sprite* sprite = Sprite::create(c.file);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(1, 1);
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    root->addChild(sprite);
    Ref<Image> image = Renderer::render(root, 2, 2, 1);
    EXPECT_TRUE(near(pixel(*image, 0, 0), c.expected, 1)) << ::testing::PrintToString(pixel(*image, 0, 0));
  }
}

TEST_F(SpriteDrawTest, HighResolutionPicturesDrawPixelForPixelAtTheirScale) {
  setContentScale(2);
  Picture big;
  for (const std::string& row : kQuad) {
    std::string wide;
    for (char c : row) wide += std::string(2, c);
    big.push_back(wide);
    big.push_back(wide);
  }
  temp.write("quad8.png", pngOf(big));  // 8 x 8 pixels: 4 x 4 points
  Sprite* sprite = Sprite::create("quad8.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
  sprite->setAnchorPoint(Vec2(0, 0));
  Ref<Image> image = draw(sprite, 8, 8, 2);
  EXPECT_EQ(image->rgba(), Image::decodeBytes(pngOf(big))->rgba());
}

TEST_F(SpriteDrawTest, ScaledAndTurnedFramesNeverShowTheirNeighbours) {
  // Two frames side by side: red and green. A red sprite drawn large and turned must stay red.
  addSheet("pair", {"RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "RRRRGGGG"},
           {{"red", Rect(0, 0, 4, 4)}, {"green", Rect(4, 0, 4, 4)}});
  Sprite* sprite = Sprite::create("red");
  sprite->setPosition(20, 20);
  sprite->setScale(7.3f);
  sprite->setRotation(30);
  Ref<Image> image = draw(sprite, 40, 40);
  EXPECT_GT(countPixels(*image, 0, 0, 40, 40, [](Color4B p) { return p == colorOf('R'); }), 600);
  EXPECT_EQ(countPixels(*image, 0, 0, 40, 40, [](Color4B p) { return p.g != 0 || p.b != 0; }), 0);
  EXPECT_EQ(countPixels(*image, 0, 0, 40, 40, [](Color4B p) { return p.a != 0 && p.a != 255; }), 0)
      << "edges are not smoothed";
}

TEST_F(SpriteDrawTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 6 x 6: 2-pixel corners red, green, blue, yellow; edges cyan; centre white.
  addSheet("panel", {"RRCCGG", "RRCCGG", "CCWWCC", "CCWWCC", "BBCCYY", "BBCCYY"},
           {{"panel", Rect(0, 0, 6, 6)}});
  NinePatch* patch = NinePatch::create("panel");
  ASSERT_NE(patch, nullptr);
  patch->setCapInsets(Rect(2, 2, 2, 2));
  patch->setPreferredSize(Size(20, 10));
  patch->setAnchorPoint(Vec2(0, 0));
  Ref<Image> image = draw(patch, 20, 10);
  expectQuarters(*image, {1, 9}, {19, 9}, {1, 1}, {19, 1});
  EXPECT_EQ(pixelAtPoint(*image, {2.5f, 9}), colorOf('C')) << "a corner keeps its width";
  EXPECT_EQ(pixelAtPoint(*image, {1, 7.5f}), colorOf('C')) << "a corner keeps its height";
  EXPECT_EQ(pixelAtPoint(*image, {10, 9}), colorOf('C')) << "the top edge stretches";
  EXPECT_EQ(pixelAtPoint(*image, {1, 5}), colorOf('C')) << "the left edge stretches";
  EXPECT_EQ(countPixels(*image, 2, 2, 18, 8, [](Color4B p) { return p == colorOf('W'); }), 16 * 6);
  EXPECT_EQ(countPixels(*image, 0, 0, 20, 10, [](Color4B p) { return p.a != 255; }), 0)
      << "no gaps between slices";
}

TEST_F(SpriteDrawTest, ScrollPanesClipTheirContentToTheView) {
  ScrollPane* pane = ScrollPane::create(Size(10, 10));
  ASSERT_NE(pane, nullptr);
  pane->setPosition(5, 5);
  pane->addChild(SolidLayer::create(Color4B(255, 0, 0, 255), 30, 30));
  Ref<Image> image = draw(pane, 20, 20);
  auto red = [](Color4B p) { return p == colorOf('R'); };
  EXPECT_EQ(countPixels(*image, 0, 0, 20, 20, red), 100);
  EXPECT_EQ(countPixels(*image, 5, 5, 15, 15, red), 100);

  pane->setClippingToBounds(false);
  image = Renderer::render(pane->getParent(), 20, 20, 1);
  EXPECT_EQ(countPixels(*image, 0, 0, 20, 20, red), 15 * 15);
}

TEST_F(SpriteDrawTest, MalformedSheetsAndPicturesGiveNoSpriteAndALogLine) {
  temp.write("garbage.plist", "<plist><dict><key>frames</key><string>not frames");
  temp.write("garbage.png", pngOf(kQuad));
  temp.write("noimage.plist", sheetPlist({{"lost", Rect(0, 0, 4, 4)}}, "noimage.png"));
  temp.write("badimage.plist", sheetPlist({{"broken", Rect(0, 0, 4, 4)}}, "badimage.png"));
  temp.write("badimage.png", "\x89PNG\r\n\x1a\n but then nothing a decoder wants");
  std::string cut = pngOf(kQuad);
  temp.write("cut.png", cut.substr(0, cut.size() / 2));
  struct Case {
    const char* sheet;   // "" for a plain picture
    const char* sprite;  // file or frame name
    const char* logged;  // part of the log line
  } cases[] = {
      {"garbage.plist", "garbage", "garbage.plist"},
      {"noimage.plist", "lost", "noimage"},
      {"badimage.plist", "broken", "badimage"},
      {"", "cut.png", "cut.png"},
      {"", "absent.png", "absent.png"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    if (*c.sheet) {
      EXPECT_FALSE(FrameAtlas::instance().addSheet(c.sheet)) << c.sheet;
    }
    EXPECT_EQ(Sprite::create(c.sprite), nullptr) << c.sprite;
    EXPECT_TRUE(log.contains(c.logged)) << c.sprite << ":\n" << log.text();
  }
}

TEST_F(SpriteDrawTest, FramesReachingPastTheirImageAreRefusedOrDrawnInsideIt) {
  // A sheet description that claims more than its 4 x 4 image holds.
  temp.write("liar.png", pngOf(kQuad));
  temp.write("liar.plist",
             sheetPlist({{"huge", Rect(2, 2, 40, 40)}, {"beyond", Rect(100, 100, 4, 4), true}}, "liar.png"));
  LogCapture log;
  const bool added = FrameAtlas::instance().addSheet("liar.plist");
  for (const char* name : {"huge", "beyond"}) {
    Sprite* sprite = Sprite::create(name);
    if (!added) {
      EXPECT_EQ(sprite, nullptr) << name;
      continue;
    }
    ASSERT_NE(sprite, nullptr) << name;
    sprite->setPosition(25, 25);
    sprite->setRotation(10);
    Ref<Image> image = draw(sprite, 50, 50);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(countPixels(*image, 0, 0, 50, 50, [](Color4B p) { return p.a != 0 && p.a != 255; }), 0) << name;
  }
  if (!added) {
    EXPECT_TRUE(log.contains("liar")) << log.text();
  }
}

TEST_F(SpriteDrawTest, ASpriteWithoutAPictureDrawsOnlyItsChildren) {
  Sprite* empty = Sprite::create();
  ASSERT_NE(empty, nullptr);
  empty->setContentSize(Size(10, 10));
  empty->setAnchorPoint(Vec2(0, 0));
  empty->addChild(SolidLayer::create(Color4B(0, 0, 255, 255), 2, 2));
  Ref<Image> image = draw(empty, 10, 10);
  EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, [](Color4B p) { return p.a != 0; }), 4);
}

}  // namespace
}  // namespace rendertest
