// The message toast: title, detail text, optional icon and the frame that slides; the top-toast
// queue of MyHelpers fills, shows and removes it.
#pragma once

#include "MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

/// A message toast from "ToastMessage.ccbi".
class ToastMessage : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// A new message toast with its members bound; the caller fills it.
  static ToastMessage* createLayer();

  /// Ignored while blockBackKey is set; otherwise handled as for any popup.
  void onBackKey() override;

  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::TextLabel* titleLabel = nullptr;
  engine::TextLabel* detailLabel = nullptr;
  engine::Sprite* image = nullptr;
  /// The panel that slides in from the top edge.
  engine::Node* frame = nullptr;
  /// While true the toast ignores the back key.
  bool blockBackKey = false;
};
