// AppLifecycle: coming back to the screen on top (after the background or an interstitial advert), and
// the Java side's events that lead there.
#include "AppLifecycle.h"

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

// Whether the screen plays its own music (play and result screens); the others get the top music.
enum class OwnMusic { Yes, No };

// Tells the screen that it is on top again: its analytics screen name, and for the play screen the
// resumption of a game that is not paused.
OwnMusic reportScreen(MyBaseScene* layer) {
  if (layer == nullptr) return OwnMusic::No;
  auto* play = dynamic_cast<PlayScene*>(layer);
  if (play != nullptr && play->didActive()) play->onResumeScene();
  const std::string name = layer->analyticsScreenName();
  if (!name.empty()) GoogleAnalyticsService::sendScreenName(name);
  const bool ownMusic = play != nullptr || dynamic_cast<PlayResultScene*>(layer) != nullptr;
  return ownMusic ? OwnMusic::Yes : OwnMusic::No;
}

AdService::MyInterstitialDelegate* interstitialDelegate() {
  MyBaseScene* layer = MyHelpers::sceneToMyBaseScene(engine::Runtime::instance().runningScene());
  return dynamic_cast<AdService::MyInterstitialDelegate*>(layer);
}

}  // namespace

AppLifecycle::AppLifecycle() {
  connectPlatformEvents();
}

void AppLifecycle::connectPlatformEvents() {
  MyOSService::setPlatformEventHandler(PlatformEvent::StopMusic, [] { Sound::getInstance()->stopBGM(); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialPresented,
                                       [] { afterInterstitialPresent(); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialDismissed,
                                       [] { afterInterstitialDismiss(); });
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
