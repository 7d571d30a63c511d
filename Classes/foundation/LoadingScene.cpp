// The loading overlay: pauses what lies beneath it, spins, and takes the top place back after a
// popup that showed over it has closed.
#include "LoadingScene.h"

#include "MyHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kBindingFile = "Classes/LoadingScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";
// One log line per member, whether the file gives it a node of the wrong kind or none at all.
constexpr int kLoadingLine = 1;
constexpr int kBackBlackLine = 2;

}  // namespace

LoadingScene* LoadingScene::createLayer() {
  LoadingScene* overlay = engine::createAutoreleased<LoadingScene>();
  if (overlay == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(overlay, "Loading.ccbi");
  overlay->logMissingMembers();
  overlay->onLoad();
  return overlay;
}

bool LoadingScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "loading") {
    mLoadingOffered = true;
    return engine::bindTyped(node, loading, kBindingFile, kBindingFunction, kLoadingLine);
  }
  if (name == "backBlack") {
    mBackBlackOffered = true;
    return engine::bindTyped(node, backBlack, kBindingFile, kBindingFunction, kBackBlackLine);
  }
  return false;
}

void LoadingScene::logMissingMembers() const {
  // A member of the wrong kind was logged when it was offered.
  if (loading == nullptr && !mLoadingOffered)
    engine::logBindingError(kBindingFile, kBindingFunction, kLoadingLine);
  if (backBlack == nullptr && !mBackBlackOffered)
    engine::logBindingError(kBindingFile, kBindingFunction, kBackBlackLine);
}

void LoadingScene::onLoad() {
  setTag(kOverlayTag);
  engine::FrameAtlas::instance().addSheet(MyHelpers::kCommonSheet);
  if (loading != nullptr) anime(loading);
}

LoadingScene* LoadingScene::findInstance(engine::Node* node) {
  if (node == nullptr) return nullptr;
  for (engine::Node* found : MyHelpers::findByTagAll(node, kOverlayTag)) {
    if (auto* overlay = dynamic_cast<LoadingScene*>(found)) return overlay;
  }
  return nullptr;
}

void LoadingScene::anime(engine::Node* node) {
  if (node == nullptr) return;
  node->runAction(engine::act::forever(engine::act::turnBy(1.0f, 360)));
}

void LoadingScene::startAnimation(engine::Node* node) {
  if (node == nullptr) {
    engine::log(engine::LogPriority::Error, "LoadingScene", "startAnimation: no node to cover");
    return;
  }
  engine::Ref<LoadingScene> keep(this);
  if (getParent() != nullptr) removeFromParent();
  MyHelpers::pauseChildrenAll(node);
  node->addChild(this);
  onLoad();
}

void LoadingScene::stopAnimation() {
  engine::Node* parent = getParent();
  if (parent == nullptr) return;
  engine::Ref<LoadingScene> keep(this);
  MyHelpers::resumeChildrenAll(parent);
  removeFromParent();
}

void LoadingScene::restorePause() {
  engine::Node* parent = getParent();
  if (parent == nullptr) return;
  engine::Ref<LoadingScene> keep(this);
  engine::Ref<engine::Node> keepParent(parent);
  removeFromParent();
  startAnimation(parent);
}

void LoadingScene::removedPopup() {
  // NOTE: the parent's children only (as startAnimation pauses them), not the parent itself, so the
  // running scene's own delayed calls go on after the overlay is stopped.
  runAction(engine::act::chain({engine::act::wait(0.15f), engine::act::call([this] {
                                  if (getParent() != nullptr) MyHelpers::pauseChildrenAll(getParent());
                                  MyHelpers::resumeAll(this);
                                })}));
}

void LoadingScene::pauseAnimation() {
  if (loading != nullptr) loading->stopAllActions();
}

void LoadingScene::restartAnimation() {
  anime(loading);
}
