// Texture checks that leave nothing cached, sheet checks by their image, and the purge of unused
// pictures that keeps what is shown and always loads the common sheet again.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "SceneTestSupport.h"
#include "engine/base/Object.h"
#include "engine/resources/Image.h"
#include "engine/scene/Sprite.h"

namespace {

// Adds shortcuts to the texture store and the frame atlas, plus helpers that save a sprite to disk
// and read single pixels back from the written file.
class MyHelpersTexturesTest : public foundation_test::AssetTest {
 protected:
  // Both members refer to the shared instances that MyHelpers works on, so what a test sees here
  // is the real cache and not a copy.
  engine::TextureStore& store = engine::TextureStore::instance();
  engine::FrameAtlas& atlas = engine::FrameAtlas::instance();

  /// Saves the sprite under the running scene and steps the frames the save needs; answers the path
  /// the callback got (nullopt when it never ran).
  std::optional<std::string> save(engine::Sprite* sprite, const std::string& fileName) {
    // The folder has to exist before the picture is written into it.
    std::filesystem::create_directories(engine::Files::instance().writablePath());
    std::optional<std::string> reported;
    // The callback writes into a local of this method, so it has to come during the one step below
    // and not after the method has returned.
    MyHelpers::saveTextureFile(sprite, fileName, [&reported](const std::string& path) { reported = path; });
    // Checked before the step, so each save in these tests, failing ones included, also proves
    // that the callback is not called from inside saveTextureFile.
    EXPECT_FALSE(reported.has_value()) << "the callback waits for a later frame";
    engine::Runtime::instance().step(kFrame);
    return reported;
  }

  /// The RGBA bytes of one pixel (x from the left, y from the top).
  static std::vector<int> pixel(const engine::Image& image, int x, int y) {
    // Pixels lie row by row with four bytes each: in a picture 6 wide, x = 3 and y = 2 start at
    // byte (2 * 6 + 3) * 4 = 60. The coordinates are not checked, so callers must stay inside the
    // picture.
    const size_t at = static_cast<size_t>((y * image.width() + x) * 4);
    const auto& p = image.rgba();
    return {p[at], p[at + 1], p[at + 2], p[at + 3]};
  }
};

TEST_F(MyHelpersTexturesTest, AddTextureCacheAnswersWhetherATextureResults) {
  const std::string good = writePng("Published/good.png", 4, 4);
  // This file exists but cannot be decoded, which is a different failure from absent.png, where
  // there is nothing to open.
  folder.write("Published/broken.png", "this is not a picture");
  foundation_test::LogCapture log;
  EXPECT_TRUE(MyHelpers::addTextureCache("good.png"));
  // The store files a texture under its full path, not under the short name given to
  // addTextureCache.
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
  // The text starts with the same four bytes as a real PNG, so looking at the start of the file is
  // not enough to reject it.
  folder.write("Published/broken.png", "\x89PNG but nothing after");
  const Case cases[] = {
      {"good.png", false, true},
      {"good.png", true, true},
      {"broken.png", false, false},
      {"absent.png", false, false},
  };
  for (const Case& c : cases) {
    // Emptying the store for each case makes the size checked below depend on that case alone.
    store.removeAll();
    if (c.cachedBefore) {
      ASSERT_TRUE(MyHelpers::addTextureCache(c.name));
    }
    EXPECT_EQ(MyHelpers::isValidTextureImageFile(c.name), c.usable) << c.name;
    // The size is 0 even for the picture cached beforehand: the check takes an existing entry out
    // as well as its own.
    EXPECT_EQ(store.size(), 0u) << c.name << (c.cachedBefore ? " (cached before)" : "");
  }
}

TEST_F(MyHelpersTexturesTest, AnImageCheckKeepsATextureInUseAlive) {
  writePng("Published/shown.png", 6, 3);
  engine::Sprite* sprite = MyHelpers::createSprite("shown.png");
  ASSERT_NE(sprite, nullptr);
  // The sprite has no parent here, so without this reference the drain below could take it away
  // before it is examined.
  sprite->retain();
  engine::Texture* texture = sprite->getTexture();
  EXPECT_TRUE(MyHelpers::isValidTextureImageFile("shown.png"));
  // The check drops the cache entry although a sprite is showing the texture, so from here on the
  // sprite's own reference has to keep it alive.
  EXPECT_EQ(store.find(folder.file("Published/shown.png")), nullptr);
  // Lets go of references still waiting in the pool, so that a texture kept alive merely by the
  // pool would be gone before the next checks.
  engine::ReleasePool::instance().drain();
  EXPECT_EQ(sprite->getTexture(), texture);
  EXPECT_EQ(texture->pixelWidth(), 6) << "the sprite still shows its picture";
  sprite->release();
}

TEST_F(MyHelpersTexturesTest, SheetChecksLookOnlyAtTheImageOfTheSameName) {
  // There is an image but no description beside it, the reverse of noimage.plist, which has a
  // readable description and no image.
  writePng("Published/imageonly.png", 4, 4);
  writeSheet("described.plist", {{"a", 4, 4}});
  folder.write("Published/noimage.plist", engine::Plist::serialize(engine::Var(engine::VarMap{})));
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("imageonly.plist")) << "the description is not read";
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("described.plist"));
  EXPECT_FALSE(MyHelpers::isValidTextureAtlas("noimage.plist"));
  EXPECT_TRUE(MyHelpers::isValidTextureAtlas("imageonly.png")) << "a name without .plist is checked as it is";
  // Sheet checks follow the same rule as image checks and leave the store empty.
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
  // The screen is not part of a running scene, so the test holds it through the drain; its two
  // sprites are what keeps a frame and a texture in use.
  screen->retain();
  screen->addChild(MyHelpers::createSprite("shown_frame"));
  screen->addChild(MyHelpers::createSprite("kept.png"));
  engine::ReleasePool::instance().drain();  // as at the end of a frame

  MyHelpers::removeUnusedSpriteFrame();

  EXPECT_TRUE(atlas.hasFrame("shown_frame")) << "a frame in use stays";
  // Both frames come from play.plist, so the purge decides frame by frame and does not keep a
  // whole sheet because one of its frames is shown.
  EXPECT_FALSE(atlas.hasFrame("unused_frame"));
  // No sprite shows either common frame, so finding them after the purge means the sheet was read
  // again.
  EXPECT_TRUE(atlas.hasFrame("info_icon")) << "the common sheet is loaded again";
  EXPECT_TRUE(atlas.hasFrame("bg_stocknum"));
  EXPECT_EQ(store.find(folder.file("Published/lonely.png")), nullptr);
  EXPECT_NE(store.find(folder.file("Published/kept.png")), nullptr) << "a texture in use stays";
  EXPECT_NE(MyHelpers::createSprite("info_icon"), nullptr);
  screen->release();
}

TEST_F(MyHelpersTexturesTest, ThePurgeLoadsTheCommonSheetEvenWhenItWasNeverLoaded) {
  writeSheet("02_Common.plist", {{"info_icon", 8, 8}});
  // Nothing was loaded or shown before, so the common sheet can only come from the purge itself.
  // Callers may rely on its frames after a purge without having loaded them.
  MyHelpers::removeUnusedSpriteFrame();
  EXPECT_TRUE(atlas.isSheetLoaded("02_Common.plist"));
  EXPECT_TRUE(atlas.hasFrame("info_icon"));
}

TEST_F(MyHelpersTexturesTest, AMissingCommonSheetIsLoggedAndNothingElseHappens) {
  writeSheet("play.plist", {{"frame", 5, 5}});
  ASSERT_TRUE(atlas.addSheet("play.plist"));
  // Clears the pool first, since the purge spares what is in use and a leftover reference could
  // count as use.
  engine::ReleasePool::instance().drain();
  foundation_test::LogCapture log;
  MyHelpers::removeUnusedSpriteFrame();
  EXPECT_TRUE(log.contains("02_Common.plist"));
  // The missing sheet does not stop the purge: the unused frame is gone all the same.
  EXPECT_FALSE(atlas.hasFrame("frame"));
  EXPECT_EQ(MyHelpers::createSprite("info_icon"), nullptr);
}

TEST_F(MyHelpersTexturesTest, ASavedSpriteIsAPictureOfItsBoundingBoxAtItsScale) {
  struct Case {
    float scale;
    int width, height;
  };
  // A 6 x 4 picture; fractions of a point are cut off.
  const Case cases[] = {{1, 6, 4}, {2, 12, 8}, {0.75f, 4, 3}};
  writePng("Published/face.png", 6, 4, engine::Color4B(200, 40, 40, 255));
  // Saving needs a running scene, because the canvas for the picture is placed there until the
  // next frame.
  engine::Scene* scene = startScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    // The sprite is made again for each case, since the frame stepped by the previous save drains
    // the pool that held the last one.
    engine::Sprite* sprite = MyHelpers::createSprite("face.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(c.scale);
    sprite->setPosition(engine::Vec2(100, 50));  // where it stands does not matter
    const std::optional<std::string> path = save(sprite, "user.png");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, engine::Files::instance().writablePath() + "user.png");
    engine::Image* image = engine::Image::decodeFile(*path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    // The middle and the far corner are both read, so a picture drawn too small or off its place
    // fails even when the file has the right size. At scale 2 these are the pixels (6, 4) and (11,
    // 7).
    EXPECT_EQ(pixel(*image, c.width / 2, c.height / 2), (std::vector<int>{200, 40, 40, 255}));
    EXPECT_EQ(pixel(*image, c.width - 1, c.height - 1), (std::vector<int>{200, 40, 40, 255}));
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the picture's canvas leaves the scene once written";
  }
}

TEST_F(MyHelpersTexturesTest, ASpriteShowingAFrameIsSavedAsThatFrameOnly) {
  // The second frame makes the sheet's image larger than info_icon, so saving the whole texture
  // instead of the frame would give a size other than 5 x 3.
  writeSheet("icons.plist", {{"wide", 8, 2}, {"info_icon", 5, 3}});
  ASSERT_TRUE(atlas.addSheet("icons.plist"));
  startScene();
  engine::Sprite* sprite = MyHelpers::createSprite("info_icon");
  ASSERT_NE(sprite, nullptr);
  const std::optional<std::string> path = save(sprite, "cover.png");
  ASSERT_TRUE(path.has_value());
  engine::Image* image = engine::Image::decodeFile(*path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 5);
  EXPECT_EQ(image->height(), 3);
}

TEST_F(MyHelpersTexturesTest, ASavedPictureHasNoTransparency) {
  // The source has alpha 0 throughout, so the 255 read back from the saved file must come from the
  // saving.
  writePng("Published/glass.png", 4, 4, engine::Color4B(0, 0, 255, 0));
  startScene();
  const std::optional<std::string> path = save(MyHelpers::createSprite("glass.png"), "user.png");
  ASSERT_TRUE(path.has_value());
  engine::Image* image = engine::Image::decodeFile(*path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pixel(*image, 1, 1)[3], 255);
}

TEST_F(MyHelpersTexturesTest, ASaveReplacesAnEarlierPictureWhole) {
  writePng("Published/small.png", 2, 2);
  writePng("Published/large.png", 9, 7);
  startScene();
  // The larger picture goes first, so anything left over from it would show in the size of the
  // smaller one saved under the same name.
  ASSERT_TRUE(save(MyHelpers::createSprite("large.png"), "user.png").has_value());
  const std::optional<std::string> path = save(MyHelpers::createSprite("small.png"), "user.png");
  ASSERT_TRUE(path.has_value());
  engine::Image* image = engine::Image::decodeFile(*path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 2);
  EXPECT_EQ(image->height(), 2);
}

TEST_F(MyHelpersTexturesTest, AFailedSaveIsLoggedAndReportsNoPath) {
  writePng("Published/face.png", 6, 4);
  engine::Scene* scene = startScene();
  // Each case holds its sprite: every save steps a frame, which drains the sprites made for later cases.
  struct Case {
    const char* what;
    engine::Ref<engine::Sprite> sprite;
    const char* fileName;
  };
  // The first two cases fail on the file name and the last two on the sprite, so each half has a
  // valid counterpart and fails for a single reason.
  const Case cases[] = {
      {"a name with a folder", MyHelpers::createSprite("face.png"), "sub/user.png"},
      {"not a PNG name", MyHelpers::createSprite("face.png"), "user.jpg"},
      {"no sprite", nullptr, "user.png"},
      {"a sprite without a picture", engine::Sprite::create(), "user.png"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a line logged by an earlier failure cannot satisfy this one.
    foundation_test::LogCapture log;
    const std::optional<std::string> path = save(c.sprite, c.fileName);
    ASSERT_TRUE(path.has_value()) << c.what << ": the waiting caller is still told";
    // An empty path is how the callback tells failure, and it has to come a frame later just as a
    // success does.
    EXPECT_EQ(*path, "") << c.what;
    EXPECT_TRUE(log.contains("saveTextureFile")) << c.what;
    EXPECT_EQ(scene->getChildrenCount(), 0u) << c.what;
  }
  // The two cases with a faulty sprite used this valid name, so a file here would mean that a
  // failed save had still written something.
  EXPECT_FALSE(std::filesystem::exists(engine::Files::instance().writablePath() + "user.png"));
}

}  // namespace
