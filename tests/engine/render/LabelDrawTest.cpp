// Label drawing: text in the label's colour inside its box (Latin and Japanese), alignment of lines,
// opacity and scale, determinism, and a missing font file.
#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/render/Font.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"

namespace rendertest {
namespace {

using namespace engine;

constexpr Color4B kBlack{0, 0, 0, 255};

class LabelDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(installFontMeasurer());
  }

  // A label with its box's lower-left corner at (x, y) on a black layer of width x height points.
  Ref<Image> drawLabel(TextLabel* label, float x, float y, int width, int height, float scale = 1) {
    Ref<Node> root = SolidLayer::create(kBlack, float(width), float(height));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(x, y);
    root->addChild(label);
    return Renderer::render(root, int(float(width) * scale), int(float(height) * scale), scale);
  }

  static int ink(const Image& image, int x0, int y0, int x1, int y1) {
    return countPixels(image, x0, y0, x1, y1, [](Color4B c) { return c != kBlack; });
  }
};

TEST_F(LabelDrawTest, TextShowsInsideItsBoxInTheLabelColour) {
  TextLabel* label = TextLabel::create("ソリティア Solitaire", "Helvetica", 24);
  label->setColor(Color3B(255, 255, 0));
  ASSERT_EQ(label->getContentSize(), Size(240, 24));  // 5 full-width + 10 half-width characters
  Ref<Image> image = drawLabel(label, 6, 8, 252, 40);
  const std::string path = temp.file("label.png");
  ASSERT_TRUE(image->savePng(path, false));
  keepCopy(path, "label-japanese.png");

  // The box in pixels from the top: x [6, 246), y [8, 32).
  const int inside = ink(*image, 6, 8, 246, 32);
  EXPECT_GT(inside, 800) << "strokes of fourteen letters";
  EXPECT_LT(inside, 240 * 24 / 2) << "text, not a filled box";
  EXPECT_EQ(ink(*image, 0, 0, 252, 40), inside) << "nothing outside the box";
  int solid = 0, partial = 0;
  for (int y = 8; y < 32; ++y) {
    for (int x = 6; x < 246; ++x) {
      const Color4B c = pixel(*image, x, y);
      EXPECT_EQ(c.b, 0) << "yellow over black has no blue";
      EXPECT_EQ(c.r, c.g);
      if (c.r == 255) ++solid;
      if (c.r > 0 && c.r < 255) ++partial;
    }
  }
  EXPECT_GT(solid, 150) << "stroke interiors are fully covered";
  EXPECT_GT(partial, 200) << "stroke edges are smoothed by coverage";
  // Each letter has ink of its own: every 24-pixel cell of the kana and every 12-pixel cell of the Latin.
  for (int k = 0; k < 5; ++k) EXPECT_GT(ink(*image, 6 + 24 * k, 8, 30 + 24 * k, 32), 40) << "kana " << k;
  for (int k = 0; k < 9; ++k) {
    EXPECT_GT(ink(*image, 138 + 12 * k, 8, 150 + 12 * k, 32), 10) << "letter " << k + 1 << " of Solitaire";
  }
  EXPECT_EQ(ink(*image, 126, 8, 138, 32), 0) << "the space";
}

TEST_F(LabelDrawTest, TheSameTextDrawsTheSamePixelsAndOtherTextOthers) {
  Ref<Image> first = drawLabel(TextLabel::create("ソ", "", 32), 0, 0, 32, 32);
  Ref<Image> again = drawLabel(TextLabel::create("ソ", "", 32), 0, 0, 32, 32);
  Ref<Image> other = drawLabel(TextLabel::create("リ", "", 32), 0, 0, 32, 32);
  EXPECT_EQ(first->rgba(), again->rgba());
  EXPECT_NE(first->rgba(), other->rgba());
}

TEST_F(LabelDrawTest, LinesAlignWithinTheLabel) {
  // "I" (10 wide) over "IIII" (40 wide) at size 20: the short line sits left, centred or right.
  struct Case {
    TextHAlign align;
    int inkFrom, inkTo;  // pixel columns, from the label's left edge, where the short line's ink lies
  } cases[] = {{TextHAlign::Left, 0, 10}, {TextHAlign::Center, 15, 25}, {TextHAlign::Right, 30, 40}};
  for (const Case& c : cases) {
    TextLabel* label = TextLabel::create("I\nIIII", "", 20);
    ASSERT_EQ(label->getContentSize(), Size(40, 40));
    label->setHorizontalAlignment(c.align);
    Ref<Image> image = drawLabel(label, 10, 10, 60, 60);
    // The first line is the top 20 pixels of the box: y [10, 30) from the top.
    const int line = ink(*image, 10, 10, 50, 30);
    EXPECT_GT(line, 20) << int(c.align);
    EXPECT_EQ(ink(*image, 10 + c.inkFrom, 10, 10 + c.inkTo, 30), line) << int(c.align);
    EXPECT_GT(ink(*image, 10, 30, 20, 50), 0) << "the long line spans the box";
    EXPECT_GT(ink(*image, 40, 30, 50, 50), 0);
  }
}

TEST_F(LabelDrawTest, OpacityFadesAndHidingRemovesTheText) {
  auto brightest = [](const Image& image) {
    int best = 0;
    for (size_t i = 0; i < image.rgba().size(); i += 4) best = std::max<int>(best, image.rgba()[i]);
    return best;
  };
  TextLabel* full = TextLabel::create("Hi", "", 30);
  EXPECT_EQ(brightest(*drawLabel(full, 0, 0, 40, 40)), 255);
  TextLabel* half = TextLabel::create("Hi", "", 30);
  half->setOpacity(128);
  EXPECT_NEAR(brightest(*drawLabel(half, 0, 0, 40, 40)), 128, 1);
  TextLabel* none = TextLabel::create("Hi", "", 30);
  none->setOpacity(0);
  EXPECT_EQ(brightest(*drawLabel(none, 0, 0, 40, 40)), 0);
  TextLabel* hidden = TextLabel::create("Hi", "", 30);
  hidden->setVisible(false);
  EXPECT_EQ(brightest(*drawLabel(hidden, 0, 0, 40, 40)), 0);
}

TEST_F(LabelDrawTest, ScaledLabelsAreDrawnAtTheirPixelSize) {
  Ref<Image> normal = drawLabel(TextLabel::create("Aa", "", 16), 0, 0, 32, 16);
  Ref<Image> doubled = drawLabel(TextLabel::create("Aa", "", 16), 0, 0, 32, 16, 2);
  const int small = ink(*normal, 0, 0, 32, 16), big = ink(*doubled, 0, 0, 64, 32);
  EXPECT_GT(big, small * 3) << "four times the pixels, drawn from a bigger glyph";
  EXPECT_LT(big, small * 5);
  int solid = 0;
  for (size_t i = 0; i < doubled->rgba().size(); i += 4) solid += doubled->rgba()[i] == 255 ? 1 : 0;
  EXPECT_GT(solid, 40) << "sharp strokes, not a blown-up small picture";
}

TEST_F(LabelDrawTest, EmptyTextAndZeroSizesDrawNothing) {
  EXPECT_EQ(ink(*drawLabel(TextLabel::create("", "", 20), 0, 0, 20, 20), 0, 0, 20, 20), 0);
  TextLabel* zero = TextLabel::create("A", "", 20);
  zero->setFontSize(0);
  EXPECT_EQ(ink(*drawLabel(zero, 0, 0, 20, 20), 0, 0, 20, 20), 0);
  TextLabel* spaces = TextLabel::create("   \n ", "", 20);
  EXPECT_EQ(ink(*drawLabel(spaces, 0, 0, 80, 40), 0, 0, 80, 40), 0);
}

TEST_F(LabelDrawTest, WithoutTheFontFileLabelsDrawNothingAndNothingBreaks) {
  LogCapture log;
  ASSERT_FALSE(Font::instance().load(temp.file("gone.ttf")));
  TextLabel* label = TextLabel::create("Hello", "", 20);
  Ref<Image> image = drawLabel(label, 0, 0, 120, 40);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ink(*image, 0, 0, 120, 40), 0);
  EXPECT_TRUE(log.contains("cannot open the font file"));
}

}  // namespace
}  // namespace rendertest
