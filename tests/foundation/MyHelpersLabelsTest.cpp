// Label tools: localising and re-fonting by size, fonts that move labels down, and multi-line labels
// split into one label per line, laid out from the deterministic label metrics.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "SceneTestSupport.h"
#include "engine/device/Device.h"
#include "engine/scene/TextLabel.h"

namespace {

// The names are spelled out here instead of taken from Constant, so that a change there is
// noticed; the size test compares the two.
constexpr const char* kSmallFont = "HiraKakuProN-W3";
constexpr const char* kLargeFont = "HiraKakuProN-W6";

class MyHelpersLabelsTest : public foundation_test::AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The language is set through static calls and would outlast this test, so the old one is kept
    // for TearDown.
    mSavedLanguage = engine::Device::language();
    // The language and both text files are in place before the reset, so that lookups start from
    // them.
    engine::Device::setLanguage(engine::Language::English);
    folder.write("Published/Localized_en", "\"greeting\" = \"Hello\";\n\"farewell\" = \"Goodbye\";\n");
    folder.write("Published/Localized_ja", "\"greeting\" = \"こんにちは\";\n");
    LocalizedStrings::reset();
    engine::TextLabel::setMeasurer({});  // the default, deterministic metrics
  }
  void TearDown() override {
    engine::Device::setLanguage(mSavedLanguage);
    LocalizedStrings::reset();
    AssetTest::TearDown();
  }

  // With a null parent the label stays loose, which some tests need for a label that is the root
  // or has no parent.
  static engine::TextLabel* label(engine::Node* parent, const std::string& text, float size,
                                  const std::string& font = "Helvetica") {
    engine::TextLabel* made = engine::TextLabel::create(text, font, size);
    if (parent != nullptr) parent->addChild(made);
    return made;
  }

  engine::Language mSavedLanguage = engine::Language::English;
};

TEST_F(MyHelpersLabelsTest, FontFollowsTheSizeFrom18Up) {
  struct Case {
    float size;
    const char* font;
  };
  // The limit is 18 inclusive. 17.99 still takes the small font, so the size is compared as it is
  // and not rounded first.
  const Case cases[] = {{10.5f, kSmallFont}, {17.5f, kSmallFont}, {17.99f, kSmallFont},
                        {18.0f, kLargeFont}, {18.5f, kLargeFont}, {30.0f, kLargeFont}};
  for (const Case& c : cases) {
    engine::Node* root = engine::Node::create();
    engine::TextLabel* made = label(root, "greeting", c.size);
    MyHelpers::localizeStringAndFont(root);
    EXPECT_EQ(made->getFontName(), c.font) << "size " << c.size;
    EXPECT_EQ(made->getFontSize(), c.size) << "the size is kept";
  }
  // Ties the literals used in this file to the constants of the program.
  EXPECT_STREQ(Constant::defaultFontNameJa, kSmallFont);
  EXPECT_STREQ(Constant::defaultFontNameJaLarge, kLargeFont);
}

TEST_F(MyHelpersLabelsTest, LocalisesEveryLabelUnderTheNodeButNotTheNodeItself) {
  // The root is itself a label with a translatable text, so its unchanged text and font show that
  // only nodes below it are handled. The tree has labels directly under it, inside a plain node
  // and under another label, to prove that the walk goes through every kind of node.
  engine::TextLabel* root = label(nullptr, "greeting", 12);
  engine::TextLabel* direct = label(root, "greeting", 12);
  engine::Node* group = engine::Node::create();
  root->addChild(group);
  engine::TextLabel* deep = label(group, "farewell", 20);
  engine::TextLabel* underLabel = label(direct, "farewell", 12);
  engine::TextLabel* unknown = label(group, "no entry for this", 12);

  MyHelpers::localizeStringAndFont(root);

  EXPECT_EQ(root->getText(), "greeting");
  EXPECT_EQ(root->getFontName(), "Helvetica") << "the node passed in is never changed";
  EXPECT_EQ(direct->getText(), "Hello");
  EXPECT_EQ(deep->getText(), "Goodbye");
  EXPECT_EQ(deep->getFontName(), kLargeFont);
  EXPECT_EQ(underLabel->getText(), "Goodbye") << "labels under labels are reached too";
  EXPECT_EQ(unknown->getText(), "no entry for this") << "a text without an entry stays";
  // The font is set even when the lookup finds no text, so the two steps do not depend on each
  // other.
  EXPECT_EQ(unknown->getFontName(), kSmallFont);

  // A null node must be accepted; the call passes if it returns.
  MyHelpers::localizeStringAndFont(nullptr);
}

TEST_F(MyHelpersLabelsTest, LocalisesInTheDeviceLanguage) {
  engine::Device::setLanguage(engine::Language::Japanese);
  // SetUp already chose English, so a second reset is needed for the lookup to start again in
  // Japanese.
  LocalizedStrings::reset();
  engine::Node* root = engine::Node::create();
  engine::TextLabel* made = label(root, "greeting", 12);
  MyHelpers::localizeStringAndFont(root);
  EXPECT_EQ(made->getText(), "こんにちは");
}

TEST_F(MyHelpersLabelsTest, SetFontAllKeepsTheDirectLabelsTextButLocalisesDeeperOnes) {
  engine::Node* root = engine::Node::create();
  engine::TextLabel* direct = label(root, "greeting", 24);
  engine::TextLabel* underDirect = label(direct, "farewell", 12);
  engine::Node* group = engine::Node::create();
  root->addChild(group);
  engine::TextLabel* deep = label(group, "greeting", 24);

  // The two levels are treated differently. Direct children get the given font and keep their
  // text, while everything deeper is localised by the size rule: 12 gives the small font, 24 the
  // large one.
  MyHelpers::setFontAll(root, "ArialMT");

  EXPECT_EQ(direct->getText(), "greeting");
  EXPECT_EQ(direct->getFontName(), "ArialMT") << "the given font, not the size rule";
  EXPECT_EQ(underDirect->getText(), "Goodbye");
  EXPECT_EQ(underDirect->getFontName(), kSmallFont);
  EXPECT_EQ(deep->getText(), "Hello");
  EXPECT_EQ(deep->getFontName(), kLargeFont);
}

TEST_F(MyHelpersLabelsTest, AdjustLabelPositionMovesListedFontsDownByTheirHeight) {
  engine::Node* root = engine::Node::create();
  engine::TextLabel* listed = label(root, "one\ntwo", 10, "Nudged");
  listed->setPosition(50, 100);
  engine::TextLabel* other = label(root, "one", 10, "Helvetica");
  other->setPosition(50, 100);
  engine::Node* group = engine::Node::create();
  root->addChild(group);
  engine::TextLabel* deep = label(group, "one", 20, "Nudged");
  deep->setPosition(10, 40);

  // Called without a list first, which uses the built-in one. Since that moves nothing, the second
  // call starts from the original positions and its result is a single shift.
  MyHelpers::adjustLabelPosition(root);
  EXPECT_EQ(listed->getPosition(), engine::Vec2(50, 100)) << "the build's list is empty: nothing moves";
  EXPECT_TRUE(Constant::ADJUST_Y_FONTS.empty());

  // The shift is the label's height times the factor of its font: 24 x 0.25 = 6, so 100 becomes
  // 94. The deep label has one line of size 20, which is also 24 high, and goes from 40 to 34.
  // Fonts that are not listed stay.
  MyHelpers::adjustLabelPosition(root, {{"Nudged", 0.25f}});
  EXPECT_FLOAT_EQ(listed->getPositionY(), 100 - 24 * 0.25f) << "two lines of 1.2 x 10";
  EXPECT_FLOAT_EQ(listed->getPositionX(), 50);
  EXPECT_FLOAT_EQ(other->getPositionY(), 100);
  EXPECT_FLOAT_EQ(deep->getPositionY(), 40 - 24 * 0.25f);
}

// A label of font size 10 at (100, 200) with the anchor at its middle: each line is 12 high.
class MyHelpersLineHeightTest : public MyHelpersLabelsTest {
 protected:
  void SetUp() override {
    MyHelpersLabelsTest::SetUp();
    parent = engine::Node::create();
    // The test holds its own reference, so the parent stays alive for the whole test; TearDown
    // gives it back.
    parent->retain();
  }
  void TearDown() override {
    // Released before the base class tears down, in the reverse order of SetUp.
    parent->release();
    MyHelpersLabelsTest::TearDown();
  }
  // The colour, alignments and tag are set on purpose, so that a new line label which failed to
  // copy one of them would differ from the first.
  engine::TextLabel* multiLine(const std::string& text) {
    engine::TextLabel* made = label(parent, text, 10, kSmallFont);
    made->setPosition(100, 200);
    made->setColor(engine::Color3B(10, 20, 30));
    made->setHorizontalAlignment(engine::TextHAlign::Right);
    made->setVerticalAlignment(engine::TextVAlign::Bottom);
    made->setTag(11);
    return made;
  }
  std::vector<engine::TextLabel*> labels() const {
    std::vector<engine::TextLabel*> out;
    // A child that is not a label becomes a null entry instead of being left out, so the indices
    // still match the child order.
    for (engine::Node* child : parent->getChildren()) out.push_back(dynamic_cast<engine::TextLabel*>(child));
    return out;
  }

  engine::Node* parent = nullptr;
};

TEST_F(MyHelpersLineHeightTest, ThreeLinesBecomeThreeLabelsHangingFromTheOldTopEdge) {
  engine::TextLabel* first = multiLine("one\ntwo\nthree");
  ASSERT_FLOAT_EQ(first->getBoundingBox().size.height, 36);  // three lines of 12
  // The middle anchor puts the bottom edge half a height below 200, at 182; adding the full 36
  // gives a top of 218.
  const float top = 200 - 18 + 36;

  MyHelpers::changeLabelLineHeight(first, 20);

  const std::vector<engine::TextLabel*> lines = labels();
  ASSERT_EQ(lines.size(), 3u);
  const char* texts[] = {"one", "two", "three"};
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_NE(lines[i], nullptr);
    EXPECT_EQ(lines[i]->getText(), texts[i]);
    // The lines sit at 218, 198 and 178. Each one is 20 below the last, although a line is only 12
    // high.
    EXPECT_EQ(lines[i]->getPosition(), engine::Vec2(100, top - 20.0f * static_cast<float>(i))) << texts[i];
    // With the anchor on the top edge, a label's position is its top, so the spacing does not
    // depend on its height.
    EXPECT_EQ(lines[i]->getAnchorPoint(), engine::Vec2(0.5f, 1.0f)) << texts[i];
    EXPECT_EQ(lines[i]->getFontName(), kSmallFont);
    EXPECT_EQ(lines[i]->getFontSize(), 10);
    EXPECT_EQ(lines[i]->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(lines[i]->getHorizontalAlignment(), engine::TextHAlign::Right);
    EXPECT_EQ(lines[i]->getVerticalAlignment(), engine::TextVAlign::Bottom);
    EXPECT_EQ(lines[i]->getTag(), 11);
    EXPECT_TRUE(lines[i]->isVisible());
  }
  EXPECT_EQ(lines[0], first) << "the label keeps the first line";
  // The anchor moved from the middle to the top, so the position had to change with it for the
  // text to stay in place on screen.
  EXPECT_FLOAT_EQ(lines[0]->getBoundingBox().getMaxY(), top) << "the first line's top stays where it was";
}

TEST_F(MyHelpersLineHeightTest, OneLineIsLeftAloneAndEmptyLinesCount) {
  engine::TextLabel* single = multiLine("just one");
  MyHelpers::changeLabelLineHeight(single, 20);
  EXPECT_EQ(labels().size(), 1u);
  EXPECT_EQ(single->getPosition(), engine::Vec2(100, 200));
  // A single line returns before any change, so even the anchor keeps its middle value.
  EXPECT_EQ(single->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

  // The parent still holds the single label at index 0, so the three lines of this text are found
  // at indices 1 to 3.
  engine::TextLabel* gap = multiLine("a\n\nb");
  gap->setVisible(false);
  MyHelpers::changeLabelLineHeight(gap, 15);
  const std::vector<engine::TextLabel*> all = labels();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2]->getText(), "");
  EXPECT_EQ(all[3]->getText(), "b");
  EXPECT_FALSE(all[3]->isVisible()) << "visibility is copied";
  // The empty line takes up a full step: from "a" to "b" are two steps of 15.
  EXPECT_FLOAT_EQ(all[1]->getPositionY() - all[3]->getPositionY(), 30);
}

TEST_F(MyHelpersLineHeightTest, ALabelWithoutParentIsLeftAloneWithALogLine) {
  foundation_test::LogCapture log;
  // The new line labels are added to the parent of the first. Without one the call changes
  // nothing, not even the text, and logs its own name.
  engine::TextLabel* loose = label(nullptr, "one\ntwo", 10);
  MyHelpers::changeLabelLineHeight(loose, 20);
  EXPECT_EQ(loose->getText(), "one\ntwo");
  EXPECT_TRUE(log.contains("changeLabelLineHeight"));
  MyHelpers::changeLabelLineHeight(nullptr, 20);
}

TEST_F(MyHelpersLineHeightTest, TheListFormUsesFontSizeTimesFactorAndSkipsOtherEntries) {
  engine::TextLabel* first = multiLine("one\ntwo");
  engine::Node* plain = engine::Node::create();
  parent->addChild(plain);
  // The step is the font size times the factor, 10 x 1.5 = 15. The null entry and the plain node
  // must not stop the call from reaching the label after them.
  MyHelpers::changeLabelsLineHeight({nullptr, plain, first}, 1.5f);
  const std::vector<engine::TextLabel*> all = labels();
  ASSERT_EQ(all.size(), 3u);
  // This null is the failed cast of the plain node, which still stands at index 1. The new line is
  // added behind it, at index 2.
  EXPECT_EQ(all[1], nullptr) << "the plain node stays as it is";
  ASSERT_NE(all[2], nullptr);
  EXPECT_EQ(all[2]->getText(), "two");
  EXPECT_FLOAT_EQ(first->getPositionY() - all[2]->getPositionY(), 15);
}

}  // namespace
