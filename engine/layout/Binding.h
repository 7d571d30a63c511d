// The interfaces through which a layout file's owner receives its members, handlers and a loaded call.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/PushButton.h"

namespace engine {

/// Handler of a PushButton, as a file's "onTouchUpInside" names it.
using ControlHandler = std::function<void(Object* sender, ButtonEvent event)>;
/// Handler of a menu entry, as a file's "onActivate" names it.
using MenuHandler = std::function<void(Object* sender)>;

/// Implemented by owners that take named nodes. The owner is found with dynamic_cast.
class MemberBinder {
 public:
  virtual ~MemberBinder() = default;
  /// Offered once per named node, in file order; true when the owner took the name.
  /// Names the owner does not know are simply not taken.
  virtual bool bindMember(Object* target, const std::string& name, Node* node) = 0;
};

/// Implemented by owners that give handlers by name. `target` is the object the file names
/// ("owner" or the tree's root): answer only when it is yourself. Both default to none.
class HandlerResolver {
 public:
  virtual ~HandlerResolver() = default;
  virtual ControlHandler resolveControl(Object* target, const std::string& name);
  virtual MenuHandler resolveMenu(Object* target, const std::string& name);
};

/// Implemented by owners that want to hear when the tree is built and bound.
class LoadedHook {
 public:
  virtual ~LoadedHook() = default;
  virtual void onLayoutLoaded(Node* root) = 0;
};

/// Writes the binding error line "<file> function:<function> line:<line>" to the log at Error.
void logBindingError(const char* file, const char* function, int line);

/// Sets `member` to the node when it is a T and answers true. A null node or one of another
/// kind leaves the member null, writes the binding error line and answers false.
template <class T>
bool bindTyped(Node* node, T*& member, const char* file, const char* function, int line) {
  member = dynamic_cast<T*>(node);
  if (member) return true;
  logBindingError(file, function, line);
  return false;
}

}  // namespace engine
