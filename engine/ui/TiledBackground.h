// A background node covered with copies of one picture.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// A node of the given size (anchor (0, 0)) whose children are sprites of one frame or image file,
/// each anchored at its lower-left corner, laid in rows from (0, 0) rightwards and upwards until
/// the size is covered. Neighbouring tiles overlap by `overlap` points, which hides seams.
class TiledBackground : public Node {
 public:
  /// A name ending ".png" or an absolute path is an image file, anything else a frame name.
  /// A picture that does not load, or one no larger than the overlap, leaves the node empty with
  /// a log line (the node is still made).
  static TiledBackground* create(const std::string& fileOrFrame, const Size& area, float overlap = 0);
  bool init() override;
  bool init(const std::string& fileOrFrame, const Size& area, float overlap);

  const std::string& getPicture() const { return mPicture; }
  /// Size of one tile (0, 0 when the picture did not load).
  const Size& getTileSize() const { return mTileSize; }
  float getOverlap() const { return mOverlap; }
  int getTileCount() const { return int(getChildrenCount()); }

 private:
  std::string mPicture;
  Size mTileSize;
  float mOverlap = 0;
};

}  // namespace engine
