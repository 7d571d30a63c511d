// The generic layout-file popup.
#include "PopupMenuCCB.h"

#include "Constant.h"
#include "GoogleAnalyticsService.h"
#include "MyHelpers.h"
#include "Sound.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

namespace {
// Entries of the layouts from this tag up are never shown.
constexpr int kFirstHiddenTag = 100;
}  // namespace

PopupMenuCCB* PopupMenuCCB::createLayer(const std::string& file) {
  PopupMenuCCB* popup = engine::createAutoreleased<PopupMenuCCB>();
  if (popup == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(popup, file);
  // Runs after the layout is in place, because onLoad searches the loaded nodes by tag.
  popup->onLoad();
  return popup;
}

void PopupMenuCCB::onLoad() {
  // Hidden entries need consecutive tags from 100 up, since the search ends at the first tag with
  // no node. With 100, 101 and 103 in a layout, it stops at 102 and the node tagged 103 stays.
  for (int tag = kFirstHiddenTag;; ++tag) {
    std::vector<engine::Node*> hidden = MyHelpers::findByTagAll(this, tag);
    if (hidden.empty()) break;
    for (engine::Node* node : hidden) node->removeFromParentAndCleanup(true);
  }
  const MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  // An optional hook, like the others in neighbours(): each is tested before use, because calling
  // an empty one would throw.
  if (outer.loadCampaignButton) outer.loadCampaignButton(this);
  Sound::getInstance()->playSE(Constant::SE::OK_S);
}

engine::ControlHandler PopupMenuCCB::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Handler = void (PopupMenuCCB::*)(engine::Object*, engine::ButtonEvent);
  Handler handler = nullptr;
  if (name == "onClickButton") handler = &PopupMenuCCB::onClickButton;
  if (name == "onClickClose") handler = &PopupMenuCCB::onClickClose;
  if (name == "onClickCampaign") handler = &PopupMenuCCB::onClickCampaign;
  // An unknown name must end here; otherwise the lambda below would call through a null member
  // pointer.
  if (handler == nullptr) return nullptr;
  return
      [this, handler](engine::Object* sender, engine::ButtonEvent event) { (this->*handler)(sender, event); };
}

bool PopupMenuCCB::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this || name != "animeSpr") return false;
  return engine::bindTyped(node, animeSpr, "Classes/PopupMenuCCB", "onAssignCCBMemberVariable", 73);
}

void PopupMenuCCB::closeReporting(int tag) {
  // Copied because the popup may be gone when the removal finishes: the closure holds the callback
  // and the tag, not this. A callback assigned after this point is not called.
  std::function<void(int)> report = callback;
  MyHelpers::removePopupLayer(this, [report, tag] {
    if (report) report(tag);
  });
}

void PopupMenuCCB::onClickButton(engine::Object* sender, engine::ButtonEvent event) {
  (void)event;
  if (ignoreClick()) return;
  auto* node = dynamic_cast<engine::Node*>(sender);
  // A sender that is not a node reports -1, which the caller cannot tell from the close button.
  closeReporting(node != nullptr ? node->getTag() : -1);
}

void PopupMenuCCB::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  closeReporting(-1);
}

void PopupMenuCCB::onBackKey() {
  // With backKeyEnabled false the key does nothing. Unlike onClickClose, this way out plays no
  // sound.
  if (backKeyEnabled) closeReporting(-1);
}

void PopupMenuCCB::onClickCampaign(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  // The game is saved before the campaign scene is created and the current one replaced, and only
  // when a play screen exists. This path never calls callback, so the popup's owner gets no
  // report.
  if (outer.playScreenExists && outer.playScreenExists() && outer.saveGame) outer.saveGame();
  MyHelpers::cancelToastTop();
  // Created before the popup is dropped, so on failure the popup is still in place and usable.
  engine::Scene* campaign = outer.createCampaignScene ? outer.createCampaignScene() : nullptr;
  if (campaign != nullptr) {
    // The popup stays behind with the old scene; queued with no parent it would follow otherwise.
    MyHelpers::dropPopupLayer(this);
    MyHelpers::replaceScene(campaign);
  } else {
    engine::log(engine::LogPriority::Warn, "PopupMenuCCB", "campaign screen not available; staying");
  }
  // Sent whether or not the campaign screen opened.
  GoogleAnalyticsService::sendEvent(GoogleAnalyticsService::EVENT_NAME_CATEGORY,
                                    GoogleAnalyticsService::EVENT_NAME_CPBTN,
                                    GoogleAnalyticsService::EVENT_NAME_CPBTN_SETTING);
}
