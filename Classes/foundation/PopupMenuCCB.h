// The popup built from any named layout file: its generic buttons close it and report their tag,
// the close button and the back key report -1.
#pragma once

#include <functional>
#include <string>

#include "MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
}

/// The generic popup of every menu and question box whose content lives in a layout file.
class PopupMenuCCB : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The popup built from the named file, loaded and not yet shown. Null when the base fails.
  static PopupMenuCCB* createLayer(const std::string& file);

  /// Set by the caller: receives the pressed button's tag, or -1.
  std::function<void(int)> callback;
  /// The back key closes the popup while this is true (from creation on).
  bool backKeyEnabled = true;
  /// Bound when the file has a sprite named "animeSpr".
  engine::Sprite* animeSpr = nullptr;

  void onClickButton(engine::Object* sender, engine::ButtonEvent event);
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickCampaign(engine::Object* sender, engine::ButtonEvent event);
  void onBackKey() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

 private:
  void onLoad();
  /// Slides the popup out; then the callback (as it was now) gets `tag`.
  void closeReporting(int tag);
};
