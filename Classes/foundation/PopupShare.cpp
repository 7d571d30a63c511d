// The share popup.
#include "PopupShare.h"

#include "Constant.h"
#include "LocalizedString.h"
#include "MyHelpers.h"
#include "MyOSService.h"
#include "Sound.h"

// Offers sharing and review buttons from a named layout: resolveControl maps each button name to
// its handler, and the handlers close the popup through onClickClose before they hand over to the
// platform service. The three network buttons meet in post, which sends the same text and differs
// only in the network number. No result comes back to the popup or its creator.
PopupShare* PopupShare::createLayer(const std::string& file) {
  PopupShare* popup = engine::createAutoreleased<PopupShare>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, file);
  return popup;
}

engine::ControlHandler PopupShare::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Handler = void (PopupShare::*)(engine::Object*, engine::ButtonEvent);
  Handler handler = nullptr;
  if (name == "onClickClose") handler = &PopupShare::onClickClose;
  if (name == "onClickTwitter") handler = &PopupShare::onClickTwitter;
  if (name == "onClickLine") handler = &PopupShare::onClickLine;
  if (name == "onClickFacebook") handler = &PopupShare::onClickFacebook;
  if (name == "onClickReview") handler = &PopupShare::onClickReview;
  // Stops unknown names, which would otherwise be wrapped around a null member pointer.
  if (handler == nullptr) return nullptr;
  return
      [this, handler](engine::Object* sender, engine::ButtonEvent event) { (this->*handler)(sender, event); };
}

bool PopupShare::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  (void)target;
  (void)name;
  (void)node;
  // Accepts every name and stores nothing, so the popup keeps no pointers to its layout's nodes.
  return true;
}

void PopupShare::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  MyHelpers::removePopupLayer(this);
}

void PopupShare::post(Network network) {
  MyOSService::postSNS(static_cast<int>(network), LocalizedString("SNS Initial Text TOP"));
}

void PopupShare::onClickTwitter(engine::Object* sender, engine::ButtonEvent event) {
  // Tested before anything else, because onClickClose has no such check and would start the
  // removal on an ignored click too.
  if (ignoreClick()) return;
  onClickClose(sender, event);
  // Follows the OK_S that onClickClose has just played, so this button triggers two sounds;
  // onClickLine leaves the second one out.
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  post(Network::Twitter);
}

void PopupShare::onClickFacebook(engine::Object* sender, engine::ButtonEvent event) {
  if (ignoreClick()) return;
  onClickClose(sender, event);
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  post(Network::Facebook);
}

void PopupShare::onClickLine(engine::Object* sender, engine::ButtonEvent event) {
  if (ignoreClick()) return;
  onClickClose(sender, event);
  post(Network::Line);
}

void PopupShare::onClickReview(engine::Object* sender, engine::ButtonEvent event) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  // The removal is requested before the review alert is asked for, so the alert does not wait on
  // this popup.
  onClickClose(sender, event);
  MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
}
