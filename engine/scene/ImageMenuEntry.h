// A menu entry drawn by replaceable normal, selected and disabled images.
#pragma once

#include <string>

#include "engine/scene/MenuEntry.h"

namespace engine {

class SpriteFrame;

/// A menu entry showing one of three images (usually sprites): the selected image while
/// selected, the disabled image while disabled, else the normal one. A missing selected or
/// disabled image falls back to the normal image. The content size is the normal image's.
class ImageMenuEntry : public MenuEntry {
 public:
  static ImageMenuEntry* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                Handler handler = {});
  /// Images from files or frame names, as Sprite::create takes them ("" for none); null when
  /// the normal image does not load.
  static ImageMenuEntry* createWithImages(const std::string& normal, const std::string& selected = "",
                                          const std::string& disabled = "", Handler handler = {});
  bool init() override;
  bool init(Node* normal, Node* selected, Node* disabled, Handler handler);

  Node* getNormalImage() const { return mNormal; }
  Node* getSelectedImage() const { return mSelectedImage; }
  Node* getDisabledImage() const { return mDisabledImage; }
  /// Replaces an image (null removes it); the old image is removed with clean-up.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  /// Replaces an image by a new sprite of the frame; unchanged when the frame is null.
  void setNormalSpriteFrame(SpriteFrame* frame);
  void setSelectedSpriteFrame(SpriteFrame* frame);
  void setDisabledSpriteFrame(SpriteFrame* frame);

  /// The image on show now.
  Node* getShownImage() const;

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;

 private:
  enum class Slot { Normal, Selected, Disabled };
  void replaceImage(Slot slot, Node* image);
  Ref<Node>& imageIn(Slot slot);
  void updateShownImage();

  // Children of this entry, also held here so a removal from outside cannot leave them dangling.
  Ref<Node> mNormal;
  Ref<Node> mSelectedImage;
  Ref<Node> mDisabledImage;
};

}  // namespace engine
