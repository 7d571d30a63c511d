// SettingScene: share to unlock. A post about the deal in play; once the platform reports it
// posted, the player data unlocks every design the next time the app or a play screen comes back.
#include "SettingScene.h"

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/device/Device.h"

namespace {

// Network codes of the platform's post.
constexpr int kTwitter = 1;
constexpr int kFacebook = 2;
constexpr int kLine = 3;

void post(int network, int kind, int dealNumber) {
  const std::string link = MyHelpers::formatString(Constant::SNS_DEAL_SHARE_URL.c_str(),
                                                   engine::Device::languageCode().c_str(), kind, dealNumber);
  // The kinds table gives the share name already localised.
  const std::string name = Games::getGameNameForSns(kind);
  const std::string text = MyHelpers::formatString(
      std::string(LocalizedString("SNS Initial Text Play")).c_str(), name.c_str(), dealNumber);
  MyOSService::postSNS(network, text, link);
}

void onShareUnlockItem(int item, int kind, int dealNumber, const std::function<void()>& callback) {
  if (callback) callback();
  switch (item) {
    case 0:
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      return post(kTwitter, kind, dealNumber);
    case 1:
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      return post(kFacebook, kind, dealNumber);
    case 2:
      return post(kLine, kind, dealNumber);
    default:
      return;
  }
}

}  // namespace

void SettingScene::onClickHelp(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  engine::Node* parent = getScene();
  MyHelpers::removePopupLayer(this, closeCallback);
  goShare(parent, PlayScene::gameId2, PlayScene::dealIndex + 1, {});
}

void SettingScene::goShare(engine::Node* parent, int kind, int dealNumber, std::function<void()> callback) {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer("ShareUnlock.ccbi");
  if (popup == nullptr) return;
  popup->callback = [kind, dealNumber, callback](int item) {
    onShareUnlockItem(item, kind, dealNumber, callback);
  };
  MyHelpers::addPopupLayer(parent, popup);
}
