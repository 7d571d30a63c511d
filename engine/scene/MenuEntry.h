// A touchable entry of a Menu: handler, enabled flag and the selected look.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// An entry of a Menu. The menu selects it while pressed and, on release inside, unselects it
/// and then activates it. Anchor (0.5, 0.5).
class MenuEntry : public Node {
 public:
  using Handler = std::function<void(MenuEntry* sender)>;

  static MenuEntry* create(Handler handler = {});
  bool init() override;
  bool init(Handler handler);

  void setHandler(Handler handler) { mHandler = std::move(handler); }
  const Handler& getHandler() const { return mHandler; }

  /// A disabled entry takes no touch and does not activate.
  bool isEnabled() const { return mEnabled; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return mSelected; }
  /// Sets the selected look (also callable by game code: switches show "on" this way).
  virtual void selected();
  virtual void unselected();
  /// Runs the handler when enabled (the entry is kept alive during the call).
  virtual void activate();

 private:
  Handler mHandler;
  bool mEnabled = true;
  bool mSelected = false;
};

}  // namespace engine
