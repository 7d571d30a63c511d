// The push button: state looks, hit test in the button's own space, and handler dispatch.
#include "engine/ui/PushButton.h"

#include "engine/scene/TextLabel.h"

namespace engine {

namespace {

// Draws a button from up to three background nodes and a title, and turns one touch at a time into
// events. The listener callbacks set mPressed and the highlight; getState derives the state from
// the flags, and updateShownBackground makes that state's background the visible one. Changes to
// backgrounds, title or preferred size go through layoutContent, which settles the size, centres
// the parts and refreshes the look. Touch callbacks update the flags before they call sendEvent,
// so handlers see the new state.
constexpr int kBackgroundZ = -1;
constexpr int kTitleZ = 1;
constexpr const char* kDefaultTitleFont = "Helvetica";
constexpr float kDefaultTitleSize = 12;

// Index of a state in mBackgrounds; the order here fixes what each of the three entries holds.
size_t slot(ButtonState state) {
  switch (state) {
    case ButtonState::Normal:
      return 0;
    case ButtonState::Highlighted:
      return 1;
    case ButtonState::Disabled:
      return 2;
  }
  return 0;
}

}  // namespace

PushButton::PushButton() = default;
PushButton::~PushButton() = default;

PushButton* PushButton::create() {
  return createAutoreleased<PushButton>();
}

PushButton* PushButton::createWithBackground(Node* normalBackground) {
  return createAutoreleased<PushButton>(normalBackground);
}

bool PushButton::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mListener = SingleTouchListener::create();
  mListener->setSwallowTouches(true);
  // The callbacks capture a plain this, so the listener holds no counted reference back to the
  // button and no ownership cycle forms.
  mListener->onTouchBegan = [this](Touch* touch) { return touchBegan(touch); };
  mListener->onTouchMoved = [this](Touch* touch) { touchMoved(touch); };
  mListener->onTouchEnded = [this](Touch* touch) { touchEnded(touch); };
  mListener->onTouchCancelled = [this](Touch* touch) { touchCancelled(touch); };
  addListener(mListener);
  return true;
}

bool PushButton::init(Node* normalBackground) {
  if (!init()) return false;
  setBackgroundForState(normalBackground, ButtonState::Normal);
  return true;
}

// --- State ------------------------------------------------------------------------------

void PushButton::setEnabled(bool enabled) {
  // Clearing mPressed makes the rest of a held touch fall through the handlers below without an
  // event, not even TouchCancel. Both flags are set directly because the look is refreshed once at
  // the end.
  mEnabled = enabled;
  if (!enabled) {
    mPressed = false;
    mHighlighted = false;
  }
  updateShownBackground();
}

ButtonState PushButton::getState() const {
  // Disabled outranks highlighted.
  if (!mEnabled) return ButtonState::Disabled;
  if (mHighlighted) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

void PushButton::setHighlighted(bool highlighted) {
  if (mHighlighted == highlighted) return;
  mHighlighted = highlighted;
  updateShownBackground();
}

// --- Look -------------------------------------------------------------------------------

void PushButton::setBackgroundForState(Node* background, ButtonState state) {
  Ref<Node>& current = mBackgrounds[slot(state)];
  if (current.get() == background) return;
  // Keeps the replaced node alive after its entry is overwritten, long enough to test its parent
  // and remove it. If one node serves Normal and Highlighted and only Normal is replaced,
  // usesBackground still finds it and it stays a child.
  Ref<Node> old = current;
  current = background;
  // NOTE: one node may serve several states; it leaves the tree only when no state uses it.
  if (old && old->getParent() == this && !usesBackground(old)) removeChild(old, true);
  if (background && background->getParent() != this) {
    // The node is moving to a new parent, not going away, so it is detached without clean-up.
    if (background->getParent()) background->removeFromParentAndCleanup(false);
    addChild(background, kBackgroundZ);
  }
  layoutContent();
}

bool PushButton::usesBackground(const Node* node) const {
  for (const Ref<Node>& background : mBackgrounds) {
    if (background.get() == node) return true;
  }
  return false;
}

Node* PushButton::getBackgroundForState(ButtonState state) const {
  Node* own = mBackgrounds[slot(state)].get();
  // May still be null, when the normal entry is empty too.
  return own ? own : mBackgrounds[slot(ButtonState::Normal)].get();
}

bool PushButton::hasOwnBackground(ButtonState state) const {
  return bool(mBackgrounds[slot(state)]);
}

void PushButton::setTitle(const std::string& text) {
  if (mTitle) {
    mTitle->setText(text);
    // New text can change the label's size, and a button with neither preferred size nor normal
    // background takes its size from the label.
    layoutContent();
    return;
  }
  setTitleLabel(TextLabel::create(text, kDefaultTitleFont, kDefaultTitleSize));
}

std::string PushButton::getTitle() const {
  return mTitle ? mTitle->getText() : std::string();
}

void PushButton::setTitleLabel(TextLabel* label) {
  if (mTitle.get() == label) return;
  // Holds the old label through the swap, as for backgrounds.
  Ref<TextLabel> old = mTitle;
  mTitle = label;
  if (old && old->getParent() == this) removeChild(old, true);
  if (label && label->getParent() != this) {
    if (label->getParent()) label->removeFromParentAndCleanup(false);
    addChild(label, kTitleZ);
  }
  layoutContent();
}

void PushButton::setPreferredSize(const Size& size) {
  mPreferredSize = size;
  layoutContent();
}

void PushButton::layoutContent() {
  Size size = mPreferredSize;
  // Only when both sides are zero or less is the size taken from the content. A preferred size of
  // (100, 0) counts as set and is used as it stands.
  if (size.width <= 0 && size.height <= 0) {
    if (Node* normal = mBackgrounds[slot(ButtonState::Normal)].get()) {
      size = normal->getContentSize();
    } else if (mTitle) {
      size = mTitle->getContentSize();
    } else {
      size = Size();
    }
  }
  setContentSize(size);
  updateShownBackground();
}

void PushButton::setContentSize(const Size& size) {
  Node::setContentSize(size);
  Vec2 centre(size.width / 2, size.height / 2);
  // Hidden backgrounds are centred as well, so a change of state only has to switch visibility.
  // For a size of (120, 40) each one sits at (60, 20).
  for (const Ref<Node>& background : mBackgrounds) {
    if (!background) continue;
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(centre);
  }
  if (mTitle) mTitle->setPosition(centre);
}

void PushButton::updateShownBackground() {
  Node* shown = getBackgroundForState(getState());
  for (const Ref<Node>& background : mBackgrounds) {
    // Compares nodes, not states, so a node shared by several entries gets the same answer each
    // time it is met.
    if (background) background->setVisible(background.get() == shown);
  }
}

// --- Handlers ---------------------------------------------------------------------------

void PushButton::addHandler(ButtonEvent event, Handler handler) {
  // Calling an empty std::function throws, so empty handlers are never stored.
  if (!handler) return;
  mHandlers.emplace_back(event, std::move(handler));
}

void PushButton::removeAllHandlers() {
  mHandlers.clear();
}

bool PushButton::hasHandler(ButtonEvent event) const {
  for (const auto& [e, handler] : mHandlers) {
    if (e == event) return true;
  }
  return false;
}

void PushButton::sendEvent(ButtonEvent event) {
  Ref<PushButton> self(this);  // a handler may remove the button from its tree
  // Holds a reference until the last handler has returned, since each one is still passed this.
  std::vector<Handler> handlers;
  // Handlers are copied out first, so one that adds or clears handlers cannot invalidate the loop
  // that runs them. Such changes take effect from the next event; a handler removed midway still
  // runs this time.
  for (const auto& [e, handler] : mHandlers) {
    if (e == event) handlers.push_back(handler);
  }
  for (const Handler& handler : handlers) handler(this, event);
}

// --- Touches ----------------------------------------------------------------------------

bool PushButton::containsWorldPoint(Vec2 worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool PushButton::claimsTouches() const {
  return mEnabled && isActive() && isVisibleInTree();
}

bool PushButton::touchBegan(Touch* touch) {
  // The mPressed test turns away a second finger while the first is held.
  if (mPressed || !claimsTouches() || !containsWorldPoint(touch->getLocation())) return false;
  mPressed = true;
  mInsideAtLastMove = true;
  setHighlighted(true);
  sendEvent(ButtonEvent::TouchDown);
  return true;
}

void PushButton::touchMoved(Touch* touch) {
  if (!mPressed) return;
  bool inside = containsWorldPoint(touch->getLocation());
  setHighlighted(inside);
  // Events fire only on crossing the edge: moves that land inside, outside, outside, inside send
  // one DragExit and then one DragEnter.
  if (inside == mInsideAtLastMove) return;
  mInsideAtLastMove = inside;
  sendEvent(inside ? ButtonEvent::DragEnter : ButtonEvent::DragExit);
}

void PushButton::touchEnded(Touch* touch) {
  if (!mPressed) return;
  // Cleared before the event is sent, so a handler finds the press already over.
  mPressed = false;
  setHighlighted(false);
  if (!mEnabled) return;
  // Tests the release point itself, not mInsideAtLastMove, so a touch that ends outside without a
  // last move there reports TouchUpOutside with no DragExit before it.
  bool inside = containsWorldPoint(touch->getLocation());
  sendEvent(inside ? ButtonEvent::TouchUpInside : ButtonEvent::TouchUpOutside);
}

void PushButton::touchCancelled(Touch*) {
  if (!mPressed) return;
  mPressed = false;
  setHighlighted(false);
  if (mEnabled) sendEvent(ButtonEvent::TouchCancel);
}

void PushButton::onExit() {
  mPressed = false;
  // Restores the unpressed look, so the button does not come back highlighted if it enters a scene
  // again. No event is sent.
  setHighlighted(false);
  Node::onExit();
}

}  // namespace engine
