// The one table of node classes a layout file may name: their properties and their factories.
#pragma once

#include <string>
#include <vector>

#include "engine/layout/Binding.h"
#include "engine/layout/LayoutDesc.h"

namespace engine {

class Node;
class Object;

/// The kind of value a property takes in the file.
enum class PropKind {
  Int,      // an integral number
  Number,   // any number
  Bool,     // true or false
  Text,     // a string
  Color,    // "#RRGGBB"
  Opacity,  // an integer from 0 to 255
  Point,    // [x, y]; each a number of points or a string "N%" of the parent's size
  Pair,     // [a, b] of plain numbers
  Choice,   // one of the listed strings
};

enum class Presence { Optional, Required };

struct PropSpec {
  std::string name;
  PropKind kind;
  Presence presence = Presence::Optional;
  std::vector<std::string> choices = {};  // for Choice
};

/// What a class is to its neighbours in the tree: a menu takes only menu entries as children.
enum class ClassRole { Plain, Menu, MenuEntry };

/// What factories and handler connectors see of the load in progress.
class LayoutSite {
 public:
  LayoutSite(const std::string& fileName, Object* owner) : mFileName(fileName), mOwner(owner) {}

  const std::string& fileName() const { return mFileName; }
  Object* owner() const { return mOwner; }
  /// The tree's root; null while the tree is being built.
  Node* root() const { return mRoot; }
  void setRoot(Node* root) { mRoot = root; }

  /// Logs a warning that names the file and the node's place in it.
  void warn(const NodeDesc& desc, const std::string& message) const;
  /// The object the node's "target" names: the owner (the default) or the tree's root.
  Object* targetOf(const NodeDesc& desc) const;
  /// Asks the owner for a handler on behalf of the node's target; empty when none is known.
  ControlHandler resolveControl(const NodeDesc& desc, const std::string& handlerName) const;
  MenuHandler resolveMenu(const NodeDesc& desc, const std::string& handlerName) const;

 private:
  std::string mFileName;
  Object* mOwner;
  Node* mRoot = nullptr;
};

/// Makes the node of a description and applies the class's own properties (never null).
using NodeFactory = Node* (*)(const NodeDesc& desc, const LayoutSite& site);
/// Wires the node's handlers once the whole tree exists.
using HandlerConnector = void (*)(Node* node, const NodeDesc& desc, const LayoutSite& site);

struct LayoutClass {
  std::string name;
  /// The class's own properties; every class also takes commonLayoutProps().
  std::vector<PropSpec> props;
  ClassRole role;
  NodeFactory create;
  HandlerConnector connect;  // null when the class has no handlers
  /// Properties of which a node may give at most one.
  std::vector<std::string> atMostOneOf = {};
};

/// Properties every node takes (tag, z, position, …).
const std::vector<PropSpec>& commonLayoutProps();
/// Every class a file may name.
const std::vector<LayoutClass>& layoutClasses();
/// The class of a name, or null.
const LayoutClass* findLayoutClass(const std::string& name);
/// The property of a name for the class (its own or a common one), or null.
const PropSpec* findLayoutProp(const LayoutClass& cls, const std::string& name);

}  // namespace engine
