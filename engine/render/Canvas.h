// Render to texture: an off-screen picture that node trees are drawn into and that saves itself as a PNG
// file.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;

/// A canvas of a size in points; its picture has that size times the content scale in whole pixels and
/// starts transparent. A node drawn into it is placed by its own position, anchor, scale and rotation as
/// if the canvas were its parent (origin at the canvas's bottom-left corner); its parents are ignored.
/// The canvas is a node so that a scene can keep it alive while a save is in progress; it draws nothing
/// in the tree itself.
class Canvas : public Node {
 public:
  /// Called on the game thread once a save has finished: whether the file was written, and its full path.
  using SaveDone = std::function<void(bool ok, const std::string& fullPath)>;

  /// Null (with a log line) when a side is not positive or the picture would be beyond 16384 pixels a
  /// side or 64 M pixels in all.
  static Canvas* create(float widthInPoints, float heightInPoints);
  bool init() override;
  bool init(float widthInPoints, float heightInPoints);

  int pixelWidth() const;
  int pixelHeight() const;
  /// Pixels per point of the picture (the content scale when it was made).
  float pixelsPerPoint() const { return mPixelsPerPoint; }
  /// The picture drawn so far.
  Image* getImage() const { return mImage; }

  /// Fills the whole picture with a colour (transparent black clears it).
  void clear(Color4B color);
  /// Starts a drawing pass; draw() is accepted only inside begin() ... end().
  void begin();
  /// Draws a node and its subtree over what the picture holds.
  void draw(Node* node);
  void end();
  /// begin(), draw(node), end().
  void drawNode(Node* node);

  /// Saves the picture as `fileName` in the writable folder (Files::writablePath()) through a temporary
  /// file, so the file is replaced whole or not at all. Only ".png" names are written; alpha is dropped
  /// unless `withAlpha`. The name must be a plain file name (no folders), else nothing is written. `done`
  /// always runs, on the game thread in a later frame (GameThread::post), and the canvas stays alive until
  /// it has. Answers whether the file was written.
  bool saveToFile(const std::string& fileName, bool withAlpha, SaveDone done);

 private:
  Ref<Image> mImage;
  float mPixelsPerPoint = 1;
  bool mDrawing = false;
};

}  // namespace engine
