// A row of the drop-down list popup.
#include "PopupMenuItem.h"

#include "MyHelpers.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

// Builds a list row from its layout: createItem passes the row as owner, bindMember stores the
// nodes it is handed by name in typed pointers, and the row then takes the tree's size, which
// PopupMenu measures. If the layout gives no tree, the row still comes back, without content, so
// users test its pointers before use.
PopupMenuItem* PopupMenuItem::createItem() {
  PopupMenuItem* row = engine::createAutoreleased<PopupMenuItem>();
  if (row == nullptr) return nullptr;
  if (engine::Node* tree = MyHelpers::createNodeWithCcbi("PopupMenuItem.ccbi", row)) {
    row->setContentSize(tree->getContentSize());
    row->addChild(tree);
  }
  return row;
}

bool PopupMenuItem::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/PopupMenuItem";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "checkBox") return engine::bindTyped(node, checkBox, kFile, kFunction, 39);
  if (name == "textLabel") return engine::bindTyped(node, textLabel, kFile, kFunction, 40);
  if (name == "separater") return engine::bindTyped(node, separater, kFile, kFunction, 41);
  if (name == "back") return engine::bindTyped(node, back, kFile, kFunction, 42);
  return false;
}
