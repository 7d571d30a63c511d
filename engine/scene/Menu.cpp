// Menus: hit-testing entries for one-by-one, swallowing touches.
#include "engine/scene/Menu.h"

namespace engine {

// Follows one finger from began to ended or cancelled and turns its path into selected, unselected
// and activate calls on the entries. init points the listener's handlers at this menu. touchBegan
// sets mTracking and mPressed, touchMoved shifts mPressed between entries, and the end of the
// touch clears both.
Menu* Menu::create() {
  return createAutoreleased<Menu>();
}

Menu* Menu::createWithEntries(const std::vector<MenuEntry*>& entries) {
  return createAutoreleased<Menu>(entries);
}

Menu::~Menu() {
  // The listener may outlive the menu in a dispatcher's hands; its handlers point here.
  if (!mListener) return;
  mListener->onTouchBegan = nullptr;
  mListener->onTouchMoved = nullptr;
  mListener->onTouchEnded = nullptr;
  mListener->onTouchCancelled = nullptr;
}

bool Menu::init() {
  return init({});
}

bool Menu::init(const std::vector<MenuEntry*>& entries) {
  mListener = SingleTouchListener::create();
  if (!Layer::init()) return false;
  mListener->setSwallowTouches(true);
  mListener->onTouchBegan = [this](Touch* t) { return touchBegan(t); };
  mListener->onTouchMoved = [this](Touch* t) { touchMoved(t); };
  mListener->onTouchEnded = [this](Touch* t) { touchEnded(t); };
  mListener->onTouchCancelled = [this](Touch* t) { touchCancelled(t); };
  addListener(mListener);
  for (MenuEntry* entry : entries) addChild(entry);
  return true;
}

bool Menu::claimsTouches() const {
  return mEnabled && isVisibleInTree();
}

MenuEntry* Menu::entryAt(Vec2 worldPoint) const {
  const std::vector<Node*>& children = getChildren();
  // Children are kept in drawing order, so walking backwards meets the front-most entry first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* entry = dynamic_cast<MenuEntry*>(*it);
    if (!entry || !entry->isVisible() || !entry->isEnabled()) continue;
    Vec2 local = entry->getParent()->convertToNodeSpace(worldPoint);
    if (entry->getBoundingBox().containsPoint(local)) return entry;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  // A second finger is refused while one is tracked.
  if (mTracking || !claimsTouches()) return false;
  MenuEntry* entry = entryAt(touch->getLocation());
  if (!entry) return false;
  mTracking = true;
  mPressed = entry;
  entry->selected();
  return true;
}

// mPressed becomes null when the finger slides off, but mTracking stays true, so sliding back onto
// an entry selects it again.
void Menu::touchMoved(Touch* touch) {
  if (!mTracking) return;
  MenuEntry* entry = entryAt(touch->getLocation());
  if (entry == mPressed.get()) return;
  if (mPressed) mPressed->unselected();
  mPressed = entry;
  if (entry) entry->selected();
}

void Menu::touchEnded(Touch* touch) {
  if (!mTracking) return;
  Ref<Menu> keep(this);  // the handler may remove the menu
  Ref<MenuEntry> entry = mPressed;
  // Cleared before the handler runs, so a touch that begins during it can be claimed.
  mPressed = nullptr;
  mTracking = false;
  if (!entry) return;
  entry->unselected();
  // Tested again at release, so an entry hidden or disabled during the press is not activated.
  if (entryAt(touch->getLocation()) == entry.get()) entry->activate();
}

void Menu::touchCancelled(Touch* /*touch*/) {
  if (!mTracking) return;
  Ref<MenuEntry> entry = mPressed;
  mPressed = nullptr;
  mTracking = false;
  if (entry) entry->unselected();
}

void Menu::onExit() {
  // Null will do, as touchCancelled does not use its argument.
  touchCancelled(nullptr);
  Layer::onExit();
}

}  // namespace engine
