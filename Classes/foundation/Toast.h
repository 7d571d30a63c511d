// The plain text toast: a line of text shown on a parent node and removed after some seconds.
#pragma once

#include <string>

#include "engine/layout/Binding.h"
#include "engine/scene/Node.h"

namespace engine {
class TextLabel;
}

/// A text toast from "Toast.ccbi"; not queued, so two toasts shown in a row overlap.
class Toast : public engine::Layer, public engine::MemberBinder {
 public:
  /// A new toast loaded from "Toast.ccbi" (its texts are not localised: the text is the caller's).
  static Toast* createToast();
  /// Shows `text` on `parent` where the file places it, and removes the toast after `seconds`.
  void show(engine::Node* parent, const std::string& text, float seconds);

  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::TextLabel* textLabel = nullptr;
  engine::Node* topView = nullptr;
};
