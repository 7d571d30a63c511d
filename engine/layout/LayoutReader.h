// Loads a layout file by name: finds it like every asset, parses it, then builds and binds the tree.
#pragma once

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Node;
class Scene;

/// One reader per load, autoreleased, so it (and the tree it read) lives until the end of the frame.
class LayoutReader : public Object {
 public:
  /// The tree of the file (found through Files::fullPath), bound to the owner (which may be null).
  /// Null, with a log line, when the file is missing, unreadable or malformed.
  static Node* readNode(const std::string& fileName, Object* owner);
  /// A new scene holding the tree as its only child; null when readNode would be.
  static Scene* readScene(const std::string& fileName, Object* owner);

  static LayoutReader* create();
  bool init() { return true; }

  /// Reads one file with this reader.
  Node* read(const std::string& fileName, Object* owner);
  /// The tree read last (null before a read or after a failed one).
  Node* getRoot() const { return mRoot; }
  const std::string& getFileName() const { return mFileName; }

 private:
  std::string mFileName;
  Ref<Node> mRoot;
};

}  // namespace engine
