// Sprite drawing: placement by anchor, position, scale and rotation, rotated and trimmed sheet frames, flips,
// tint and opacity, the content scale, sampling that stays inside a frame; nine-slice sprites and clipping
// panes.
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/SolidLayer.h"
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

// The textbook sampling, in doubles: a pixel whose centre lies inside the sprite shows the bilinear mix of
// the premultiplied texels around the point (clamped at the picture's edge), or the texel under it where
// picture pixels land one to one on image pixels; tinted and faded, "source over" what lies below.
struct Reference {
  const Image& picture;
  AffineTransform pixelsToLocal;
  Color3B tint;
  double opacity;
  bool nearest;

  // Premultiplied (r, g, b, a) in 0..255, or nothing when the centre is outside or within a hair of an edge.
  std::optional<std::array<double, 4>> at(int x, int y) const {
    const Vec2 local = pixelsToLocal.apply(Vec2(float(x) + 0.5f, float(y) + 0.5f));
    const double w = picture.width(), h = picture.height();
    const double lx = local.x, ly = local.y;
    if (lx < 1e-3 || ly < 1e-3 || lx > w - 1e-3 || ly > h - 1e-3) return std::nullopt;
    // Nearest: the texel under the point, as a mix that gives it all the weight.
    const double fx = lx - (nearest ? 0 : 0.5), fy = (h - ly) - (nearest ? 0 : 0.5);
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const double wx = nearest ? 0 : fx - x0, wy = nearest ? 0 : fy - y0;
    std::array<double, 4> sum{};
    for (int k = 0; k < 4; ++k) {
      const int tx = std::clamp(int(x0) + k % 2, 0, picture.width() - 1);
      const int ty = std::clamp(int(y0) + k / 2, 0, picture.height() - 1);
      const Color4B c = pixel(picture, tx, ty);
      const double weight = (k % 2 ? wx : 1 - wx) * (k / 2 ? wy : 1 - wy), a = c.a / 255.0;
      sum[0] += weight * c.r * a, sum[1] += weight * c.g * a, sum[2] += weight * c.b * a,
          sum[3] += weight * c.a;
    }
    const double fade = opacity / 255;
    return std::array<double, 4>{sum[0] * tint.r / 255 * fade, sum[1] * tint.g / 255 * fade,
                                 sum[2] * tint.b / 255 * fade, sum[3] * fade};
  }
};

TEST_F(SpriteDrawTest, SampledPicturesMatchTextbookBilinearWithinRounding) {
  // 6 x 5 texels of every colour, alpha from clear to opaque, so edges, clamping and premultiplying all
  // show.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint8_t alpha = y == 0 ? 255 : uint8_t(std::min(255, x * 60 + y * 20));
      rgba.insert(rgba.end(),
                  {uint8_t(x * 50), uint8_t(255 - y * 60), uint8_t((x * 90 + y * 70) % 256), alpha});
    }
  }
  Texture* texture = Texture::create(Image::createWithPixels(6, 5, std::move(rgba)), "gradient");
  struct Case {
    const char* what;
    float rotation, scale, x, y;
    uint8_t opacity;
    Color3B tint;
    bool overFelt;  // an opaque layer below, else the transparent image
  };
  const Case cases[] = {
      {"turned and enlarged", 30, 7.3f, 12, 6, 255, Color3B::WHITE, true},
      {"upright, enlarged, faded", 0, 3.5f, 9, 7, 200, Color3B::WHITE, true},
      {"turned back, tinted and faded", -100, 5, 35, 30, 128, Color3B(200, 100, 50), true},
      {"turned onto a transparent image", 45, 6, 4, 8, 255, Color3B::WHITE, false},
      {"upright between pixels", 0, 1, 10.3f, 10.7f, 255, Color3B::WHITE, true},
      {"pixel for pixel", 0, 1, 10, 10, 180, Color3B::WHITE, true},
  };
  const Color4B felt(30, 90, 50, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Node> root = c.overFelt ? static_cast<Node*>(SolidLayer::create(felt, 48, 48)) : Node::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(c.x, c.y);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.tint);
    root->addChild(sprite);
    Ref<Image> image = Renderer::render(root, 48, 48, 1);
    const AffineTransform toPixels =
        sprite->getNodeToParentTransform().concat(Renderer::pixelTransform(48, 1));
    const bool oneToOne = c.scale == 1 && int(c.rotation) % 90 == 0;
    const Reference reference{*texture->image(), toPixels.inverse(), c.tint, double(c.opacity), oneToOne};
    int compared = 0, worst = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        const auto expected = reference.at(x, y);
        if (!expected) continue;
        ++compared;
        const Color4B got = pixel(*image, x, y);
        // Compared premultiplied: over felt the result is opaque; over nothing its colour times its alpha.
        const double below = c.overFelt ? 1 - (*expected)[3] / 255 : 0;
        const double want[4] = {(*expected)[0] + below * felt.r, (*expected)[1] + below * felt.g,
                                (*expected)[2] + below * felt.b, c.overFelt ? 255 : (*expected)[3]};
        const double have[4] = {got.r * got.a / 255.0, got.g * got.a / 255.0, got.b * got.a / 255.0,
                                double(got.a)};
        for (int k = 0; k < 4; ++k) worst = std::max(worst, int(std::lround(std::fabs(want[k] - have[k]))));
      }
    }
    EXPECT_GT(compared, 20);
    // NOTE: 8-bit weights and a rounding after each step of the mix leave up to three levels of difference.
    EXPECT_LE(worst, 3);
  }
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
