// Texture checks that leave nothing cached, sheet checks by their image, and the purge of unused
// pictures that keeps what is shown and always loads the common sheet again.
#include <gtest/gtest.h>

#include <string>

#include "MyHelpers.h"
#include "SceneTestSupport.h"
#include "engine/scene/Sprite.h"

namespace {

class MyHelpersTexturesTest : public foundation_test::AssetTest {
 protected:
  engine::TextureStore& store = engine::TextureStore::instance();
  engine::FrameAtlas& atlas = engine::FrameAtlas::instance();
};

TEST_F(MyHelpersTexturesTest, AddTextureCacheAnswersWhetherATextureResults) {
  const std::string good = writePng("Published/good.png", 4, 4);
  folder.write("Published/broken.png", "this is not a picture");
  foundation_test::LogCapture log;
  EXPECT_TRUE(MyHelpers::addTextureCache("good.png"));
  EXPECT_NE(store.find(good), nullptr);
  EXPECT_FALSE(MyHelpers::addTextureCache("broken.png"));
  EXPECT_FALSE(MyHelpers::addTextureCache("absent.png"));
  EXPECT_TRUE(log.contains("broken.png"));
}

TEST_F(MyHelpersTexturesTest, ImageChecksNeverLeaveACacheEntry) {
  struct Case {
    const char* name;
    bool cachedBefore;
    bool usable;
  };
  writePng("Published/good.png", 4, 4);
  folder.write("Published/broken.png", "\x89PNG but nothing after");
  const Case cases[] = {
      {"good.png", false, true},
      {"good.png", true, true},
      {"broken.png", false, false},
      {"absent.png", false, false},
  };
  for (const Case& c : cases) {
    store.removeAll();
    if (c.cachedBefore) {
      ASSERT_TRUE(MyHelpers::addTextureCache(c.name));
    }
    EXPECT_EQ(MyHelpers::isValidTextureImageFile(c.name), c.usable) << c.name;
    EXPECT_EQ(store.size(), 0u) << c.name << (c.cachedBefore ? " (cached before)" : "");
  }
}

TEST_F(MyHelpersTexturesTest, AnImageCheckKeepsATextureInUseAlive) {
  writePng("Published/shown.png", 6, 3);
  engine::Sprite* sprite = MyHelpers::createSprite("shown.png");
  ASSERT_NE(sprite, nullptr);
  sprite->retain();
  engine::Texture* texture = sprite->getTexture();
  EXPECT_TRUE(MyHelpers::isValidTextureImageFile("shown.png"));
  EXPECT_EQ(store.find(folder.file("Published/shown.png")), nullptr);
  engine::ReleasePool::instance().drain();
  EXPECT_EQ(sprite->getTexture(), texture);
  EXPECT_EQ(texture->pixelWidth(), 6) << "the sprite still shows its picture";
  sprite->release();
}

TEST_F(MyHelpersTexturesTest, SheetChecksLookOnlyAtTheImageOfTheSameName) {
  writePng("Published/imageonly.png", 4, 4);
  writeSheet("described.plist", {{"a", 4, 4}});
  folder.write("Published/noimage.plist", engine::Plist::serialize(engine::Var(engine::VarMap{})));
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("imageonly.plist")) << "the description is not read";
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("described.plist"));
  EXPECT_FALSE(MyHelpers::isValidTextureAtlas("noimage.plist"));
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("imageonly.png")) << "a name without .plist is checked as it is";
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(MyHelpersTexturesTest, ThePurgeKeepsWhatIsShownAndReloadsTheCommonSheet) {
  writeSheet("02_Common.plist", {{"info_icon", 8, 8}, {"bg_stocknum", 4, 4}});
  writeSheet("play.plist", {{"shown_frame", 5, 5}, {"unused_frame", 5, 5}});
  writePng("Published/lonely.png", 3, 3);
  writePng("Published/kept.png", 3, 3);
  ASSERT_TRUE(atlas.addSheet("02_Common.plist"));
  ASSERT_TRUE(atlas.addSheet("play.plist"));
  ASSERT_TRUE(MyHelpers::addTextureCache("lonely.png"));
  engine::Node* screen = engine::Node::create();
  screen->retain();
  screen->addChild(MyHelpers::createSprite("shown_frame"));
  screen->addChild(MyHelpers::createSprite("kept.png"));
  engine::ReleasePool::instance().drain();  // as at the end of a frame

  MyHelpers::removeUnusedSpriteFrame();

  EXPECT_TRUE(atlas.hasFrame("shown_frame")) << "a frame in use stays";
  EXPECT_FALSE(atlas.hasFrame("unused_frame"));
  EXPECT_TRUE(atlas.hasFrame("info_icon")) << "the common sheet is loaded again";
  EXPECT_TRUE(atlas.hasFrame("bg_stocknum"));
  EXPECT_EQ(store.find(folder.file("Published/lonely.png")), nullptr);
  EXPECT_NE(store.find(folder.file("Published/kept.png")), nullptr) << "a texture in use stays";
  EXPECT_NE(MyHelpers::createSprite("info_icon"), nullptr);
  screen->release();
}

TEST_F(MyHelpersTexturesTest, ThePurgeLoadsTheCommonSheetEvenWhenItWasNeverLoaded) {
  writeSheet("02_Common.plist", {{"info_icon", 8, 8}});
  MyHelpers::removeUnusedSpriteFrame();
  EXPECT_TRUE(atlas.isSheetLoaded("02_Common.plist"));
  EXPECT_TRUE(atlas.hasFrame("info_icon"));
}

TEST_F(MyHelpersTexturesTest, AMissingCommonSheetIsLoggedAndNothingElseHappens) {
  writeSheet("play.plist", {{"frame", 5, 5}});
  ASSERT_TRUE(atlas.addSheet("play.plist"));
  engine::ReleasePool::instance().drain();
  foundation_test::LogCapture log;
  MyHelpers::removeUnusedSpriteFrame();
  EXPECT_TRUE(log.contains("02_Common.plist"));
  EXPECT_FALSE(atlas.hasFrame("frame"));
  EXPECT_EQ(MyHelpers::createSprite("info_icon"), nullptr);
}

}  // namespace
