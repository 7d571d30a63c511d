// Text metrics from the one font file: sizes in points, line placement by alignment, UTF-8 decoding,
// the measurer handed to labels, and what happens without a usable font file.
#include "engine/render/Font.h"

#include "RenderTestSupport.h"
#include "engine/render/FontMetrics.h"
#include "engine/scene/TextLabel.h"

namespace rendertest {
namespace {

using namespace engine;

class FontMetricsTest : public RenderTest {};

TEST_F(FontMetricsTest, MeasuresHalfAndFullWidthTextOnTheGothicFace) {
  ASSERT_TRUE(Font::instance().ensureLoaded());
  EXPECT_EQ(Font::instance().path(), Font::kDefaultPath);
  // The face is monospaced by width class: Latin half an em, kana and kanji a whole one; a line is one em.
  struct Case {
    const char* text;
    float size;
    // Width is that of the widest line. "Best 記録" at 10 is five half-width characters of 5 plus
    // two full ones of 10, so 45. "two\nlines" at 12 takes its width from "lines", 5 x 6 = 30. A
    // trailing newline opens another line, so "trailing\n" is 20 high.
    Size expected;
  } cases[] = {
      {"", 16, Size(0, 0)},
      {"A", 20, Size(10, 20)},
      {"Score 120", 16, Size(72, 16)},
      {"ソリティア", 24, Size(120, 24)},
      {"Best 記録", 10, Size(45, 10)},
      {"two\nlines", 12, Size(30, 24)},
      {"trailing\n", 10, Size(40, 20)},
      {"tab\there", 10, Size(35, 10)},  // a control character takes no room
  };
  for (const Case& c : cases) {
    const Size got = FontMetrics::measure(c.text, c.size);
    EXPECT_NEAR(got.width, c.expected.width, 0.01f) << c.text;
    EXPECT_NEAR(got.height, c.expected.height, 0.01f) << c.text;
  }
}

TEST_F(FontMetricsTest, SizesScaleLinearlyWithTheFontSize) {
  const Size small = FontMetrics::measure("Pyramid 13 ピラミッド", 10);
  // The factors give sizes 8, 17 and 30. Rounding each advance to whole pixels would break the
  // proportion.
  for (float k : {0.8f, 1.7f, 3.0f}) {
    const Size big = FontMetrics::measure("Pyramid 13 ピラミッド", 10 * k);
    EXPECT_NEAR(big.width, small.width * k, 0.01f) << k;
    EXPECT_NEAR(big.height, small.height * k, 0.01f) << k;
  }
}

TEST_F(FontMetricsTest, LaysLinesOutByAlignment) {
  // Lines "ab" (10 wide) and "abcd" (20 wide) at size 10 in a 40 x 30 box.
  struct Case {
    TextHAlign h;
    TextVAlign v;
    // The two lines form a block 20 high in a box of 30, leaving 10 free: none above for top, 5
    // for centre, 10 for bottom. Each line is aligned by its own width, so centring gives (40 -
    // 10) / 2 = 15 and (40 - 20) / 2 = 10.
    float firstX, secondX, firstBaselineFromBlockTop;
  } cases[] = {
      {TextHAlign::Left, TextVAlign::Top, 0, 0, 0},
      {TextHAlign::Center, TextVAlign::Center, 15, 10, 5},
      {TextHAlign::Right, TextVAlign::Bottom, 30, 20, 10},
  };
  // Baselines are measured downwards from the top of the box, and the first lies one ascender
  // below the top of the block. The bounds catch a face with an implausible value before it is
  // used in the expectations.
  const float ascender = FontMetrics::ascender(10);
  ASSERT_GT(ascender, 5);
  ASSERT_LT(ascender, 10);
  for (const Case& c : cases) {
    const auto lines = FontMetrics::layout("ab\nabcd", 10, Size(40, 30), c.h, c.v);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x, c.firstX, 0.01f);
    EXPECT_NEAR(lines[1].x, c.secondX, 0.01f);
    EXPECT_NEAR(lines[0].width, 10, 0.01f);
    EXPECT_NEAR(lines[0].baseline, c.firstBaselineFromBlockTop + ascender, 0.01f);
    EXPECT_NEAR(lines[1].baseline - lines[0].baseline, 10, 0.01f) << "one line height apart";
    EXPECT_EQ(lines[1].text, U"abcd");
  }
  EXPECT_TRUE(FontMetrics::layout("", 10, Size(40, 30), TextHAlign::Left, TextVAlign::Top).empty());
}

TEST_F(FontMetricsTest, DecodesUtf8AndReplacesWhatIsMalformed) {
  struct Case {
    std::string bytes;
    // Every byte that cannot be part of a valid sequence becomes its own U+FFFD, so the two bytes
    // of the overlong form give two. Decoding resumes at the next byte, which is why the "(" after
    // a broken lead byte survives.
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE3\x82\xBD\xE3\x83\xAA", U"ソリ"},
      {"\xF0\x9F\x82\xA1", U"\U0001F0A1"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xE3\x82", U"\uFFFD\uFFFD"},                      // cut short at the end
      {"\x80x", U"\uFFFDx"},                              // a stray continuation byte
      {"\xE3(x", U"\uFFFD(x"},                            // a sequence broken by ASCII
      {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"a\xEF\xBF\xBD"
       "b",
       U"a\uFFFDb"},  // a real U+FFFD is one character
  };
  for (const Case& c : cases) {
    // Malformed bytes may not be printable, so a failure message shows them escaped.
    EXPECT_EQ(FontMetrics::decodeUtf8(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(FontMetricsTest, TheInstalledMeasurerGivesLabelsTheirRealSize) {
  // Made before the measurer is installed, so its size comes from the default measure.
  TextLabel* before = TextLabel::create("Hello", "Helvetica", 20);
  EXPECT_EQ(before->getContentSize(), TextLabel::defaultMeasure("Hello", "Helvetica", 20));
  ASSERT_TRUE(installFontMeasurer());
  EXPECT_EQ(TextLabel::measure("Hello", "Arial", 20), Size(50, 20)) << "the font name asked for is not used";
  TextLabel* after = TextLabel::create("Hello", "Helvetica", 20);
  EXPECT_EQ(after->getContentSize(), Size(50, 20));
  // Setting the text measures again: the first line has five full-width characters of 20, so 100,
  // and two lines make 40. Halving the font size below halves both.
  after->setText("ソリティア\n1");
  EXPECT_EQ(after->getContentSize(), Size(100, 40));
  after->setFontSize(10);
  EXPECT_EQ(after->getContentSize(), Size(50, 20));
  // Brings a label made before the installation to the same size as one made after it.
  before->remeasure();
  EXPECT_EQ(before->getContentSize(), Size(50, 20));
}

TEST_F(FontMetricsTest, WithoutAFontFileLabelsKeepTheDefaultMeasureAndALogLineSaysWhy) {
  LogCapture log;
  EXPECT_FALSE(Font::instance().load(temp.file("missing.ttf")));
  EXPECT_TRUE(log.contains("cannot open the font file"));
  EXPECT_FALSE(Font::instance().isLoaded());
  // Installing reports failure and leaves the default measure in place, so labels still get a
  // size.
  EXPECT_FALSE(installFontMeasurer());
  EXPECT_TRUE(log.contains("no font file"));
  EXPECT_EQ(TextLabel::create("Hello", "Helvetica", 20)->getContentSize(),
            TextLabel::defaultMeasure("Hello", "Helvetica", 20));
  EXPECT_EQ(FontMetrics::measure("Hello", 20), TextLabel::defaultMeasure("Hello", "", 20));
  // Without a face, layout gives no lines, glyph() gives null and the advance is zero, so callers
  // have to cope with nothing to draw.
  EXPECT_TRUE(FontMetrics::layout("Hello", 20, Size(100, 20), TextHAlign::Left, TextVAlign::Top).empty());
  EXPECT_EQ(Font::instance().glyph(U'H', 20), nullptr);
  EXPECT_EQ(Font::instance().advancePerPoint(U'H'), 0);
}

TEST_F(FontMetricsTest, AFileThatIsNotAFontIsRefused) {
  LogCapture log;
  // The file exists and can be read, so the refusal comes from its contents, unlike the missing
  // file in the test above.
  EXPECT_FALSE(Font::instance().load(temp.write("fake.ttf", std::string(4096, 'x'))));
  EXPECT_TRUE(log.contains("fake.ttf"));
  EXPECT_FALSE(Font::instance().ensureLoaded()) << "an explicit choice does not fall back silently";
  // Unloading also drops the failed choice, which otherwise keeps ensureLoaded() from trying the
  // default path.
  Font::instance().unload();
  EXPECT_TRUE(Font::instance().ensureLoaded()) << "after unloading, the default file is tried again";
}

TEST_F(FontMetricsTest, GlyphsHaveInkAtTheirPixelSizeAndSpacesHaveNone) {
  ASSERT_TRUE(Font::instance().ensureLoaded());
  const auto small = Font::instance().glyph(U'ソ', 16);
  const auto big = Font::instance().glyph(U'ソ', 64);
  const auto space = Font::instance().glyph(U' ', 16);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(space, nullptr);
  EXPECT_GT(small->width, 8);
  EXPECT_LE(small->width, 17);
  // Four times the size gives about four times the width. The margin of 6 allows for whole-pixel
  // rounding, since an error of one pixel in the small glyph counts as four here.
  EXPECT_NEAR(big->width, small->width * 4, 6);
  // Coverage holds one byte per pixel, from 0 for no ink to 255 for fully covered. The check also
  // holds for a space with no pixels at all.
  EXPECT_EQ(space->coverage.size(), size_t(space->width * space->height));
  EXPECT_TRUE(std::all_of(space->coverage.begin(), space->coverage.end(), [](uint8_t v) { return v == 0; }));
  // Smoothed edges give values in between, so counting only 255 shows that the strokes have a
  // solid inside.
  EXPECT_GT(std::count_if(big->coverage.begin(), big->coverage.end(), [](uint8_t v) { return v == 255; }),
            100);
  EXPECT_NE(Font::instance().glyph(U'A', 1e9f), nullptr) << "absurd sizes are clamped, not refused";
}

}  // namespace
}  // namespace rendertest
