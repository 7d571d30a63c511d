// A checked layout description → a node tree, with the owner's members and handlers bound.
#pragma once

#include <string>

#include "engine/layout/LayoutDesc.h"

namespace engine {

class Node;
class Object;

class LayoutBuilder {
 public:
  /// Loads the listed sheets, builds the tree, wires button and menu handlers, offers the named
  /// nodes to the owner in file order and finally calls the owner's loaded hook. The owner may be
  /// null (nothing is bound). Answers the root, autoreleased, or null with a log line.
  static Node* build(const LayoutDesc& layout, const std::string& fileName, Object* owner);
};

}  // namespace engine
