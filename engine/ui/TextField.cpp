// The text field's look and touches: background, label, and the tap that starts editing.
#include "engine/ui/TextField.h"

#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Builds the field's label, background and touch listener, and keeps the look in step with the
// state. The font, colour and flag setters store a value and let refreshLabel rebuild the label
// from the members, while size and background changes go through layoutContent. A touch sets
// mPressed when it lands and starts editing only if it is released inside the field.
constexpr int kBackgroundZ = -1;
constexpr int kLabelZ = 1;
constexpr const char* kPasswordDot = "\u25CF";

}  // namespace

TextField::TextField() = default;
TextField::~TextField() = default;

TextField* TextField::create(const Size& size, NinePatch* background) {
  return createAutoreleased<TextField>(size, background);
}

bool TextField::init() {
  return init(Size(), nullptr);
}

bool TextField::init(const Size& size, NinePatch* background) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mLabel = TextLabel::create("", mFontName, mFontSize);
  if (!mLabel) return false;
  mLabel->setAnchorPoint(Vec2(0, 0.5f));
  Node::addChild(mLabel, kLabelZ);
  mListener = SingleTouchListener::create();
  mListener->setSwallowTouches(true);
  mListener->onTouchBegan = [this](Touch* touch) {
    mPressed = claimsTouches() && containsWorldPoint(touch->getLocation());
    return mPressed;
  };
  mListener->onTouchEnded = [this](Touch* touch) {
    bool inside = mPressed && containsWorldPoint(touch->getLocation());
    mPressed = false;
    // claimsTouches is asked again because the field may have been disabled or hidden since the
    // touch began.
    if (inside && claimsTouches()) beginEditing();
  };
  mListener->onTouchCancelled = [this](Touch*) { mPressed = false; };
  addListener(mListener);
  setBackground(background);
  // The size comes after the background, so this call lays out both children at the final size;
  // setBackground returns before any layout when given null.
  setContentSize(size);
  return true;
}

// --- Look ---------------------------------------------------------------------------------

void TextField::setFont(const std::string& fontName, float fontSize) {
  mFontName = fontName;
  mFontSize = fontSize;
  refreshLabel();
}

void TextField::setFontName(const std::string& fontName) {
  setFont(fontName, mFontSize);
}

void TextField::setFontSize(float fontSize) {
  setFont(mFontName, fontSize);
}

void TextField::setFontColor(const Color3B& color) {
  mFontColor = color;
  refreshLabel();
}

void TextField::setPlaceholderColor(const Color3B& color) {
  mPlaceholderColor = color;
  refreshLabel();
}

void TextField::setInputFlag(InputFlag flag) {
  mInputFlag = flag;
  refreshLabel();
}

void TextField::setBackground(NinePatch* background) {
  if (background == mBackground.get()) return;
  // The local reference keeps the old background alive until it is detached. The parent check
  // leaves it alone if it has since been moved to another node.
  if (Ref<NinePatch> old = mBackground) {
    mBackground = nullptr;
    if (old->getParent() == this) removeChild(old, true);
  }
  mBackground = background;
  if (!background) return;
  // A node has one parent, so the new background leaves its previous one first; mBackground
  // already holds it, so detaching cannot free it.
  if (background->getParent()) background->removeFromParentAndCleanup(false);
  Node::addChild(background, kBackgroundZ);
  layoutContent();
}

void TextField::setContentSize(const Size& size) {
  Node::setContentSize(size);
  layoutContent();
}

void TextField::layoutContent() {
  const Size& size = getContentSize();
  if (mBackground) {
    mBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
    mBackground->setPosition(size.width / 2, size.height / 2);
    mBackground->setPreferredSize(size);
  }
  if (mLabel) mLabel->setPosition(kPadding, size.height / 2);
}

void TextField::refreshLabel() {
  if (!mLabel) return;
  mLabel->setFontName(mFontName);
  mLabel->setFontSize(mFontSize);
  if (mText.empty()) {
    mLabel->setText(mPlaceholder);
    mLabel->setColor(mPlaceholderColor);
    return;
  }
  std::string shown = mText;
  if (mInputFlag == InputFlag::Password) {
    shown.clear();
    // Counts code points, not bytes: "añb" is four bytes long but shows three dots.
    for (size_t i = utf8::length(mText); i > 0; --i) shown += kPasswordDot;
  }
  mLabel->setText(shown);
  mLabel->setColor(mFontColor);
}

// --- Touches ------------------------------------------------------------------------------

bool TextField::containsWorldPoint(Vec2 worldPoint) const {
  const Size& size = getContentSize();
  // The point is converted to the field's own space, where the box starts at (0, 0) whatever the
  // anchor.
  return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool TextField::claimsTouches() const {
  return mEnabled && isActive() && isVisibleInTree();
}

void TextField::setEnabled(bool enabled) {
  mEnabled = enabled;
  if (enabled) return;
  // Without this, a field disabled and enabled again during one touch would start editing on its
  // release.
  mPressed = false;
  endEditing();
}

void TextField::onExit() {
  mPressed = false;
  endEditing();
  Node::onExit();
}

}  // namespace engine
