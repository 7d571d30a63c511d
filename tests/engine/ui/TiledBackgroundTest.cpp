// Tiled backgrounds: where the tiles go, overlap, and pictures that cannot be tiled.
#include "engine/ui/TiledBackground.h"

#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using uitest::LogCapture;
using uitest::UiTest;

// Lays tiles over a given area and checks their number, their positions and the result for
// pictures that cannot be tiled. The set-up writes an image and a sprite sheet into the temporary
// folder and loads the sheet, so tests can tile either an image file or a named frame.
class TiledBackgroundTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    temp.writePng("tile64.png", 64, 64);
    uitest::writeSheet(temp);
    ASSERT_TRUE(FrameAtlas::instance().addSheet("ui.plist"));
  }
};

TEST_F(TiledBackgroundTest, OverlappingTilesCoverTheArea) {
  Ref<TiledBackground> back = TiledBackground::create("tile64.png", Size(320, 480), 1);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getContentSize(), Size(320, 480));
  EXPECT_EQ(back->getTileSize(), Size(64, 64));
  // Sets fold repeated coordinates into columns and rows; the tile count below then shows that all
  // 6 × 8 places are filled.
  std::set<float> xs, ys;
  for (Node* child : back->getChildren()) {
    auto* tile = dynamic_cast<Sprite*>(child);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(tile->getImagePath(), temp.file("tile64.png"));
    xs.insert(tile->getPositionX());
    ys.insert(tile->getPositionY());
  }
  // With 1 point of overlap the step is 64 - 1 = 63. The sixth column starts at 315, still short
  // of 320, so it is needed.
  EXPECT_EQ(xs, (std::set<float>{0, 63, 126, 189, 252, 315}));
  EXPECT_EQ(ys, (std::set<float>{0, 63, 126, 189, 252, 315, 378, 441}));
  EXPECT_EQ(back->getTileCount(), 48);
}

TEST_F(TiledBackgroundTest, FramesTileWithoutOverlap) {
  Ref<TiledBackground> back = TiledBackground::create("ui_wide", Size(50, 25));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getTileCount(), 9);  // 3 columns (0, 20, 40) × 3 rows (0, 10, 20)
  Node* last = back->getChildren().back();
  // The last child is the top right tile.
  EXPECT_EQ(last->getPosition(), Vec2(40, 20));
  EXPECT_EQ(static_cast<Sprite*>(last)->getSpriteFrameName(), "ui_wide");
}

TEST_F(TiledBackgroundTest, PicturesThatCannotBeTiledLeaveAnEmptyNode) {
  struct Case {
    const char* picture;
    float overlap;
  };
  temp.writePng("dot.png", 1, 1);
  // The dot is 1 point wide with an overlap of 1, which makes the step 0, so tiling would never
  // advance.
  for (Case c : {Case{"missing_frame", 0}, Case{"missing.png", 0}, Case{"dot.png", 1}}) {
    SCOPED_TRACE(c.picture);
    LogCapture log;
    Ref<TiledBackground> back = TiledBackground::create(c.picture, Size(100, 100), c.overlap);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getTileCount(), 0);
    EXPECT_EQ(back->getContentSize(), Size(100, 100));
    EXPECT_TRUE(log.has(c.picture));
  }
}

}  // namespace
}  // namespace engine
