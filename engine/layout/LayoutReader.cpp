// File lookup and the parse-then-build sequence of one layout load.
#include "engine/layout/LayoutReader.h"

#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"

namespace engine {

// Turns a layout file name into a node tree bound to an owner. The static calls go through a new
// reader's read, which finds the file, loads its text, parses it and hands the description to the
// builder, stopping with a null result at the first step that fails.
LayoutReader* LayoutReader::create() {
  return createAutoreleased<LayoutReader>();
}

Node* LayoutReader::readNode(const std::string& fileName, Object* owner) {
  return create()->read(fileName, owner);
}

Scene* LayoutReader::readScene(const std::string& fileName, Object* owner) {
  Node* root = readNode(fileName, owner);
  // Checked before the scene is created, so a failed read leaves no empty scene behind.
  if (!root) return nullptr;
  Scene* scene = Scene::create();
  if (!scene) return nullptr;
  scene->addChild(root);
  return scene;
}

Node* LayoutReader::read(const std::string& fileName, Object* owner) {
  mFileName = fileName;
  // Drops the previous tree first, so getRoot is null after any early return below.
  mRoot = nullptr;
  std::string path = Files::instance().fullPath(fileName);
  if (path.empty()) {
    log(LogPriority::Error, "layout", "layout file not found: " + fileName);
    return nullptr;
  }
  std::string text = Files::instance().readAll(path);
  if (text.empty()) {
    log(LogPriority::Error, "layout", "layout file unreadable or empty: " + fileName);
    return nullptr;
  }
  std::string error;
  std::optional<LayoutDesc> layout = LayoutParser::parse(text, fileName, &error);
  if (!layout) {
    // The parser's message already starts with the file name.
    log(LogPriority::Error, "layout", error);
    return nullptr;
  }
  mRoot = LayoutBuilder::build(*layout, fileName, owner);
  return mRoot;
}

}  // namespace engine
