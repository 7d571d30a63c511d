// Menu entries: enabled flag, selected look and handler.
#include "engine/scene/MenuEntry.h"

namespace engine {

MenuEntry* MenuEntry::create(Handler handler) {
  return createAutoreleased<MenuEntry>(std::move(handler));
}

bool MenuEntry::init() {
  return init(Handler());
}

bool MenuEntry::init(Handler handler) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  mHandler = std::move(handler);
  return true;
}

void MenuEntry::setEnabled(bool enabled) {
  mEnabled = enabled;
}

void MenuEntry::selected() {
  mSelected = true;
}

void MenuEntry::unselected() {
  mSelected = false;
}

void MenuEntry::activate() {
  if (!mEnabled || !mHandler) return;
  Ref<MenuEntry> keep(this);   // the handler may remove this entry
  Handler handler = mHandler;  // and may replace itself
  handler(this);
}

}  // namespace engine
