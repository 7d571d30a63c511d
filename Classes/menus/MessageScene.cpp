// The message popup.
#include "MessageScene.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {

// Long titles are drawn smaller so they stay on one line; the length is in UTF-8 bytes, so a
// Japanese character counts three.
float titleScaleFor(const std::string& title) {
  if (title.size() > 30) return 0.7f;
  if (title.size() > 20) return 0.9f;
  return 1.0f;
}

}  // namespace

MessageScene* MessageScene::createLayer() {
  MessageScene* popup = engine::createAutoreleased<MessageScene>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, "PopupMessage.ccbi");
  return popup;
}

engine::ControlHandler MessageScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  if (name == "onClickOK")
    return [this](engine::Object* sender, engine::ButtonEvent event) { onClickOK(sender, event); };
  if (name == "onClickClose")
    return [this](engine::Object* sender, engine::ButtonEvent event) { onClickClose(sender, event); };
  return nullptr;
}

bool MessageScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/MessageScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "titleLabel") return engine::bindTyped(node, titleLabel, kFile, kFunction, 40);
  if (name == "detailLabel") return engine::bindTyped(node, detailLabel, kFile, kFunction, 41);
  if (name == "image") return engine::bindTyped(node, image, kFile, kFunction, 42);
  if (name == "closeButton") return engine::bindTyped(node, closeButton, kFile, kFunction, 43);
  return false;
}

void MessageScene::onLoad() {
  if (titleLabel != nullptr) {
    titleLabel->setFontSize(titleLabel->getFontSize() * titleScaleFor(titleLabel->getText()));
  }
  // The small iPhone screen has no room for the picture at full size.
  const engine::View* view = engine::Runtime::instance().view();
  if (image != nullptr && view != nullptr && view->frameSize().width <= 320 &&
      engine::Device::platform() == engine::Platform::IPhone) {
    image->setScale(image->getScale() * 0.5f);
  }
  if (forced && closeButton != nullptr) closeButton->setVisible(false);
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

void MessageScene::closeAndAnswer(bool ok) {
  engine::Ref<MessageScene> alive(this);
  // NOTE: the queue drops a second close during the slide-out, with its completion, so a double
  // tap or a back press meanwhile never answers twice.
  MyHelpers::removePopupLayer(this, [alive, ok] {
    if (alive->callback) alive->callback(ok);
    if (LoadingScene* overlay = LoadingScene::findInstance(engine::Runtime::instance().runningScene()))
      overlay->removedPopup();
  });
}

void MessageScene::onClickOK(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  if (forced) {
    if (callback) callback(true);
    return;
  }
  closeAndAnswer(true);
}

void MessageScene::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (forced) return;
  closeAndAnswer(false);
}

void MessageScene::onBackKey() {
  if (forced) return;
  // A flow waiting on the answer (registration, restore, the app-parameter step) must go on, so
  // the back key answers as the close button does.
  onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
}
