// AppLifecycle: coming back to the screen on top (after the background or an interstitial advert), and
// the Java side's events that lead there.
#include "AppLifecycle.h"

#include "Classes/foundation/AdService.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/foundation/Constant.h"
#include "Classes/player/GameUser.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "Classes/foundation/Sound.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

// Whether the screen plays its own music (play and result screens); the others get the top music.
enum class OwnMusic { Yes, No };

// Tells the screen that it is on top again: its analytics screen name, and for the play screen the
// resumption of a game that is not paused.
OwnMusic reportScreen(MyBaseScene* layer) {
  if (auto* play = dynamic_cast<PlayScene*>(layer)) {
    if (play->didActive()) play->onResumeScene();
    PlayScene::sendScreenAnalyze();
    return OwnMusic::Yes;
  }
  if (dynamic_cast<PlayResultScene*>(layer) != nullptr) {
    PlayResultScene::sendScreenAnalyze();
    return OwnMusic::Yes;
  }
  if (dynamic_cast<SelectDealScene*>(layer) != nullptr) {
    SelectDealScene::sendScreenAnalyze();
  } else if (auto* campaign = dynamic_cast<CampaignScene*>(layer)) {
    campaign->sendScreenAnalyze();
  } else if (auto* help = dynamic_cast<HelpScene*>(layer)) {
    help->sendScreenAnalyze();
  } else if (auto* info = dynamic_cast<InfoScene*>(layer)) {
    info->sendScreenAnalyze();
  }
  return OwnMusic::No;
}

AdService::MyInterstitialDelegate* interstitialDelegate() {
  MyBaseScene* layer = MyHelpers::sceneToMyBaseScene(engine::Runtime::instance().runningScene());
  return dynamic_cast<AdService::MyInterstitialDelegate*>(layer);
}

}  // namespace

AppLifecycle::AppLifecycle() { connectPlatformEvents(); }

void AppLifecycle::connectPlatformEvents() {
  MyOSService::setPlatformEventHandler(PlatformEvent::StopMusic, [] { Sound::getInstance()->stopBGM(); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialPresented, [] { afterInterstitialPresent(); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialDismissed, [] { afterInterstitialDismiss(); });
}

void AppLifecycle::restoreApp() {
  engine::Runtime& director = engine::Runtime::instance();
  engine::Scene* scene = director.runningScene();
  if (scene == nullptr) return;
  // NOTE: the screen is found beneath a popup or the loading overlay lying over it, so a play
  // screen under a popup is still reported as the play screen and gets no top music.
  const OwnMusic music = reportScreen(MyHelpers::sceneToMyBaseScene(scene));
  GameUser::getInstance()->popupUnlocked();
  if (music == OwnMusic::Yes) return;
  if (director.isPaused()) director.resume();
  Sound::getInstance()->playBGM(Constant::BGM::TOP);
}

void AppLifecycle::afterInterstitialPresent() {
  engine::Runtime& director = engine::Runtime::instance();
  if (!director.isPaused()) {
    director.pause();
    pauseApp();
  }
  if (AdService::MyInterstitialDelegate* delegate = interstitialDelegate()) delegate->onInterstitialPresent();
}

void AppLifecycle::afterInterstitialDismiss() {
  engine::Runtime& director = engine::Runtime::instance();
  if (director.isPaused()) director.resume();
  restoreApp();
  if (AdService::MyInterstitialDelegate* delegate = interstitialDelegate()) delegate->onInterstitialDismiss();
}
