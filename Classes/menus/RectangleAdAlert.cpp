// The advert alert.
#include "RectangleAdAlert.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"

// Shows a yes/no alert with an advert and returns the answer through callbacks. alert pauses the
// parent, adds the layer and calls onLoad, which places the advert; a tap goes through answer to
// close, which removes the layer, resumes the parent and runs the callback. The advert's handle is
// static, so it can be prepared with startAd before an alert exists, and answer drops it
// afterwards.
AdHandle RectangleAdAlert::sAdHandle = 0;

void RectangleAdAlert::alert(engine::Node* parent, const char* yesTitle, const char* noTitle, Callback yes,
                             Callback no) {
  // With no parent nothing is shown and neither callback runs.
  if (parent == nullptr) return;
  RectangleAdAlert* alert = createLayer();
  if (alert == nullptr) return;
  // The pause comes before the alert is added, so that the alert is not paused with its parent,
  // and after the creation, so that a failure does not leave the screen paused.
  MyHelpers::pauseAll(parent, nullptr);
  alert->yesCallback = std::move(yes);
  alert->noCallback = std::move(no);
  if (yesTitle != nullptr && alert->yesButton != nullptr) alert->yesButton->setTitle(yesTitle);
  if (noTitle != nullptr && alert->noButton != nullptr) alert->noButton->setTitle(noTitle);
  parent->addChild(alert);
  // Runs only after the alert has its parent, because onLoad needs the marker's place on the
  // screen.
  alert->onLoad();
}

void RectangleAdAlert::alert(engine::Node* parent, Callback yes, Callback no) {
  alert(parent, nullptr, nullptr, std::move(yes), std::move(no));
}

void RectangleAdAlert::alert(engine::Node* parent, Callback yes) {
  // The empty callback is tested in close, so a tap on no still closes the alert.
  alert(parent, nullptr, nullptr, std::move(yes), Callback());
}

RectangleAdAlert* RectangleAdAlert::createLayer() {
  RectangleAdAlert* alert = engine::createAutoreleased<RectangleAdAlert>();
  if (alert == nullptr) return nullptr;
  // The alert's labels are shown as the layout gives them.
  if (engine::Node* tree = MyHelpers::createNodeWithCcbi("RectangleAdAlert.ccbi", alert))
    alert->addChild(tree);
  return alert;
}

AdHandle RectangleAdAlert::startAd() {
  // A prepared advert is used again. If the start answers 0, the next call tries once more.
  if (sAdHandle == 0) sAdHandle = AdService::startRectangleAd();
  return sAdHandle;
}

bool RectangleAdAlert::init() {
  return engine::Layer::init();
}

engine::ControlHandler RectangleAdAlert::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  if (name == "onClickYes")
    return [this](engine::Object* sender, engine::ButtonEvent event) { onClickYes(sender, event); };
  if (name == "onClickNo")
    return [this](engine::Object* sender, engine::ButtonEvent event) { onClickNo(sender, event); };
  return nullptr;
}

bool RectangleAdAlert::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/RectangleAdAlert";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "yesButton") return engine::bindTyped(node, yesButton, kFile, kFunction, 30);
  if (name == "noButton") return engine::bindTyped(node, noButton, kFile, kFunction, 31);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, 32);
  return false;
}

void RectangleAdAlert::onLoad() {
  if (adParent != nullptr && adParent->getParent() != nullptr) {
    // The marker's position is taken as its centre, so its anchor has to be in the middle. With
    // the centre at (160, 240) and a size of 300 by 250 the advert's origin is (10, 115). Only the
    // marker's own scale counts in the size.
    const engine::Vec2 centre = adParent->getParent()->convertToWorldSpace(adParent->getPosition());
    const engine::Size size(adParent->getContentSize().width * adParent->getScaleX(),
                            adParent->getContentSize().height * adParent->getScaleY());
    const engine::Vec2 origin(centre.x - size.width / 2, centre.y - size.height / 2);
    AdService::showRectangleAd(startAd(), origin, size);
  }
  Sound::getInstance()->playSE(Constant::SE::OK_L);
}

void RectangleAdAlert::onClickYes(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  answer(yesCallback);
}

void RectangleAdAlert::onClickNo(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  answer(noCallback);
}

void RectangleAdAlert::answer(const Callback& callback) {
  // A second tap on a closed alert (no parent any more) answers nothing.
  if (getParent() == nullptr) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  const Callback run = callback;  // the alert may go with its last reference in close
  close(run);
  // One advert per alert: the next alert prepares a fresh one.
  AdService::removeAd(sAdHandle);
  // From close on only static members are used here, as the alert itself may be on its way out.
  sAdHandle = 0;
}

void RectangleAdAlert::close(const Callback& callback) {
  // Read before the removal, because the alert has no parent afterwards and the parent still has
  // to be resumed.
  engine::Node* parent = getParent();
  if (parent == nullptr) return;
  // Removal may drop the last reference from the scene; this one keeps the alert alive to the end
  // of the method.
  engine::Ref<RectangleAdAlert> alive(this);
  removeFromParentAndCleanup(true);
  // The parent runs again before the callback, so the callback can act on a live screen. Called
  // directly, close leaves the advert alone; taking it down is the part of answer.
  MyHelpers::resumeAll(parent);
  if (callback) callback();
  // Handed back to the release pool, so the alert outlives the caller's frame.
  retain();
  autorelease();
}
