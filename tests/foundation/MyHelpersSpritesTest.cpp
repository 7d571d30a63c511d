// Sprites by picture name, digit rows filled from the right, tiled backgrounds, colours and the
// screen-shape answers, all on real pictures and sheets in a temporary asset tree.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Window.h"

namespace {

using foundation_test::FrameSize;

// The same pattern serves digits and marks: the rows below expect text2_l_7 for a 7 and
// text2_l_colon for a colon, so the frame names written in SetUp have to keep this prefix.
constexpr const char* kDigits = "text2_l_%d";

// Gives the tests two sheets and one image file whose sizes all differ, so a content size is
// enough to tell which picture a sprite took. Rows of sprites hang under one parent node that
// lives as long as the test.
class MyHelpersSpritesTest : public foundation_test::AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The name "picture" exists twice on purpose: as a file of 20 x 10 here and as a frame of 8 x
    // 6 in things.plist. A lookup that takes the wrong road shows up as a wrong size.
    writePng("Published/picture.png", 20, 10);
    writeSheet("things.plist", {{"picture", 8, 6}, {"other", 12, 4}});
    ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("things.plist"));
    // Digit d is 10 + d wide, so centring arithmetic shows which frames were measured.
    std::vector<FrameSize> digits;
    for (int d = 0; d <= 9; ++d) digits.push_back({"text2_l_" + std::to_string(d), 10 + d, 16});
    // Marks are 4 wide, unlike the digits at 10 to 19, and carry a word in place of the number.
    for (const char* mark : {"colon", "period", "sharp", "slash"})
      digits.push_back({std::string("text2_l_") + mark, 4, 16});
    writeSheet("digits.plist", digits);
    ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("digits.plist"));
    parent = engine::Node::create();
    // The fixture takes its own reference to the parent, and TearDown gives it back. The sprite
    // vectors in the tests hold plain pointers and rely on this node keeping its children.
    parent->retain();
  }
  void TearDown() override {
    parent->release();
    AssetTest::TearDown();
  }

  // A row of `count` sprites on the pattern's 0 frame, children of the parent.
  std::vector<engine::Sprite*> row(int count) {
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
      // Each sprite begins visible on the 0 frame. One that applyNumber fails to touch is
      // therefore reported by shown() as text2_l_0 and not as "-", which makes the comparison
      // fail.
      engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("text2_l_0");
      parent->addChild(sprite);
      sprites.push_back(sprite);
    }
    return sprites;
  }
  // What the row shows: the frame name of each visible sprite, "-" for a hidden one.
  static std::vector<std::string> shown(const std::vector<engine::Sprite*>& sprites) {
    std::vector<std::string> out;
    // The frame of a hidden sprite is not reported, since it may still carry an earlier frame; a
    // test that cares about it has to ask the sprite itself.
    for (engine::Sprite* sprite : sprites)
      out.push_back(sprite->isVisible() ? sprite->getSpriteFrameName() : "-");
    return out;
  }
  static std::vector<std::string> frames(std::initializer_list<const char*> suffixes) {
    std::vector<std::string> out;
    // Just the exact text "-" stands for a hidden sprite. Anything else gets the prefix, so "7"
    // becomes text2_l_7 and "colon" becomes text2_l_colon.
    for (const char* s : suffixes) out.push_back(*s == '-' && s[1] == 0 ? "-" : std::string("text2_l_") + s);
    return out;
  }

  engine::Node* parent = nullptr;
};

TEST_F(MyHelpersSpritesTest, CreateSpriteTellsImageFilesFromFrames) {
  engine::Sprite* file = MyHelpers::createSprite("picture.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getImagePath(), folder.file("Published/picture.png"));
  EXPECT_EQ(file->getSpriteFrameName(), "");
  EXPECT_EQ(file->getContentSize(), engine::Size(20, 10));

  engine::Sprite* frame = MyHelpers::createSprite("picture");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getSpriteFrameName(), "picture");
  EXPECT_EQ(frame->getContentSize(), engine::Size(8, 6));

  // This picture lies outside Published and is named by the path writePng answers, so createSprite
  // has to accept a full path as well as a bare asset name.
  const std::string written = writePng(folder.file("writable/userImage.png"), 5, 7);
  engine::Sprite* absolute = MyHelpers::createSprite(written);
  ASSERT_NE(absolute, nullptr);
  EXPECT_EQ(absolute->getContentSize(), engine::Size(5, 7));

  // Capturing starts after the successful lookups, so the lines checked at the end come from the
  // three missing names.
  foundation_test::LogCapture log;
  EXPECT_EQ(MyHelpers::createSprite("missing"), nullptr);
  EXPECT_EQ(MyHelpers::createSprite("missing.png"), nullptr);
  EXPECT_EQ(MyHelpers::createSprite("picture.PNG"), nullptr) << "only the exact ending names a file";
  EXPECT_FALSE(log.lines().empty()) << "a missing picture leaves a log line";
}

TEST_F(MyHelpersSpritesTest, ReplaceTextureChangesThePictureOrLeavesTheSpriteAsItWas) {
  engine::Sprite* sprite = MyHelpers::createSprite("picture");
  ASSERT_NE(sprite, nullptr);
  MyHelpers::replaceTexture("other", sprite);
  EXPECT_EQ(sprite->getSpriteFrameName(), "other");
  EXPECT_EQ(sprite->getContentSize(), engine::Size(12, 4));

  // One name takes the frame road and the other the file road; a failure on either has to leave
  // the frame name, the content size and the texture rectangle untouched.
  for (const char* missing : {"absent", "absent.png"}) {
    MyHelpers::replaceTexture(missing, sprite);
    EXPECT_EQ(sprite->getSpriteFrameName(), "other") << missing;
    EXPECT_EQ(sprite->getContentSize(), engine::Size(12, 4)) << missing;
    EXPECT_EQ(sprite->getTextureRect().size, engine::Size(12, 4)) << missing;
  }

  // Going from a frame to a whole file has to replace the size too: 12 x 4 becomes 20 x 10.
  MyHelpers::replaceTexture("picture.png", sprite);
  EXPECT_EQ(sprite->getImagePath(), folder.file("Published/picture.png"));
  EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
  // A null sprite has to be accepted quietly; the call passes simply by returning.
  MyHelpers::replaceTexture("picture", nullptr);
}

TEST_F(MyHelpersSpritesTest, TextRowsFillFromTheRightAndSkipWhatDoesNotFit) {
  struct Case {
    const char* text;
    int rowSize;
    std::vector<std::string> expected;
  };
  // Worked example for the second case: "01:23.45" has eight characters and the row five sprites,
  // so the last five, "23.45", are shown and "01:" is dropped. A shorter text such as "#12" in a
  // row of five leaves the two leftmost sprites hidden, and an empty text hides the whole row.
  const Case cases[] = {
      {"01:23.45", 8, frames({"0", "1", "colon", "2", "3", "period", "4", "5"})},
      {"01:23.45", 5, frames({"2", "3", "period", "4", "5"})},
      {"#12", 5, frames({"-", "-", "sharp", "1", "2"})},
      {"3/7", 3, frames({"3", "slash", "7"})},
      {"", 3, frames({"-", "-", "-"})},
  };
  for (const Case& c : cases) {
    std::vector<engine::Sprite*> sprites = row(c.rowSize);
    // The answer is the length of the text and not the number of sprites filled: the case with
    // five sprites still answers 8.
    EXPECT_EQ(MyHelpers::applyNumber(sprites, std::string(c.text), kDigits),
              static_cast<int>(std::string(c.text).size()))
        << c.text;
    EXPECT_EQ(shown(sprites), c.expected) << c.text << " in " << c.rowSize;
  }
}

TEST_F(MyHelpersSpritesTest, IntRowsShowTheDecimalTextAndNeverIndexBeforeTheRow) {
  struct Case {
    int number;
    int rowSize;
    int answered;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {7, 5, 1, frames({"-", "-", "-", "-", "7"})},
      {12345678, 8, 8, frames({"1", "2", "3", "4", "5", "6", "7", "8"})},
      {0, 2, 1, frames({"-", "0"})},
      // Wider than the row: the leftmost characters are skipped, nothing is written before the row.
      {123456, 5, 6, frames({"2", "3", "4", "5", "6"})},
      // A redeal row of one sprite showing -1: the sign has no sprite.
      {-1, 1, 2, frames({"1"})},
  };
  for (const Case& c : cases) {
    // A new row for each case keeps frames and visibility from an earlier number out of the
    // result. The older rows stay under the parent but are not looked at again.
    std::vector<engine::Sprite*> sprites = row(c.rowSize);
    // The sign counts as a character here, so -1 answers 2 although its row has one sprite.
    EXPECT_EQ(MyHelpers::applyNumber(sprites, c.number, kDigits), c.answered) << c.number;
    EXPECT_EQ(shown(sprites), c.expected) << c.number << " in " << c.rowSize;
  }
}

TEST_F(MyHelpersSpritesTest, AMinusSignWithASpriteAsksForThePatternsMinusThreeFrame) {
  // In ASCII '-' stands three places before '0', so taking '0' from the sign gives -3, and the
  // pattern then names sign_-3. A sheet that wants to show a minus must hold a frame of that name.
  writeSheet("signed.plist", {{"sign_-3", 6, 6}, {"sign_0", 5, 5}, {"sign_5", 7, 7}});
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("signed.plist"));
  // The number -5 is two characters long, so a row of three leaves its first sprite hidden.
  std::vector<engine::Sprite*> sprites = row(3);
  EXPECT_EQ(MyHelpers::applyNumber(sprites, -5, "sign_%d"), 2);
  EXPECT_EQ(shown(sprites), (std::vector<std::string>{"-", "sign_-3", "sign_5"}));
}

TEST_F(MyHelpersSpritesTest, ANewRowStartsOnZeroAndCentresWhatItShows) {
  std::vector<engine::Sprite*> sprites;
  // The vector is empty, so the call has to create the five sprites, add them to the parent and
  // put them in the vector.
  MyHelpers::applyNumberAndInitCenter(parent, engine::Vec2(100, 50), 5, sprites, 7, kDigits);
  ASSERT_EQ(sprites.size(), 5u);
  for (engine::Sprite* sprite : sprites) {
    EXPECT_EQ(sprite->getParent(), parent);
    // With the anchor at the left edge and half height, x is where a digit begins and y is the
    // middle of the row. The positions below depend on that.
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 0.5f));
  }
  EXPECT_EQ(shown(sprites), frames({"-", "-", "-", "-", "7"}));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sprites[i]->getSpriteFrameName(), "text2_l_0") << "new sprites start on the pattern's 0";
    EXPECT_EQ(sprites[i]->getPosition(), engine::Vec2(0, 0)) << "hidden sprites keep their places";
  }
  // The hidden sprites do not count in the width: 100 - 17 / 2 gives 91.5, while counting four
  // more zeros of 10 would push the digit far to the left.
  EXPECT_EQ(sprites[4]->getPosition(), engine::Vec2(100 - 17 / 2.0f, 50)) << "the 7 (17 wide) centred";

  // A row that exists is used as it is: its size wins over count.
  MyHelpers::applyNumberAndInitCenter(parent, engine::Vec2(100, 50), 9, sprites, std::string("12"), kDigits);
  ASSERT_EQ(sprites.size(), 5u);
  EXPECT_EQ(shown(sprites), frames({"-", "-", "-", "1", "2"}));
  // The 1 is 11 wide and the 2 is 12, together 23, so the text begins at 88.5 and the second digit
  // at 99.5.
  const float left = 100 - (11 + 12) / 2.0f;
  EXPECT_EQ(sprites[3]->getPosition(), engine::Vec2(left, 50));
  EXPECT_EQ(sprites[4]->getPosition(), engine::Vec2(left + 11, 50));
  // Before this call sprites[3] was still on the 0 frame, which is 10 wide. Widths taken before
  // the new frames are set would put the digits 10 apart and not 11.
  EXPECT_EQ(sprites[4]->getPosition().x - sprites[3]->getPosition().x, 11)
      << "measured after the frames were set";
  // Still five children: the second call asked for 9 but added none, because the vector was not
  // empty.
  EXPECT_EQ(parent->getChildrenCount(), 5u);
}

TEST_F(MyHelpersSpritesTest, ARowWhosePatternHasNoZeroFrameStillGetsItsLength) {
  foundation_test::LogCapture log;
  std::vector<engine::Sprite*> sprites;
  MyHelpers::applyNumberAndInitCenter(parent, engine::Vec2(10, 10), 3, sprites, 42, "nothing_%d");
  ASSERT_EQ(sprites.size(), 3u);
  // Callers index the row by its length, so a missing frame must not leave a null entry in it.
  for (engine::Sprite* sprite : sprites) ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(log.contains("nothing_0"));
}

TEST_F(MyHelpersSpritesTest, CentringFormsMoveTheWholeRowByHalfItsVisibleWidth) {
  std::vector<engine::Sprite*> sprites = row(4);
  MyHelpers::applyNumber(sprites, 12, kDigits);  // visible: 11 + 12 wide
  // The row starts at x = 0, 10, 20 and 30, so the shift of each sprite can be read off
  // separately.
  for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(10.0f * static_cast<float>(i), 5);

  // The visible digits measure 11 + 12 = 23, so each sprite moves left by 11.5 and the row stands
  // at -11.5, -1.5, 8.5 and 18.5. The two hidden zeros add nothing to the width.
  MyHelpers::applyCenterToRight(sprites);
  for (size_t i = 0; i < sprites.size(); ++i) {
    EXPECT_FLOAT_EQ(sprites[i]->getPositionX(), 10.0f * static_cast<float>(i) - 11.5f)
        << "hidden ones move too";
    EXPECT_FLOAT_EQ(sprites[i]->getPositionY(), 5);
  }
  // The opposite form adds the same 11.5 again, which brings the row back to where it began.
  MyHelpers::applyCenterToLeft(sprites);
  for (size_t i = 0; i < sprites.size(); ++i)
    EXPECT_FLOAT_EQ(sprites[i]->getPositionX(), 10.0f * static_cast<float>(i));
  // An empty row has no sprite to measure or move, and the call must simply return.
  MyHelpers::applyCenterToLeft({});
}

TEST_F(MyHelpersSpritesTest, TiledBackgroundsOverlapByOnePoint) {
  writeSheet("tiles.plist", {{"bg_result", 64, 64}, {"speck", 1, 1}});
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("tiles.plist"));
  engine::Node* screen = engine::Node::create();
  screen->setContentSize(engine::Size(320, 480));
  // Tiles are 64 wide and overlap by one, so they stand 63 apart. Across 320 that gives six
  // columns, the last at 315, since 378 would lie outside; up 480 it gives eight rows, the last at
  // 441.
  MyHelpers::addTiledBackground(screen, "bg_result");

  std::vector<float> xs, ys;
  for (engine::Node* tile : screen->getChildren()) {
    EXPECT_EQ(tile->getAnchorPoint(), engine::Vec2(0, 0));
    // The tiles along the bottom give the columns and those along the left edge give the rows; the
    // corner tile counts in both.
    if (tile->getPositionY() == 0) xs.push_back(tile->getPositionX());
    if (tile->getPositionX() == 0) ys.push_back(tile->getPositionY());
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 63, 126, 189, 252, 315}));
  EXPECT_EQ(ys, (std::vector<float>{0, 63, 126, 189, 252, 315, 378, 441}));
  // Six columns by eight rows make 48 tiles, so a tile missing inside the grid or placed twice
  // changes the count.
  EXPECT_EQ(screen->getChildrenCount(), xs.size() * ys.size());

  foundation_test::LogCapture log;
  engine::Node* other = engine::Node::create();
  other->setContentSize(engine::Size(50, 50));
  // With an overlap of one point a tile of width 1 would advance by 1 - 1 = 0 and never cross the
  // screen, so it has to be refused.
  MyHelpers::addTiledBackground(other, "speck");
  MyHelpers::addTiledBackground(other, "no_such_picture");
  EXPECT_EQ(other->getChildrenCount(), 0u)
      << "a picture of one point cannot tile; a missing one adds nothing";
  EXPECT_TRUE(log.contains("speck"));
  EXPECT_TRUE(log.contains("no_such_picture"));
}

TEST(MyHelpersColours, BytesOfAarrggbb) {
  struct Case {
    unsigned int colour;
    engine::Color4B expected;
  };
  // The second case tells the channels apart: in 0x80FF0001 the top byte 0x80 is alpha 128,
  // followed by red 255, green 0 and blue 1.
  const Case cases[] = {
      {0xFF102030u, engine::Color4B(16, 32, 48, 255)},
      {0x80FF0001u, engine::Color4B(255, 0, 1, 128)},
      {0x00000000u, engine::Color4B(0, 0, 0, 0)},
      {0x00CCCCCCu, engine::Color4B(204, 204, 204, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyHelpers::color2Color4B(c.colour), c.expected) << std::hex << c.colour;
    // The three-byte form drops the alpha, so a fully transparent colour keeps its red, green and
    // blue.
    EXPECT_EQ(MyHelpers::color2Color3B(c.colour), c.expected.rgb()) << std::hex << c.colour;
  }
}

TEST(MyHelpersScreenShape, ShortScreenByTheDesignWindowsRatio) {
  // The window size is shared by the whole process, so it is put back at the end. The loop uses
  // EXPECT and not ASSERT, so a failing case still reaches that line.
  const engine::Size saved = engine::windowSize();
  struct Case {
    engine::Size window;
    bool shortScreen;
  };
  // The ratio is height by width: 480 / 320 is 1.5 and short, while 568 / 320 and 1136 / 640 are
  // exactly 1.775 and not short, so the limit itself belongs to the tall side. A window of 0 x 0
  // has no ratio and must answer false.
  const Case cases[] = {
      {engine::Size(320, 480), true},   {engine::Size(320, 568), false},
      {engine::Size(320, 567), true},                                 // 1.7719 is still below 1.775
      {engine::Size(640, 1136), false}, {engine::Size(0, 0), false},  // no window yet
  };
  for (const Case& c : cases) {
    engine::setWindowSize(c.window);
    EXPECT_EQ(MyHelpers::isUnder4InchDevice(), c.shortScreen) << c.window.width << "x" << c.window.height;
  }
  engine::setWindowSize(saved);
  EXPECT_FALSE(MyHelpers::isTablet());
  EXPECT_EQ(MyHelpers::getScaledDensity(), 1.0f);
}

}  // namespace
