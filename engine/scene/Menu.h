// A menu: a layer that takes one-by-one, swallowing touches for its entries.
#pragma once

#include <vector>

#include "engine/scene/Listener.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/Node.h"

namespace engine {

/// Holds MenuEntry children and owns a swallowing SingleTouchListener that hit-tests them,
/// front-most first, converting the touch into each entry's parent space.
///
/// A hidden menu, one under a hidden ancestor, or a disabled one claims nothing; neither does
/// a touch that misses every visible, enabled entry. The pressed entry is selected while the
/// finger is on it; on release inside it is unselected and then activated.
class Menu : public Layer {
 public:
  static Menu* create();
  static Menu* createWithEntries(const std::vector<MenuEntry*>& entries);
  ~Menu() override;
  bool init() override;
  bool init(const std::vector<MenuEntry*>& entries);

  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool enabled) { mEnabled = enabled; }

  /// The front-most visible, enabled entry under a world point, or null.
  MenuEntry* entryAt(Vec2 worldPoint) const;
  /// The entry being pressed, or null.
  MenuEntry* getPressedEntry() const { return mPressed; }
  SingleTouchListener* getTouchListener() const { return mListener; }

  /// NOTE: leaving the running scene drops a press in progress (its entry is unselected).
  void onExit() override;

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled(Touch* touch);
  bool claimsTouches() const;

  Ref<SingleTouchListener> mListener;
  Ref<MenuEntry> mPressed;  // the entry under the tracked finger, if any
  bool mTracking = false;   // a finger claimed at began is down
  bool mEnabled = true;
};

}  // namespace engine
