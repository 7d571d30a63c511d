// A nine-slice sprite: a picture stretched to any size with its corners kept and its edges stretched once.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

/// Shows a frame of the FrameAtlas or an image of the TextureStore stretched to its preferred size
/// (its content size). The cap insets mark the centre part that stretches both ways; the corners
/// outside it keep their size and the edges stretch along one axis. Anchor (0.5, 0.5).
///
/// Headless: the node keeps the picture and the insets; the renderer draws from the getters.
/// It retains its frame and texture, so purges of unused resources keep what it shows.
class NinePatch : public Node {
 public:
  /// A name ending ".png" or an absolute path is an image file (through TextureStore); anything
  /// else is a frame name (through FrameAtlas). Null when neither loads.
  static NinePatch* create(const std::string& fileOrFrame);
  /// A nine-patch without a picture, of size (0, 0).
  static NinePatch* create();
  static NinePatch* createWithSpriteFrameName(const std::string& frameName);
  static NinePatch* createWithSpriteFrame(SpriteFrame* frame);
  /// An image file through TextureStore (a name or a path, resolved through Files).
  static NinePatch* createWithFile(const std::string& path);
  static NinePatch* createWithTexture(Texture* texture);

  NinePatch();
  ~NinePatch() override;
  bool init() override;
  /// As create(fileOrFrame); false when neither loads.
  bool init(const std::string& fileOrFrame);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture* texture);

  /// Shows another frame, keeping the preferred size; default insets again. False and unchanged when null.
  bool setSpriteFrame(SpriteFrame* frame);
  /// The frame shown; null when the picture is a whole texture.
  SpriteFrame* getSpriteFrame() const { return mFrame; }
  /// Name of the frame shown; "" when the picture is a whole texture.
  const std::string& getSpriteFrameName() const { return mFrameName; }
  /// The texture the picture lies in (the frame's, or the image's); null without a picture.
  Texture* getTexture() const { return mTexture; }
  /// Full path of the texture's image; "" without a picture.
  std::string getImagePath() const;

  /// The picture's rectangle inside its texture, in points (origin top left, y down, as frames are).
  Rect getTextureRect() const;
  /// Whether the frame's rectangle is stored rotated in its sheet.
  bool isTextureRectRotated() const;
  /// The picture's own size in points (the preferred size before any change).
  const Size& getOriginalSize() const { return mOriginalSize; }

  /// The centre part in the picture's points, origin at its top-left corner, y down.
  const Rect& getCapInsets() const { return mCapInsets; }
  /// Sets the centre part; an empty rectangle restores the default (the middle third of each side).
  /// A rectangle reaching outside the picture is clipped to it, with a log line.
  void setCapInsets(const Rect& insets);

  /// The size the picture is stretched to: the content size.
  const Size& getPreferredSize() const { return getContentSize(); }
  void setPreferredSize(const Size& size) { setContentSize(size); }

 private:
  void showPicture(SpriteFrame* frame, Texture* texture, const Size& size);
  Rect defaultInsets() const;

  Ref<SpriteFrame> mFrame;
  Ref<Texture> mTexture;
  std::string mFrameName;
  Size mOriginalSize;
  Rect mCapInsets;
};

}  // namespace engine
