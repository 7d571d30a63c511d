// One row of the drop-down list popup, loaded from "PopupMenuItem.ccbi".
#pragma once

#include "engine/layout/Binding.h"
#include "engine/scene/Node.h"

namespace engine {
class SolidLayer;
class Sprite;
class TextLabel;
}  // namespace engine

/// A list row: its text, check mark, separator line and background.
class PopupMenuItem : public engine::Layer, public engine::MemberBinder {
 public:
  /// A row loaded from "PopupMenuItem.ccbi"; its content size is the loaded tree's.
  static PopupMenuItem* createItem();

  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::TextLabel* textLabel = nullptr;
  engine::Sprite* checkBox = nullptr;
  engine::Node* separater = nullptr;
  engine::SolidLayer* back = nullptr;
};
