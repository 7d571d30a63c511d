// A textured node: an image file from the TextureStore or a named frame from the FrameAtlas.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

/// A sprite shows a rectangle of a texture. Subclassable (cards derive it); anchor (0.5, 0.5).
/// It retains its texture and frame, so purges of unused resources keep what it shows.
class Sprite : public Node {
 public:
  /// A name ending ".png" or an absolute path is an image file (through TextureStore);
  /// anything else is a frame name (through FrameAtlas). Null when neither loads.
  static Sprite* create(const std::string& fileOrFrame);
  /// A sprite with no texture, of size (0, 0).
  static Sprite* create();
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  /// The whole texture as the rectangle.
  static Sprite* createWithTexture(Texture* texture);

  Sprite();
  ~Sprite() override;
  bool init() override;
  /// As create(fileOrFrame); false when neither loads.
  bool init(const std::string& fileOrFrame);
  bool initWithFile(const std::string& path);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture* texture);

  /// Shows the named frame; false and unchanged when it is missing.
  bool setSpriteFrame(const std::string& frameName);
  /// Shows the frame; false and unchanged when null.
  virtual bool setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return mFrame; }
  /// Name of the frame shown; "" when the sprite shows a texture directly.
  const std::string& getSpriteFrameName() const { return mFrameName; }

  /// Shows the whole texture (its size in points) and forgets the frame; null clears it.
  virtual void setTexture(Texture* texture);
  Texture* getTexture() const { return mTexture; }
  /// Full path of the image shown (the texture key); "" when none.
  std::string getImagePath() const;

  /// The rectangle of the texture shown, in points; setting it also sets the content size.
  const Rect& getTextureRect() const { return mRect; }
  void setTextureRect(const Rect& rectInPoints);
  /// Whether the frame's rectangle is stored rotated in its sheet.
  bool isTextureRectRotated() const { return mRotated; }

  bool isFlippedX() const { return mFlipX; }
  void setFlippedX(bool flip) { mFlipX = flip; }
  bool isFlippedY() const { return mFlipY; }
  void setFlippedY(bool flip) { mFlipY = flip; }

 private:
  Ref<Texture> mTexture;
  Ref<SpriteFrame> mFrame;
  std::string mFrameName;
  Rect mRect;
  bool mRotated = false;
  bool mFlipX = false;
  bool mFlipY = false;
};

}  // namespace engine
