// The network-error popup.
#include "ErrorScene.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "engine/core/Runtime.h"

ErrorScene* ErrorScene::createLayer() {
  ErrorScene* popup = engine::createAutoreleased<ErrorScene>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, "PopupError.ccbi");
  return popup;
}

ErrorScene* ErrorScene::layOverLoading() {
  engine::Node* scene = engine::Runtime::instance().runningScene();
  ErrorScene* error = scene != nullptr ? createLayer() : nullptr;
  if (error == nullptr) return nullptr;
  engine::Ref<LoadingScene> overlay(LoadingScene::findInstance(scene));
  scene->addChild(error);
  error->completion = [overlay] {
    if (overlay) overlay->stopAnimation();
  };
  return error;
}

engine::ControlHandler ErrorScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickOK") return nullptr;
  return [this](engine::Object* sender, engine::ButtonEvent event) { onClickOK(sender, event); };
}

bool ErrorScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  (void)target;
  (void)name;
  (void)node;
  return false;
}

void ErrorScene::onLoad() {
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

void ErrorScene::onClickOK(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  answer();
}

void ErrorScene::onBackKey() {
  answer();
}

void ErrorScene::answer() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (completion) {
    // Off the scene before the completion runs, and only once: a second press finds no parent.
    if (getParent() == nullptr) return;
    engine::Ref<ErrorScene> alive(this);
    const std::function<void()> done = completion;
    removeFromParentAndCleanup(true);
    done();
    return;
  }
  // NOTE: the overlay is told once the popup has closed; the queue drops a second close during
  // the slide-out with its completion, so a double tap tells it only once.
  MyHelpers::removePopupLayer(this, [] {
    if (LoadingScene* overlay = LoadingScene::findInstance(engine::Runtime::instance().runningScene()))
      overlay->removedPopup();
  });
}
