// MyHelpers: layout files into trees and scenes, the screen layer on top of a scene, value-map lookups.
#include "MyHelpers.h"

#include "LoadingScene.h"
#include "MyBasePopup.h"
#include "MyBaseScene.h"
#include "engine/base/Value.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"

// NOTE: every load makes a fresh, autoreleased reader (LayoutReader::readNode/readScene), so the
// reader and its tree live until the end of the frame even when the caller keeps neither.
engine::Scene* MyHelpers::createSceneWithCcbi(const std::string& file, engine::Object* owner) {
  return engine::LayoutReader::readScene(file, owner);
}

engine::Node* MyHelpers::createNodeWithCcbi(const std::string& file, engine::Object* owner) {
  return engine::LayoutReader::readNode(file, owner);
}

MyBaseScene* MyHelpers::sceneToMyBaseScene(engine::Node* node) {
  if (node == nullptr || node->getChildrenCount() == 0) return nullptr;
  const std::vector<engine::Node*>& children = node->getChildren();
  engine::Node* last = children.back();
  auto* screen = dynamic_cast<MyBaseScene*>(last);
  if (screen == nullptr) return nullptr;
  const bool coversScreen =
      dynamic_cast<MyBasePopup*>(last) != nullptr || dynamic_cast<LoadingScene*>(last) != nullptr;
  if (!coversScreen || children.size() < 2) return screen;
  // A popup or the loading overlay lies over the screen: the screen is the child before it.
  return dynamic_cast<MyBaseScene*>(children[children.size() - 2]);
}

const engine::Var& MyHelpers::getValue(const engine::VarMap& map, const std::string& key) {
  return engine::lookup(map, key);
}

engine::Node* MyHelpers::addLocalizedCcbi(engine::Node* layer, const std::string& file) {
  engine::Node* tree = createNodeWithCcbi(file, layer);
  if (tree == nullptr) return nullptr;
  localizeStringAndFont(tree);
  adjustLabelPosition(tree);
  layer->addChild(tree);
  return tree;
}
