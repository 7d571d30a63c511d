// Text labels and colour layers: deterministic measuring, lines, fonts, alignment, colour state.
#include "engine/scene/TextLabel.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Window.h"

namespace engine {
namespace {

using testing::SceneTest;

class TextLabelTest : public SceneTest {
 protected:
  // The measurer is static and outlives a test. One test installs a lambda holding a reference to
  // a local vector, which would dangle once the test body returns, so it is removed here even if
  // an assertion ended the test early.
  void TearDown() override {
    TextLabel::setMeasurer({});
    SceneTest::TearDown();
  }
};

struct MeasureCase {
  const char* name;
  std::string text;
  float size;
  Size expected;
};

class DefaultMeasureTest : public SceneTest, public ::testing::WithParamInterface<MeasureCase> {};

// The expected sizes follow one rule: width is 0.6 x font size x code points of the longest line,
// height is 1.2 x font size x number of lines. Empty text is the exception and measures 0 x 0.
TEST_P(DefaultMeasureTest, WidthFollowsTheLongestLineInCodePointsAndHeightTheLineCount) {
  Size s = TextLabel::defaultMeasure(GetParam().text, "any", GetParam().size);
  EXPECT_FLOAT_EQ(s.width, GetParam().expected.width);
  EXPECT_FLOAT_EQ(s.height, GetParam().expected.height);
}

// For "ab\nabcd\na" at size 10, four code points of 6 give a width of 24 and three lines of 12
// give 36. The emoji row has two code points in five bytes, so at size 20 its width is 2 x 12 =
// 24; counting bytes would give 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultMeasureTest,
    ::testing::Values(
        MeasureCase{"empty", "", 20, {0, 0}}, MeasureCase{"one_line", "abc", 10, {18, 12}},
        MeasureCase{"longest_line_wins", "ab\nabcd\na", 10, {24, 36}},
        MeasureCase{"trailing_newline_adds_a_line", "x\n", 10, {6, 24}},
        MeasureCase{"multibyte_counts_code_points", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 10, {18, 12}},
        MeasureCase{"emoji_is_one_code_point", "\xF0\x9F\x98\x80!", 20, {24, 24}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TextLabelTest, ContentSizeFollowsTextAndFontSize) {
  TextLabel* label = TextLabel::create("Hello", "Arial", 10);
  EXPECT_EQ(label->getContentSize(), Size(30, 12));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The longest line still has five characters, so the width stays 30 while the second line
  // doubles the height to 24.
  label->setText("Hi\nthere");
  EXPECT_EQ(label->getContentSize(), Size(30, 24));
  label->setFontSize(20);
  EXPECT_EQ(label->getContentSize(), Size(60, 48));
  EXPECT_EQ(label->getLines(), (std::vector<std::string>{"Hi", "there"}));
  // The bounding box centres on the position.
  label->setPosition(100, 100);
  // With the anchor in the middle, the origin is the position less half the size: 100 - 30 = 70
  // and 100 - 24 = 76.
  EXPECT_EQ(label->getBoundingBox(), Rect(70, 76, 60, 48));
}

TEST_F(TextLabelTest, AnInstalledMeasurerIsUsedWithTextFontAndSizeUntilRemoved) {
  std::vector<std::string> seen;
  TextLabel::setMeasurer([&](const std::string& text, const std::string& font, float size) {
    seen.push_back(text + "|" + font + "|" + std::to_string(int(size)));
    // Deliberately unlike the default rule: "abcd" at 14 gives 4 x 14 here and 33.6 wide by
    // default, so the results show which measurer ran.
    return Size(float(text.size()), size);
  });
  TextLabel* label = TextLabel::create("abcd", "Gothic", 14);
  EXPECT_EQ(label->getContentSize(), Size(4, 14));
  // Changing the font measures again at once, so the last recorded call carries the new name.
  label->setFontName("Mincho");
  EXPECT_EQ(seen.back(), "abcd|Mincho|14");

  TextLabel::setMeasurer({});
  EXPECT_EQ(label->getContentSize(), Size(4, 14)) << "labels keep their size until measured again";
  label->remeasure();
  EXPECT_FLOAT_EQ(label->getContentSize().width, 0.6f * 14 * 4);
}

TEST_F(TextLabelTest, KeepsFontColourAndAlignment) {
  TextLabel* label = TextLabel::create("a", "Font", 12);
  EXPECT_EQ(label->getHorizontalAlignment(), TextHAlign::Left);
  EXPECT_EQ(label->getVerticalAlignment(), TextVAlign::Top);
  label->setHorizontalAlignment(TextHAlign::Center);
  label->setVerticalAlignment(TextVAlign::Bottom);
  label->setColor(Color3B::fromRGB(0x123456));
  EXPECT_EQ(label->getHorizontalAlignment(), TextHAlign::Center);
  EXPECT_EQ(label->getVerticalAlignment(), TextVAlign::Bottom);
  EXPECT_EQ(label->getColor().toRGB(), 0x123456u);
  EXPECT_EQ(label->getFontName(), "Font");
  EXPECT_EQ(label->getText(), "a");
}

class SolidLayerTest : public SceneTest {};

TEST_F(SolidLayerTest, KeepsColourOpacityAndSize) {
  // The window size is shared state, so it is saved here and put back at the end for later tests.
  Size saved = windowSize();
  setWindowSize(Size(320, 480));
  // Without an explicit size the layer takes the window's, so the window size must be set first.
  SolidLayer* full = SolidLayer::create(Color4B(10, 20, 30, 128));
  EXPECT_EQ(full->getContentSize(), Size(320, 480));
  EXPECT_EQ(full->getColor(), Color3B(10, 20, 30));
  EXPECT_EQ(full->getOpacity(), 128);

  SolidLayer* row = SolidLayer::create(Color4B(0xCC, 0xCC, 0xCC, 255), 200, 40);
  EXPECT_EQ(row->getContentSize(), Size(200, 40));
  Color3B saved3 = row->getColor();
  row->setColor(Color3B::fromRGB(0x336699));
  row->setColor(saved3);
  EXPECT_EQ(row->getColor().toRGB(), 0xCCCCCCu);
  row->changeWidth(50);
  row->changeHeight(60);
  EXPECT_EQ(row->getContentSize(), Size(50, 60));
  // Replaces colour and opacity together, unlike setColor above, which takes no alpha.
  row->setColor4B(Color4B(1, 2, 3, 4));
  EXPECT_EQ(row->getColor4B(), Color4B(1, 2, 3, 4));
  setWindowSize(saved);
}

}  // namespace
}  // namespace engine
