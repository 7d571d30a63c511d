// Sprites over real PNG files and sprite frames: creation rules, frames, textures, lifetime.
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneTestSupport.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/ImageMenuEntry.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Real files in a fresh folder laid out as packaged assets ("Published/..."), and the file and
// cache state put back afterwards.
class SpriteTest : public testing::SceneTest {
 protected:
  // The asset root, search path and resolution order are in place before the base SetUp drains the
  // pool and takes the live-object count that TearDown compares against. The content scale is read
  // here because a test may change it.
  void SetUp() override {
    root = temp.path();
    fs::create_directories(root / "Published");
    Files& files = Files::instance();
    savedScale = contentScale();
    files.setAssetRoot(root.string());
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({});
    testing::SceneTest::SetUp();
  }
  // Order matters. Draining first drops the references held by autoreleased sprites, then the
  // atlas and the texture store give up what they cached. The base TearDown runs after that, since
  // objects still held by a cache would count as leaked in its comparison.
  void TearDown() override {
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    testing::SceneTest::TearDown();
    setContentScale(savedScale);
  }

  // Writes a solid PNG of w x h pixels under Published/ and answers its full path.
  std::string writePng(const std::string& name, int w, int h) {
    // Four bytes per pixel, each 200, so the alpha is 200 as well. Casting w first makes the
    // product a size_t: 40 x 60 pixels give 9600 bytes.
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 200);
    std::string bytes, error;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and so does not
    // compile in a function that returns a string.
    EXPECT_TRUE(png::encode(w, h, rgba, true, bytes, error)) << error;
    fs::path path = root / "Published" / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Registers a frame of a texture under a name, as a loaded sheet would.
  SpriteFrame* addFrame(const std::string& name, Texture* texture, Rect rect, Size original) {
    // The rect is the area inside the texture and the original size is the untrimmed one. They may
    // differ, as with a 20 x 10 rect in a 24 x 12 original.
    SpriteFrame* frame = SpriteFrame::create(name, texture, rect, false, Vec2(0, 0), original);
    FrameAtlas::instance().addFrame(name, frame);
    return frame;
  }

  // Members are destroyed in reverse order, so the guard below goes before this folder does. As a
  // member, the guard is also constructed before SetUp points Files at the folder.
  testsupport::TempFolder temp{"scene-sprite"};
  fs::path root;
  engine::testsupport::FileRootsGuard fileRoots;
  float savedScale = 1;
};

// The short name resolves to Published/card.png. The sprite reports the full path, and the texture
// store files the texture under that same full path, so finding it there gives the sprite's own
// texture.
TEST_F(SpriteTest, APngNameIsAnImageFileFoundThroughTheSearchPaths) {
  std::string full = writePng("card.png", 40, 60);
  Sprite* sprite = Sprite::create("card.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getImagePath(), full);
  EXPECT_EQ(sprite->getContentSize(), Size(40, 60));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 60));
  EXPECT_EQ(sprite->getSpriteFrameName(), "");
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(TextureStore::instance().find(full), sprite->getTexture());
}

TEST_F(SpriteTest, AnAbsolutePathIsUsedAsItIs) {
  std::string full = writePng("user", 8, 4);  // no extension: only the absolute form finds it
  Sprite* sprite = Sprite::create(full);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getImagePath(), full);
}

TEST_F(SpriteTest, OtherNamesAreFramesOfTheAtlas) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  ASSERT_NE(sheet, nullptr);
  // Rect and original size differ on purpose: a sprite that mixed them up would report 20 x 10
  // where 24 x 12 is expected.
  addFrame("btn_ok", sheet, Rect(0, 0, 20, 10), Size(24, 12));
  Sprite* sprite = Sprite::create("btn_ok");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "btn_ok");
  EXPECT_EQ(sprite->getContentSize(), Size(24, 12)) << "content size is the untrimmed size";
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 20, 10));
  EXPECT_EQ(sprite->getTexture(), sheet);
}

TEST_F(SpriteTest, AFrameNamedLikeAFileIsFoundWhenNoSuchFileExists) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  // Only sheet.png exists on disk, so the .png name finds no file and the lookup has to fall back
  // to the atlas.
  addFrame("card_01.png", sheet, Rect(10, 10, 20, 30), Size(20, 30));
  Sprite* sprite = Sprite::create("card_01.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "card_01.png");
}

// Covers a missing file, a missing frame, a missing absolute path and the null arguments. The leak
// half of the test is in the fixture: a sprite allocated and then abandoned by a failed creation
// would show in the live-object count.
TEST_F(SpriteTest, NeitherAFileNorAFrameGivesNullAndNoLeak) {
  testing::LogCapture logs;
  EXPECT_EQ(Sprite::create("missing.png"), nullptr);
  EXPECT_EQ(Sprite::create("missing_frame"), nullptr);
  EXPECT_EQ(Sprite::create("/no/such/file.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("missing_frame"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
  EXPECT_TRUE(logs.contains("missing_frame"));
}

TEST_F(SpriteTest, SetSpriteFrameChangesTheFrameOrLeavesTheSpriteUnchangedWhenMissing) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  addFrame("a", sheet, Rect(0, 0, 10, 10), Size(10, 10));
  addFrame("b", sheet, Rect(10, 0, 30, 20), Size(30, 20));
  Sprite* sprite = Sprite::createWithSpriteFrameName("a");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->setSpriteFrame("b"));
  EXPECT_EQ(sprite->getSpriteFrameName(), "b");
  EXPECT_EQ(sprite->getContentSize(), Size(30, 20));

  testing::LogCapture logs;
  EXPECT_FALSE(sprite->setSpriteFrame("nope"));
  // The cast picks the overload. A bare nullptr could convert to a frame pointer or to a string,
  // and the call would be ambiguous.
  EXPECT_FALSE(sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr)));
  EXPECT_EQ(sprite->getSpriteFrameName(), "b");
  // Frame b's rect is still in place after both refusals, so a failed change does not leave the
  // sprite half updated.
  EXPECT_EQ(sprite->getTextureRect(), Rect(10, 0, 30, 20));
}

TEST_F(SpriteTest, SetTextureShowsTheWholeImageAndSetTextureRectResizes) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  Texture* photo = TextureStore::instance().add(writePng("photo.png", 100, 50));
  addFrame("a", sheet, Rect(0, 0, 10, 10), Size(10, 10));
  Sprite* sprite = Sprite::createWithSpriteFrameName("a");
  // A plain texture replaces the frame altogether: name and frame pointer are cleared, and the
  // rect grows from 10 x 10 to the full 100 x 50 image.
  sprite->setTexture(photo);
  EXPECT_EQ(sprite->getTexture(), photo);
  EXPECT_EQ(sprite->getSpriteFrameName(), "");
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 100, 50));
  EXPECT_EQ(sprite->getContentSize(), Size(100, 50));
  // The content size follows the size of the new rect, 30 x 20; its origin at (10, 10) plays no
  // part.
  sprite->setTextureRect(Rect(10, 10, 30, 20));
  EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
}

TEST_F(SpriteTest, SizesAreInPointsUnderTheContentScale) {
  // Set before the sprite is created, so its size is worked out under the new scale: 80 x 40
  // pixels divided by 2 give 40 x 20 points. TearDown restores the old scale.
  setContentScale(2);
  Sprite* sprite = Sprite::create(writePng("hd.png", 80, 40));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
}

TEST_F(SpriteTest, ASpriteKeepsItsTextureThroughAPurgeOfUnusedOnes) {
  std::string full = writePng("kept.png", 4, 4);
  // The Ref keeps the sprite alive through the drain on the next line, which drops the release
  // pool's reference. After that this Ref is the sole owner, so clearing it further down destroys
  // the sprite at once and frees its hold on the texture.
  Ref<Sprite> sprite(Sprite::create("kept.png"));
  ReleasePool::instance().drain();
  TextureStore::instance().removeUnused();
  EXPECT_NE(TextureStore::instance().find(full), nullptr);
  sprite = nullptr;
  TextureStore::instance().removeUnused();
  EXPECT_EQ(TextureStore::instance().find(full), nullptr);
}

TEST_F(SpriteTest, FlipsAreKept) {
  // A sprite created without arguments is valid but has no image, which is why its size is 0 x 0
  // below.
  Sprite* sprite = Sprite::create();
  EXPECT_FALSE(sprite->isFlippedX());
  sprite->setFlippedX(true);
  sprite->setFlippedY(true);
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_TRUE(sprite->isFlippedY());
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

// A game sprite kind derived from Sprite, made the way game code makes its own kinds.
class Card : public Sprite {
 public:
  using Sprite::init;
  // The result decides whether the object survives: when the frame is missing this returns false,
  // and createAutoreleased then answers null.
  bool init(int number) {
    mNumber = number;
    return initWithSpriteFrameName("card_" + std::to_string(number));
  }
  int mNumber = 0;
};

TEST_F(SpriteTest, GameKindsDeriveFromSprite) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  addFrame("card_7", sheet, Rect(0, 0, 16, 24), Size(16, 24));
  // The argument is passed on to Card::init, which builds the name "card_7" from it.
  Card* card = createAutoreleased<Card>(7);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->mNumber, 7);
  EXPECT_EQ(card->getContentSize(), Size(16, 24));
  // No "card_8" was registered, so init fails. The half-made card must be freed too, or the
  // fixture's leak check would report it.
  EXPECT_EQ(createAutoreleased<Card>(8), nullptr);
}

TEST_F(SpriteTest, ImageMenuEntriesFromNamesAndFrames) {
  Texture* sheet = TextureStore::instance().add(writePng("sheet.png", 64, 64));
  SpriteFrame* on = addFrame("switch_on", sheet, Rect(0, 0, 30, 20), Size(30, 20));
  addFrame("switch_off", sheet, Rect(30, 0, 30, 20), Size(30, 20));
  ImageMenuEntry* entry = ImageMenuEntry::createWithImages("switch_off", "switch_on");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getContentSize(), Size(30, 20));
  EXPECT_EQ(ImageMenuEntry::createWithImages("missing_frame"), nullptr);

  // Both states get the same frame, so the shown image is switch_on whether the entry counts as
  // normal or selected.
  entry->setNormalSpriteFrame(on);
  entry->setSelectedSpriteFrame(on);
  auto* shown = dynamic_cast<Sprite*>(entry->getShownImage());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getSpriteFrameName(), "switch_on");
  entry->setDisabledSpriteFrame(nullptr);  // unchanged
  // The entry was made without a disabled image, and the null frame must not have created an empty
  // one.
  EXPECT_EQ(entry->getDisabledImage(), nullptr);
}

}  // namespace
}  // namespace engine
