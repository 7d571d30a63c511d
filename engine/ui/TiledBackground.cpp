// Tiling: one sprite per step of the tile size less the overlap, rows from the bottom up.
#include "engine/ui/TiledBackground.h"

#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Covers the node with sprites once, during init. The first sprite is used twice: it gives the
// tile size, then becomes the tile at (0, 0). Picture problems still leave a usable node, so init
// fails only when Node::init does.
constexpr const char* kTag = "TiledBackground";
}  // namespace

TiledBackground* TiledBackground::create(const std::string& fileOrFrame, const Size& area, float overlap) {
  return createAutoreleased<TiledBackground>(fileOrFrame, area, overlap);
}

bool TiledBackground::init() {
  return init("", Size(), 0);
}

bool TiledBackground::init(const std::string& fileOrFrame, const Size& area, float overlap) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0, 0));
  setContentSize(area);
  mPicture = fileOrFrame;
  mOverlap = overlap;
  // An empty name gives an empty node with no warning.
  if (fileOrFrame.empty()) return true;
  Ref<Sprite> first = Sprite::create(fileOrFrame);
  if (!first) {
    log(LogPriority::Warn, kTag, "picture " + fileOrFrame + " did not load; the background stays empty");
    return true;
  }
  mTileSize = first->getContentSize();
  float stepX = mTileSize.width - overlap;
  float stepY = mTileSize.height - overlap;
  // A step of zero or less would never reach the far edge, and the loops would not end.
  if (stepX <= 0 || stepY <= 0) {
    log(LogPriority::Warn, kTag, "picture " + fileOrFrame + " is no larger than the overlap; nothing tiled");
    return true;
  }
  for (float y = 0; y < area.height; y += stepY) {
    // Tiles may stick out past the area: width 100 with overlap 2 steps by 98, so an area 200 wide
    // gets tiles at 0, 98 and 196.
    for (float x = 0; x < area.width; x += stepX) {
      Sprite* tile = first ? first.get() : Sprite::create(fileOrFrame);
      first = nullptr;
      if (!tile) return true;
      tile->setAnchorPoint(Vec2(0, 0));
      tile->setPosition(x, y);
      addChild(tile);
    }
  }
  return true;
}

}  // namespace engine
