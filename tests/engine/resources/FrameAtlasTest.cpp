// FrameAtlas: sheets into frames, idempotent re-adds, purges that keep what is used, malformed sheets.
#include "engine/resources/FrameAtlas.h"

#include "ResourcesTestSupport.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/TextureStore.h"

namespace engine::resources_test {
namespace {

// Loads sheets, each a description plus an image, into the shared FrameAtlas and checks which
// frames and textures live on through purges, removals and repeated adds. A frame holds its
// texture, and the TextureStore finds that texture by the image's full path. Purges drop only what
// nobody else holds, and the ReleasePool holds newly made frames until it is drained, so tests
// drain it before they purge. Many tests give each image its own red value, which shows what image
// a frame was read from.
std::string fixture(const std::string& name) {
  return readFile(std::string(SOLITAIRE_SOURCE_DIR) + "/tests/fixtures/resources/" + name);
}

class FrameAtlasTest : public ResourcesTest {
 protected:
  FrameAtlas& atlas = FrameAtlas::instance();
  TextureStore& store = TextureStore::instance();

  void SetUp() override {
    ResourcesTest::SetUp();
    // With these settings "cards.plist" resolves to Published/resources-hd, the default folder of
    // writeCards().
    Files::instance().setSearchPaths({"Published"});
    Files::instance().setResolutionOrder({"resources-hd"});
  }
  // The cards sheet (64 x 32, format 2) in the packaged folder, its image one solid colour.
  std::string writeCards(uint8_t red = 100, const std::string& folder = "Published/resources-hd/") {
    temp.write(folder + "cards.png", makeSolidPng(64, 32, red, 0, 0));
    // Returns the full path of the description, so a test can name the same sheet by either its
    // relative or its absolute name.
    return temp.write(folder + "cards.plist", fixture("cards.plist"));
  }
  // Reads the first byte of the RGBA data, the red of the first pixel. The images are one solid
  // colour, so one pixel speaks for the whole image.
  static int red(SpriteFrame* frame) { return frame->texture()->image()->rgba()[0]; }
};

TEST_F(FrameAtlasTest, LoadsTheFramesOfASheet) {
  const std::string plist = writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_TRUE(atlas.isSheetLoaded("cards.plist"));
  // Both names resolve to one file, so the sheet counts as loaded under either.
  EXPECT_TRUE(atlas.isSheetLoaded(plist));
  EXPECT_EQ(atlas.frameNames(), (std::vector<std::string>{"card_back_0", "crd_h_1", "crd_s_1"}));

  SpriteFrame* heart = atlas.frame("crd_h_1");
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->name(), "crd_h_1");
  // The rect keeps the upright size of 16 x 24. As the frame is stored rotated, the area it takes
  // in the texture swaps the sides: 24 x 16 from the same corner, x 16 to 39 and y 0 to 15.
  EXPECT_EQ(heart->rectInPixels(), Rect(16, 0, 16, 24));
  EXPECT_TRUE(heart->rotated());
  EXPECT_EQ(heart->textureAreaInPixels(), Rect(16, 0, 24, 16));
  EXPECT_EQ(heart->offsetInPixels(), Vec2(1, -2));
  EXPECT_EQ(heart->originalSizeInPixels(), Size(20, 30));
  EXPECT_FALSE(atlas.frame("crd_s_1")->rotated());

  const std::string image = temp.file("Published/resources-hd/cards.png");
  EXPECT_EQ(heart->texture()->key(), image);
  EXPECT_EQ(store.find(image), heart->texture());
  // The frames of a sheet share a single texture.
  EXPECT_EQ(atlas.frame("crd_s_1")->texture(), heart->texture());
}

TEST_F(FrameAtlasTest, PointsAreDividedByTheContentScale) {
  writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  // Set after the sheet is loaded: the frames keep pixels and divide when asked, so 16 x 24 pixels
  // become 8 x 12 points and the offset (1, -2) becomes (0.5, -1).
  setContentScale(2.0f);
  SpriteFrame* heart = atlas.frame("crd_h_1");
  EXPECT_EQ(heart->rectInPoints(), Rect(8, 0, 8, 12));
  EXPECT_EQ(heart->originalSizeInPoints(), Size(10, 15));
  EXPECT_EQ(heart->offsetInPoints(), Vec2(0.5f, -1));
}

TEST_F(FrameAtlasTest, TextureRectFormatWithAliasesAndRealTextureName) {
  // The metadata's first name does not exist; the second is found beside the description.
  temp.write("Published/common-packed.png", makeSolidPng(32, 16, 1, 2, 3));
  temp.write("Published/common.plist", fixture("common.plist"));
  ASSERT_TRUE(atlas.addSheet("common.plist"));
  EXPECT_EQ(atlas.frameNames(), (std::vector<std::string>{"info_icon", "info_icon_copy", "text2_l_0"}));
  SpriteFrame* digit = atlas.frame("text2_l_0");
  EXPECT_EQ(digit->rectInPixels(), Rect(10, 0, 8, 12));
  EXPECT_TRUE(digit->rotated());
  EXPECT_EQ(digit->offsetInPixels(), Vec2(-1, 1));
  EXPECT_EQ(digit->originalSizeInPixels(), Size(10, 14));
  // An alias is a name of its own in the atlas, with the same rect as the frame it stands for.
  EXPECT_EQ(atlas.frame("info_icon_copy")->rectInPixels(), atlas.frame("info_icon")->rectInPixels());
  EXPECT_EQ(digit->texture()->key(), temp.file("Published/common-packed.png"));
}

TEST_F(FrameAtlasTest, ImageOfTheSameNameWhenTheMetadataNamesNone) {
  temp.write("Published/plain.png", makeSolidPng(4, 4, 0, 0, 0));
  // There is no metadata here, so the image name has to come from the description's own name, with
  // .png in place of .plist.
  temp.write("Published/plain.plist",
             "<plist><dict><key>frames</key><dict><key>dot</key><dict><key>frame</key>"
             "<string>{{0,0},{4,4}}</string></dict></dict></dict></plist>");
  ASSERT_TRUE(atlas.addSheet("plain.plist"));
  EXPECT_EQ(atlas.frame("dot")->texture()->key(), temp.file("Published/plain.png"));
}

TEST_F(FrameAtlasTest, MetadataCannotPointOutsideTheSheetFolder) {
  temp.write("outside.png", makeSolidPng(4, 4, 0, 0, 0));
  temp.write("Published/escape.plist",
             "<plist><dict><key>frames</key><dict><key>dot</key><dict><key>frame</key>"
             "<string>{{0,0},{4,4}}</string></dict></dict><key>metadata</key><dict>"
             "<key>textureFileName</key><string>../outside.png</string></dict></dict></plist>");
  LogCapture log;
  // The named image does exist one folder up, yet the add fails. Only the last part of the name is
  // used, so the add succeeds once outside.png lies beside the description.
  EXPECT_FALSE(atlas.addSheet("escape.plist"));
  temp.write("Published/outside.png", makeSolidPng(4, 4, 0, 0, 0));
  ASSERT_TRUE(atlas.addSheet("escape.plist"));
  EXPECT_EQ(atlas.frame("dot")->texture()->key(), temp.file("Published/outside.png"));
}

TEST_F(FrameAtlasTest, DownloadedSheetByAbsolutePath) {
  const std::string plist = writeCards(50, "writable/");
  ASSERT_TRUE(atlas.addSheet(plist));
  // The image is looked for next to the description, here in the writable folder, which is on no
  // search path.
  EXPECT_EQ(atlas.frame("crd_s_1")->texture()->key(), Files::instance().writablePath() + "cards.png");
}

TEST_F(FrameAtlasTest, AddingALoadedSheetAgainReadsNothing) {
  const std::string plist = writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  SpriteFrame* before = atlas.frame("crd_s_1");
  // Damaged files on disk show that a second add does not read them.
  temp.write("Published/resources-hd/cards.plist", "garbage");
  temp.write("Published/resources-hd/cards.png", "garbage");
  LogCapture log;
  EXPECT_TRUE(atlas.addSheet("cards.plist"));
  // The same pointer, so frames that code already holds stay the ones in the atlas.
  EXPECT_EQ(atlas.frame("crd_s_1"), before);
  // Parsing either damaged file would have logged something, so silence confirms that neither was
  // read.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FrameAtlasTest, PurgeInTheUsualOrderThenAddReAddsTheFrames) {
  writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  // Drops the pool's references to the new frames, so that the two purges see only real owners.
  ReleasePool::instance().drain();
  Ref<SpriteFrame> held = atlas.frame("crd_h_1");

  // Textures first (the frames still hold theirs), then frames.
  store.removeUnused();
  // The two frames nobody holds go. The texture stays in the store, because the held frame still
  // uses it and the store was purged while all three frames were alive.
  atlas.removeUnused();
  EXPECT_EQ(atlas.frameNames(), std::vector<std::string>{"crd_h_1"});
  EXPECT_EQ(store.size(), 1u);

  // A damaged description on disk makes the next add fail if it is read again.
  temp.write("Published/resources-hd/cards.plist", "garbage");
  LogCapture log;
  ASSERT_TRUE(atlas.addSheet("cards.plist")) << "the description is kept, not read again";
  EXPECT_EQ(atlas.frameNames(), (std::vector<std::string>{"card_back_0", "crd_h_1", "crd_s_1"}));
  // The add fills in only the missing frames: the held one stays the same object, and the rebuilt
  // ones share its texture.
  EXPECT_EQ(atlas.frame("crd_h_1"), held.get());
  EXPECT_EQ(atlas.frame("crd_s_1")->texture(), held->texture());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FrameAtlasTest, ReAddAfterTheImageWasPurgedReadsTheImageAgain) {
  writeCards(30);
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  ReleasePool::instance().drain();
  // Frames first this time: once they are gone nothing holds the texture, so the store's purge can
  // drop it as well. In the opposite order the texture would survive this round.
  atlas.removeUnused();
  store.removeUnused();
  EXPECT_EQ(atlas.frameCount(), 0u);
  EXPECT_EQ(store.size(), 0u);
  // The red value changes from 30 to 31, so the check below proves that the image was read from
  // disk again.
  temp.write("Published/resources-hd/cards.png", makeSolidPng(64, 32, 31, 0, 0));
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_EQ(red(atlas.frame("crd_s_1")), 31);
}

TEST_F(FrameAtlasTest, RemoveUnusedKeepsHeldFramesAndTheirTextures) {
  writeCards(77);
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  atlas.removeUnused();
  EXPECT_EQ(atlas.frameCount(), 3u) << "the release pool still holds this frame's new frames";
  ReleasePool::instance().drain();

  Ref<SpriteFrame> held = atlas.frame("card_back_0");
  // Counted after the drain, so the difference is the purge alone: of three frames one is held and
  // two die. The texture is not among them, as the held frame and the store keep it.
  const long before = Object::liveCount();
  atlas.removeUnused();
  EXPECT_EQ(Object::liveCount(), before - 2);
  EXPECT_EQ(atlas.frameNames(), std::vector<std::string>{"card_back_0"});
  // Even with the store emptied and the pool drained, the held frame is an owner of the texture,
  // so its pixels can still be read.
  store.removeAll();
  ReleasePool::instance().drain();
  EXPECT_EQ(red(held), 77) << "the frame keeps its texture alive";
}

TEST_F(FrameAtlasTest, MissingFramesAreNull) {
  writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_EQ(atlas.frame("crd_s_2"), nullptr);
  EXPECT_FALSE(atlas.hasFrame("crd_s_2"));
  EXPECT_TRUE(atlas.hasFrame("crd_s_1"));
  EXPECT_EQ(atlas.frame(""), nullptr);
}

TEST_F(FrameAtlasTest, RemoveSheetThenAddReadsBothFilesAgain) {
  writeCards(10);
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  // Holding one old frame shows that removing a sheet does not destroy what others still use.
  Ref<SpriteFrame> old = atlas.frame("crd_s_1");
  atlas.removeSheet("cards.plist");
  EXPECT_FALSE(atlas.isSheetLoaded("cards.plist"));
  EXPECT_EQ(atlas.frameCount(), 0u);
  // The store forgets the texture although the old frame keeps it alive, so the next add cannot
  // pick up the old image.
  EXPECT_EQ(store.size(), 0u);

  temp.write("Published/resources-hd/cards.png", makeSolidPng(64, 32, 20, 0, 0));
  temp.write("Published/resources-hd/cards.plist",
             "<plist><dict><key>frames</key><dict><key>crd_s_1</key><dict><key>frame</key>"
             "<string>{{1,1},{8,8}}</string></dict></dict></dict></plist>");
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_EQ(atlas.frameNames(), std::vector<std::string>{"crd_s_1"});
  EXPECT_EQ(red(atlas.frame("crd_s_1")), 20);
  // Old and new textures exist side by side: the held frame still shows red 10 while the atlas
  // hands out red 20.
  EXPECT_EQ(red(old), 10);
}

// Two card designs share frame names: the loaded one keeps them until it is removed.
TEST_F(FrameAtlasTest, SheetsSharingFrameNames) {
  // Both sheets use the same fixture and so the same frame names; red 1 or 2 tells whose frame the
  // atlas returns.
  writeCards(1, "Published/one/");
  writeCards(2, "Published/two/");
  ASSERT_TRUE(atlas.addSheet("one/cards.plist"));
  // The add reports success even though the frame names are already taken, and the first sheet's
  // frames stay in place.
  ASSERT_TRUE(atlas.addSheet("two/cards.plist"));
  EXPECT_EQ(red(atlas.frame("crd_s_1")), 1);

  atlas.removeSheet("two/cards.plist");
  EXPECT_EQ(red(atlas.frame("crd_s_1")), 1) << "frames of another sheet stay";

  atlas.removeSheet("one/cards.plist");
  EXPECT_EQ(atlas.frameCount(), 0u);
  // The names are free now, but the second sheet gets them only through a new add.
  ASSERT_TRUE(atlas.addSheet("two/cards.plist"));
  EXPECT_EQ(red(atlas.frame("crd_s_1")), 2);
}

TEST_F(FrameAtlasTest, RemovedFramesComeBackWithTheirSheet) {
  writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  atlas.removeFrame("crd_h_1");
  EXPECT_FALSE(atlas.hasFrame("crd_h_1"));
  // The sheet was never removed, yet this add is not a mere repeat: it notices the missing frame
  // and puts it back.
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_TRUE(atlas.hasFrame("crd_h_1"));
}

TEST_F(FrameAtlasTest, AddFrameByHand) {
  // 2 x 2 pixels of four bytes each need 16 bytes, and "made" is the texture's key in place of a
  // file path.
  Ref<Texture> texture = Texture::create(Image::createWithPixels(2, 2, std::vector<uint8_t>(16, 9)), "made");
  Ref<SpriteFrame> whole = SpriteFrame::createWithTexture(texture);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->rectInPixels(), Rect(0, 0, 2, 2));
  EXPECT_EQ(whole->originalSizeInPixels(), Size(2, 2));
  atlas.addFrame("made_frame", whole);
  EXPECT_EQ(atlas.frame("made_frame"), whole.get());

  LogCapture log;
  // A null frame is refused with a log line that names it, and the name stays unknown to the
  // atlas.
  atlas.addFrame("nothing", nullptr);
  EXPECT_FALSE(atlas.hasFrame("nothing"));
  EXPECT_TRUE(log.contains("nothing"));
  EXPECT_EQ(SpriteFrame::create("x", nullptr, {}, false, {}, {}), nullptr);
  EXPECT_EQ(SpriteFrame::createWithTexture(nullptr), nullptr);
}

// An empty string means that the file is not written at all, which differs from a file with bad
// contents.
struct BadSheet {
  const char* label;
  std::string plist;  // "" for no description file
  std::string image;  // "" for no image file
};

std::vector<BadSheet> badSheets() {
  const std::string frame =
      "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
      "</dict></dict></dict></plist>";
  // The frame runs from x 2 to 6 in an image 4 pixels wide.
  const std::string outside =
      "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{2,0},{4,4}}</string>"
      "</dict></dict></dict></plist>";
  // A rotated 4 x 2 frame takes up 2 x 4 pixels. In the 4 x 3 image used for it the upright size
  // would fit, but the rotated one is a row too tall, so the check must swap the sides.
  const std::string rotatedOutside =
      "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{0,0},{4,2}}</string>"
      "<key>rotated</key><true/></dict></dict></dict></plist>";
  // Also the source of the cut-short case: a PNG ends with a 12-byte IEND chunk, so losing 20
  // bytes removes that and damages the chunk before it.
  const std::string goodImage = makeSolidPng(4, 4, 0, 0, 0);
  return {
      {"no description", "", goodImage},
      {"description is not a property list", "not xml at all", goodImage},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", goodImage},
      {"no image", frame, ""},
      {"image does not decode", frame, "garbage"},
      {"image cut short", frame, goodImage.substr(0, goodImage.size() - 20)},
      {"frame outside the image", outside, goodImage},
      {"rotated frame outside the image", rotatedOutside, makeSolidPng(4, 3, 0, 0, 0)},
  };
}

TEST_F(FrameAtlasTest, MalformedSheetsAreRefusedWithALogLine) {
  for (const BadSheet& c : badSheets()) {
    SCOPED_TRACE(c.label);
    // A new folder for each case, so a missing file cannot be made up for by one from the case
    // before.
    TempFolder folder;
    Files::instance().setAssetRoot(folder.path());
    if (!c.plist.empty()) folder.write("Published/bad.plist", c.plist);
    if (!c.image.empty()) folder.write("Published/bad.png", c.image);
    LogCapture log;
    EXPECT_FALSE(atlas.addSheet("bad.plist"));
    EXPECT_FALSE(log.lines().empty());
    // A refused sheet leaves nothing half loaded, neither frames nor a mark that it is known, and
    // isUsableSheet() comes to the same verdict.
    EXPECT_EQ(atlas.frameCount(), 0u);
    EXPECT_FALSE(atlas.isSheetLoaded("bad.plist"));
    EXPECT_FALSE(FrameAtlas::isUsableSheet("bad.plist"));
  }
}

TEST_F(FrameAtlasTest, AFixedSheetLoadsAfterAFailedTry) {
  temp.write("Published/late.plist", fixture("cards.plist"));
  LogCapture log;
  // The description is fine but its image is missing. The failure must not be remembered, or the
  // add after the image arrives would fail too.
  EXPECT_FALSE(atlas.addSheet("late.plist"));
  // The image is not called late.png, so it is found by the name given inside the description.
  temp.write("Published/cards.png", makeSolidPng(64, 32, 0, 0, 0));
  EXPECT_TRUE(atlas.addSheet("late.plist"));
  EXPECT_EQ(atlas.frameCount(), 3u);
}

TEST_F(FrameAtlasTest, IsUsableSheetCachesNothing) {
  writeCards();
  const long before = Object::liveCount();
  EXPECT_TRUE(FrameAtlas::isUsableSheet("cards.plist"));
  EXPECT_TRUE(FrameAtlas::isUsableSheet(temp.file("Published/resources-hd/cards.plist")));
  EXPECT_FALSE(FrameAtlas::isUsableSheet("absent.plist"));
  // The check may build objects while it works, but none may outlive the call, not even in the
  // release pool, and neither cache may gain an entry.
  EXPECT_EQ(Object::liveCount(), before);
  EXPECT_EQ(ReleasePool::instance().size(), 0u);
  EXPECT_EQ(atlas.frameCount(), 0u);
  EXPECT_FALSE(atlas.isSheetLoaded("cards.plist"));
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(FrameAtlasTest, RemoveAllForgetsSheets) {
  writeCards();
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  // Clears the record of loaded sheets along with the frames, so the same sheet can be added
  // afresh.
  atlas.removeAll();
  EXPECT_EQ(atlas.frameCount(), 0u);
  EXPECT_FALSE(atlas.isSheetLoaded("cards.plist"));
  ASSERT_TRUE(atlas.addSheet("cards.plist"));
  EXPECT_EQ(atlas.frameCount(), 3u);
}

}  // namespace
}  // namespace engine::resources_test
