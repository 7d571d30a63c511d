// The popup that tells the player that talking to the service failed: the whole message is in its
// layout, with one OK button.
#pragma once

#include <functional>
#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/layout/Binding.h"

/// The network-error popup, either queued or laid directly on a scene with a completion.
class ErrorScene : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The popup built from "PopupError.ccbi", localised, not yet shown.
  static ErrorScene* createLayer();
  /// A new popup laid on the running scene, outside the queue, whose completion stops that scene's
  /// loading overlay; the caller opens it with onLoad. Null when no scene runs or no popup is built.
  static ErrorScene* layOverLoading();

  /// Plays the opening sound.
  void onLoad();
  /// With a completion: leaves its parent and runs it. Without: closes through the popup queue.
  void onClickOK(engine::Object* sender, engine::ButtonEvent event);
  /// The same as OK.
  void onBackKey() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  /// Binds no member.
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  /// Set by a creator that lays the popup outside the queue; run once the popup is off the scene.
  std::function<void()> completion;

 private:
  void answer();
};
