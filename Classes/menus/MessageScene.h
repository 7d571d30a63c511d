// The popup that shows a message from the service: a title, a text, an optional picture, OK and,
// unless the message is forced, a close button.
#pragma once

#include <functional>
#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

/// The message popup. The creator fills the members, queues the popup and calls onLoad.
class MessageScene : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The popup built from "PopupMessage.ccbi", localised, not yet shown.
  static MessageScene* createLayer();

  /// Fits the title, hides the close button of a forced message, plays the opening sound.
  void onLoad();
  /// True to the callback; a forced message stays, any other slides out first.
  void onClickOK(engine::Object* sender, engine::ButtonEvent event);
  /// False to the callback after the slide-out; never on a forced message.
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  /// Nothing on a forced message; otherwise the same as close, so a flow waiting on the answer
  /// always goes on.
  void onBackKey() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::TextLabel* titleLabel = nullptr;
  engine::TextLabel* detailLabel = nullptr;
  engine::Sprite* image = nullptr;
  engine::Node* closeButton = nullptr;
  /// Told true for OK, false for close.
  std::function<void(bool)> callback;
  /// The player must answer with OK: no close button, no back key, the popup stays after OK.
  bool forced = false;

 private:
  /// Closes through the popup queue, then answers and tells a loading overlay beneath.
  void closeAndAnswer(bool ok);
};
