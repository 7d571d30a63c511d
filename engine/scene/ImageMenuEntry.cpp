// Image menu entries: three replaceable images, one shown according to the entry's state.
#include "engine/scene/ImageMenuEntry.h"

#include "engine/log/Log.h"

namespace engine {

// Keeps up to three child images for one menu entry and makes visible the one that fits its
// enabled and selected flags. The setters go through replaceImage, which changes the child and its
// slot together. Flag changes reach the base class first, so updateShownImage then picks from the
// new values.
ImageMenuEntry* ImageMenuEntry::create(Node* normal, Node* selected, Node* disabled, Handler handler) {
  return createAutoreleased<ImageMenuEntry>(normal, selected, disabled, std::move(handler));
}

bool ImageMenuEntry::init() {
  return init(nullptr, nullptr, nullptr, Handler());
}

bool ImageMenuEntry::init(Node* normal, Node* selected, Node* disabled, Handler handler) {
  if (!MenuEntry::init(std::move(handler))) return false;
  replaceImage(Slot::Normal, normal);
  replaceImage(Slot::Selected, selected);
  replaceImage(Slot::Disabled, disabled);
  return true;
}

void ImageMenuEntry::setNormalImage(Node* image) {
  replaceImage(Slot::Normal, image);
}

void ImageMenuEntry::setSelectedImage(Node* image) {
  replaceImage(Slot::Selected, image);
}

void ImageMenuEntry::setDisabledImage(Node* image) {
  replaceImage(Slot::Disabled, image);
}

Ref<Node>& ImageMenuEntry::imageIn(Slot slot) {
  switch (slot) {
    case Slot::Normal:
      return mNormal;
    case Slot::Selected:
      return mSelectedImage;
    case Slot::Disabled:
      return mDisabledImage;
  }
  return mNormal;
}

void ImageMenuEntry::replaceImage(Slot slot, Node* image) {
  Ref<Node>& held = imageIn(slot);
  if (held.get() == image) return;
  // One node cannot fill two slots: while the normal image is a child here, setting it as the
  // selected image is refused.
  if (image && image->getParent()) {
    log(LogPriority::Error, "scene", "menu entry image already has a parent; ignored");
    return;
  }
  // The held image may have been removed or given another parent from outside, so only one still
  // here is taken out.
  if (held && held->getParent() == this) removeChild(held, true);
  held = image;
  if (image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image);
  }
  // Menu hit-tests the entry's bounding box, so the normal image sets the touch area.
  if (slot == Slot::Normal) setContentSize(image ? image->getContentSize() : Size());
  updateShownImage();
}

Node* ImageMenuEntry::getShownImage() const {
  // Disabled wins over selected when both flags are set.
  if (!isEnabled()) return mDisabledImage ? mDisabledImage.get() : mNormal.get();
  if (isSelected() && mSelectedImage) return mSelectedImage;
  return mNormal;
}

void ImageMenuEntry::updateShownImage() {
  Node* shown = getShownImage();
  for (Node* image : {mNormal.get(), mSelectedImage.get(), mDisabledImage.get()}) {
    if (image) image->setVisible(image == shown);
  }
}

void ImageMenuEntry::setEnabled(bool enabled) {
  MenuEntry::setEnabled(enabled);
  updateShownImage();
}

void ImageMenuEntry::selected() {
  MenuEntry::selected();
  updateShownImage();
}

void ImageMenuEntry::unselected() {
  MenuEntry::unselected();
  updateShownImage();
}

}  // namespace engine
