// Written sheets load through the engine at both resolutions with their sizes in points, show their
// text, pack without overlap, and are not rewritten when unchanged; sounds have the length asked for.
#include "tools/sheets/SheetWriter.h"

#include <gtest/gtest.h>

#include "engine/audio/SoundFile.h"
#include "engine/base/Object.h"
#include "engine/render/Font.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureStore.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"
#include "tools/sheets/FramePainter.h"
#include "tools/sheets/SheetPacker.h"
#include "tools/sheets/SoundWriter.h"

namespace {

// Sizes are in points. The digits line stands for a run of frames named from the pattern: the
// tests look up num_0 and num_9, and the trailing word colon adds num_colon. Frame, digit and
// sound names here are repeated in the tests, so a rename must be made in both places.
constexpr const char* kManifest =
    "sheet Test\n"
    "frame wide_button 120 40 button Start\n"
    "frame tall_panel 30 90 panel\n"
    "digits num_%d 10 14 colon\n"
    "sound beep 0.25 440\n"
    "sound quiet 1.5 0\n";

class SheetWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(mFolder.path());
    // Must match the folder that published() returns, or the atlas would not find the sheets that
    // writeAll puts there.
    files.setSearchPaths({"Published"});
    auto parsed = sheets::parseManifest(kManifest);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // manifest.
    ASSERT_TRUE(parsed);
    mManifest = *parsed;
  }
  // These are process-wide singletons, so whatever a test loads would leak into the next one.
  // Frames go first and the pool is drained second, so that textures they held count as unused by
  // the time the store is swept. The scale goes back to 1 because a test may leave it at 2.
  void TearDown() override {
    engine::FrameAtlas::instance().removeAll();
    engine::ReleasePool::instance().drain();
    engine::TextureStore::instance().removeUnused();
    engine::setContentScale(1);
  }

  std::string published() const { return mFolder.path() + "/Published"; }

  engine::testsupport::TempFolder mFolder{"sheets"};
  sheets::Manifest mManifest;
  // Declared last, so it is constructed before SetUp changes the file roots and destroyed before
  // mFolder.
  engine::testsupport::FileRootsGuard mFileRoots;
};

TEST_F(SheetWriterTest, SheetsLoadAtBothResolutionsWithSizesInPoints) {
  std::string error;
  ASSERT_GT(sheets::writeAll(mManifest, published(), &error), 0) << error;
  struct Case {
    const char* folder;
    float scale;
  };
  for (const Case c : {Case{"resources", 1}, Case{"resources-hd", 2}}) {
    SCOPED_TRACE(c.folder);
    // Without this the second pass could find the frames of the first and pass without loading the
    // other sheet.
    engine::FrameAtlas::instance().removeAll();
    engine::Files::instance().setResolutionOrder({c.folder});
    engine::setContentScale(c.scale);
    ASSERT_TRUE(engine::FrameAtlas::instance().addSheet("Test.plist"));
    for (const char* name : {"wide_button", "tall_panel", "num_0", "num_9", "num_colon"}) {
      EXPECT_TRUE(engine::FrameAtlas::instance().hasFrame(name)) << name;
    }
    const engine::SpriteFrame* button = engine::FrameAtlas::instance().frame("wide_button");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->rectInPoints().size.width, 120);
    EXPECT_FLOAT_EQ(button->rectInPoints().size.height, 40);
    // Points stay the same while pixels follow the scale: the 120 point button covers 120 pixels
    // in resources and 240 in resources-hd.
    EXPECT_FLOAT_EQ(button->textureAreaInPixels().size.width, 120 * c.scale);
  }
}

TEST_F(SheetWriterTest, UnchangedFilesAreNotWrittenAgain) {
  std::string error;
  const int first = sheets::writeAll(mManifest, published(), &error);
  // Two sheet files per resolution and the two sounds.
  EXPECT_EQ(first, 2 * 2 + 2) << error;
  // Zero means nothing needed writing; a failure would be -1, so the two cannot be confused.
  EXPECT_EQ(sheets::writeAll(mManifest, published(), &error), 0);
}

TEST_F(SheetWriterTest, SoundsHaveTheirLengthUnderTheirOggNames) {
  std::string error;
  ASSERT_GE(sheets::writeAll(mManifest, published(), &error), 0) << error;
  const std::string beep = engine::testsupport::readBytes(published() + "/android/sound/beep.ogg");
  EXPECT_NEAR(engine::soundDuration(beep), 0.25, 1e-3);
  const std::string quiet = engine::testsupport::readBytes(published() + "/android/sound/quiet.ogg");
  EXPECT_NEAR(engine::soundDuration(quiet), 1.5, 1e-3);
}

TEST_F(SheetWriterTest, AnUnwritableFolderIsAFailure) {
  // A plain file stands where the output folder should be, so nothing can be created below it,
  // whatever rights the user running the test has.
  const std::string blocked = mFolder.write("blocked", "a file, not a folder");
  std::string error;
  EXPECT_EQ(sheets::writeAll(mManifest, blocked, &error), -1);
  EXPECT_NE(error.find("cannot"), std::string::npos) << error;
}

// A frame's text is drawn: the painted button carries pixels of its text colour (white) inside the
// blue fill, and a different text paints a different picture.
TEST(FramePainter, FramesShowTheirText) {
  if (!engine::Font::instance().ensureLoaded()) GTEST_SKIP() << "no font file";
  // 60 by 20 points painted at scale 2 gives the 120 by 40 pixels expected below.
  sheets::FrameSpec frame{"b", 60, 20, sheets::FrameStyle::Button, "OK", "", 0, {}};
  engine::Image* ok = sheets::paintFrame(frame, 2);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->width(), 120);
  EXPECT_EQ(ok->height(), 40);
  int white = 0;
  const auto& px = ok->rgba();
  for (size_t i = 0; i < px.size(); i += 4) {
    // Four bytes make a pixel. All three colour channels must be bright, which keeps the blue fill
    // out of the count.
    if (px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200) ++white;
  }
  EXPECT_GT(white, 20);
  frame.text = "NO";
  engine::Image* no = sheets::paintFrame(frame, 2);
  ASSERT_NE(no, nullptr);
  EXPECT_NE(ok->rgba(), no->rgba());
  engine::ReleasePool::instance().drain();
}

TEST(FramePainter, LongNamesBreakAtUnderscoresRatherThanShrink) {
  if (!engine::Font::instance().ensureLoaded()) GTEST_SKIP() << "no font file";
  float size = 0;
  // The name has no spaces, so a line break can only come from splitting the name itself; the size
  // check then rules out text made tiny to fit.
  const std::string text = sheets::layoutText("settings_themes_thumbnail_cardfront_01", 56, 76, &size);
  EXPECT_NE(text.find('\n'), std::string::npos) << text;
  EXPECT_GE(size, 5.0f);
  EXPECT_EQ(sheets::layoutText("OK", 56, 20, nullptr), "OK");
}

TEST(SheetPacker, PicturesNeverOverlapAndStayInside) {
  const std::vector<std::pair<int, int>> sizes = {{100, 30}, {40, 80},  {300, 10},
                                                  {10, 10},  {250, 60}, {90, 90}};
  const sheets::Packing packing = sheets::pack(sizes, 320, 2);
  ASSERT_EQ(packing.places.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& a = packing.places[i];
    EXPECT_GE(a.x, 2);
    EXPECT_GE(a.y, 2);
    EXPECT_LE(a.x + sizes[i].first, packing.width);
    EXPECT_LE(a.y + sizes[i].second, packing.height);
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const auto& b = packing.places[j];
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching edges pass: a 100 wide picture at x 2 ends at 102, and a neighbour may start
      // there.
      const bool apart = a.x + sizes[i].first <= b.x || b.x + sizes[j].first <= a.x ||
                         a.y + sizes[i].second <= b.y || b.y + sizes[j].second <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  EXPECT_LE(packing.width, 320);
  // A picture wider than the limit still fits.
  EXPECT_GE(sheets::pack({{500, 10}}, 320, 2).width, 504);
}

}  // namespace
