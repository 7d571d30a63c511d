// TextureStore: textures keyed by full path, reloading after remove, purges that keep what is used.
#include "engine/resources/TextureStore.h"

#include "ResourcesTestSupport.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"

namespace engine::resources_test {
namespace {

// Drives the shared texture store with small PNG files whose red value tells them apart. Comparing
// pointers shows whether the store reused a texture, and comparing red shows which file content it
// holds. A texture can be held by the store, by the release pool and by a Ref in the test, so
// several tests drop these holders in a chosen order to see when it goes away. The content scale
// and null image tests at the end run without this fixture.
class TextureStoreTest : public ResourcesTest {
 protected:
  TextureStore& store = TextureStore::instance();

  void SetUp() override {
    // Must come first: the base clears the search paths and the resolution order, so values set
    // before it would be lost.
    ResourcesTest::SetUp();
    Files::instance().setSearchPaths({"Published"});
    Files::instance().setResolutionOrder({"resources-hd"});
  }
  // The red channel of the texture's first pixel.
  static int red(Texture* texture) { return texture->image()->rgba()[0]; }
};

TEST_F(TextureStoreTest, AddIsKeyedByFullPath) {
  const std::string path = temp.write("Published/resources-hd/top_btn.png", makeSolidPng(4, 2, 10, 0, 0));
  Texture* byName = store.add("top_btn.png");
  ASSERT_NE(byName, nullptr);
  // The short name is resolved through both the search path and the resolution folder, and the key
  // is the full path that results.
  EXPECT_EQ(byName->key(), path);
  EXPECT_EQ(store.add(path), byName);
  EXPECT_EQ(store.add("top_btn.png"), byName);
  EXPECT_EQ(store.find(path), byName);
  EXPECT_EQ(store.find("top_btn.png"), nullptr) << "find takes keys only";
  EXPECT_EQ(store.keys(), std::vector<std::string>{path});
  EXPECT_EQ(byName->pixelWidth(), 4);
  EXPECT_EQ(byName->pixelHeight(), 2);
}

TEST_F(TextureStoreTest, MissingOrUndecodableFilesGiveNull) {
  temp.write("Published/broken.png", "not a png");
  LogCapture log;
  EXPECT_EQ(store.add("absent.png"), nullptr);
  EXPECT_EQ(store.add("broken.png"), nullptr);
  EXPECT_EQ(store.add(""), nullptr);
  // A failed load leaves no entry behind.
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(log.contains("absent.png"));
  EXPECT_TRUE(log.contains("broken.png"));
}

TEST_F(TextureStoreTest, RemoveThenAddReadsTheNewFile) {
  const std::string path = Files::instance().writablePath() + "message.png";
  temp.write("writable/message.png", makeSolidPng(1, 1, 11, 0, 0));
  // Held in a Ref so that it outlives the store's own reference, which the remove below gives up.
  Ref<Texture> first = store.add(path);
  ASSERT_TRUE(first);

  temp.write("writable/message.png", makeSolidPng(1, 1, 22, 0, 0));
  EXPECT_EQ(red(store.add(path)), 11) << "without a remove the cached picture stays";

  store.remove(path);
  EXPECT_EQ(store.find(path), nullptr);
  Texture* second = store.add(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(red(second), 22);
  EXPECT_EQ(red(first), 11) << "a holder of the old texture keeps its picture";
}

TEST_F(TextureStoreTest, RemoveTakesANameToo) {
  temp.write("Published/a.png", makeSolidPng(1, 1, 1, 0, 0));
  ASSERT_TRUE(store.add("a.png"));
  // Unlike find, remove resolves a short name to its key.
  store.remove("a.png");
  EXPECT_EQ(store.size(), 0u);
  // An unknown name is simply ignored.
  store.remove("never-added.png");
}

TEST_F(TextureStoreTest, StoredAbsoluteKeyIsFoundAfterItsFileIsGone) {
  const std::string path = temp.write("writable/gone.png", makeSolidPng(1, 1, 5, 0, 0));
  Texture* texture = store.add(path);
  ASSERT_NE(texture, nullptr);
  Files::instance().remove(path);
  // The stored keys have to be consulted before the disk, or the deleted file would give null
  // here.
  EXPECT_EQ(store.add(path), texture);
}

TEST_F(TextureStoreTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
  temp.write("Published/used.png", makeSolidPng(1, 1, 1, 0, 0));
  temp.write("Published/idle.png", makeSolidPng(1, 1, 2, 0, 0));
  Ref<Texture> held = store.add("used.png");
  ASSERT_TRUE(store.add("idle.png"));

  // Unused means that nobody except the store holds a reference. At this point the pool still
  // counts as a holder of both textures.
  store.removeUnused();
  EXPECT_EQ(store.size(), 2u) << "the release pool still holds this frame's new textures";

  ReleasePool::instance().drain();
  // Counted after the drain, so the drop checked below comes from removeUnused alone.
  const long before = Object::liveCount();
  store.removeUnused();
  EXPECT_EQ(store.keys(), std::vector<std::string>{held->key()});
  EXPECT_LT(Object::liveCount(), before) << "the idle texture and its image are freed";

  // Gives up the last reference outside the store, which makes the texture eligible for the next
  // purge.
  held = nullptr;
  store.removeUnused();
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(TextureStoreTest, RemoveAllLeavesHeldTexturesAlive) {
  temp.write("Published/kept.png", makeSolidPng(3, 3, 7, 0, 0));
  Ref<Texture> held = store.add("kept.png");
  store.removeAll();
  // With the store emptied and the pool drained, the Ref is the only holder left.
  ReleasePool::instance().drain();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(red(held), 7);
  // The old texture is still alive, so a new one can't be given the same address and the pointer
  // comparison is reliable.
  EXPECT_NE(store.add("kept.png"), held.get()) << "the store reads the file again";
}

TEST_F(TextureStoreTest, AddingAMadeTextureReplacesTheKey) {
  temp.write("Published/r.png", makeSolidPng(1, 1, 1, 0, 0));
  Texture* fromFile = store.add("r.png");
  // Takes the key of the loaded texture, so the two compete for one entry and the later add wins.
  Ref<Texture> made = Texture::create(Image::createWithPixels(1, 1, {9, 9, 9, 9}), fromFile->key());
  EXPECT_EQ(store.add(made.get()), made.get());
  EXPECT_EQ(store.add("r.png"), made.get());
  // The cast selects the overload that takes a texture rather than a name.
  EXPECT_EQ(store.add(static_cast<Texture*>(nullptr)), nullptr);
}

TEST_F(TextureStoreTest, SizeInPointsFollowsTheContentScale) {
  temp.write("Published/resources-hd/bg.png", makeSolidPng(640, 96, 0, 0, 0));
  Texture* texture = store.add("bg.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->sizeInPoints(), Size(640, 96));
  setContentScale(2.0f);
  // 640 / 2 = 320 and 96 / 2 = 48. The texture was loaded at scale 1, so its size in points must
  // follow the current scale and not one saved at load time.
  EXPECT_EQ(texture->sizeInPoints(), Size(320, 48));
  EXPECT_EQ(texture->pixelWidth(), 640);
}

TEST(ContentScaleTest, RefusesValuesThatAreNotPositive) {
  // Not the default of 1, so a refused value that reset the scale would show.
  setContentScale(2.0f);
  LogCapture log;
  for (float bad :
       {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    setContentScale(bad);
    EXPECT_EQ(contentScale(), 2.0f);
  }
  // One line for each of the four refused values.
  EXPECT_EQ(log.lines().size(), 4u);
  // No fixture restores the scale here, so the test does it itself.
  setContentScale(1.0f);
}

TEST(TextureTest, NeedsAnImage) {
  LogCapture log;
  EXPECT_EQ(Texture::create(nullptr, "k"), nullptr);
  // The message has to include the key, as there is no image to identify the texture by.
  EXPECT_TRUE(log.contains("k"));
}

}  // namespace
}  // namespace engine::resources_test
