// AppLifecycle: launch set-up and the background and foreground sequences.
#include "AppLifecycle.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/AnalyzeService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "SplashScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"

// Sets the game up at launch, then keeps the frame loop, music and saved data in step with the app
// leaving and returning. At launch the frame size decides the layout and assets, and the helpers
// are connected before the first screen is created. Going to the background and coming back form a
// pair around mInBackground: the first saves and silences once, the second clears the flag and
// wakes the screen on top. Launch and return both stamp the active time through onForeground().
double AppLifecycle::appActiveTime = 0;
engine::Size AppLifecycle::originalScreenSize;

namespace {

// Compared with the frame width measured at launch, so a 480 wide Android frame gets the smaller
// assets.
constexpr float kHighResolutionMinWidth = 540;

// The background and foreground steps talk to the screen on top of the running scene.
MyBaseScene* topScreenLayer() {
  // The result can be null, so callers test it before use.
  return MyBaseScene::lastChildScreen(engine::Runtime::instance().runningScene());
}

bool isAppleTarget(engine::Platform platform) {
  return platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
}

// The ranking keys a deal by its server id, which only the deal database knows.
int serverDealId(int kind, int dealId) {
  return DatabaseManager::getInstance()->getServerDealId(kind, dealId);
}

}  // namespace

void AppLifecycle::setGLContextAttributes() {
  setContextAttributes(engine::GLContextAttributes{8, 8, 8, 8, 24, 8});
}

// The frame's shape picks the design height, and highResolution picks the asset size. A 640 x 960
// frame has ratio 1.5 and gets 320 x 480; a 640 x 1136 frame has ratio 1.775 and gets 320 x 568. A
// width of zero counts as ratio 0, which avoids the division and selects the short design.
AppLifecycle::LaunchChoice AppLifecycle::chooseLaunch(engine::Size frame, bool highResolution) {
  // NOTE: single precision on purpose: 640 x 1048 must give exactly the float 1.6375.
  const float ratio = frame.width > 0 ? frame.height / frame.width : 0;
  const float designHeight = ratio >= kTallRatio ? kTallDesignHeight : kShortDesignHeight;
  LaunchChoice choice{engine::Size(kDesignWidth, designHeight), engine::Size(kDesignWidth, designHeight),
                      "resources", 1};
  if (highResolution) {
    choice.resourceSize = engine::Size(kDesignWidth * 2, designHeight * 2);
    choice.resolutionFolder = "resources-hd";
  }
  // 640 / 320 gives 2 for the doubled assets; otherwise 320 / 320 gives 1.
  choice.contentScale = choice.resourceSize.width / choice.designSize.width;
  return choice;
}

bool AppLifecycle::launch() {
  engine::Runtime& director = engine::Runtime::instance();
  if (director.view() == nullptr) director.setView(engine::View::create(engine::View::kDefaultTitle));
  const engine::Platform platform = targetPlatform();
  originalScreenSize = director.windowSize();
  // An Apple target ends the test early, so neither its width nor its age matters.
  const bool highResolution =
      isAppleTarget(platform) ||
      (originalScreenSize.width >= kHighResolutionMinWidth && !MyOSService::isOldDevice());
  const LaunchChoice choice = chooseLaunch(originalScreenSize, highResolution);

  engine::Files& files = engine::Files::instance();
  files.setSearchPaths(
      {"Published", platform == engine::Platform::IPhone ? "Published-iOS" : "Published-and"});
  files.setResolutionOrder({choice.resolutionFolder});
  director.setContentScale(choice.contentScale);
  director.view()->setDesignResolutionSize(choice.designSize.width, choice.designSize.height,
                                           engine::ResolutionPolicy::ShowAll);
  MyUserDefault::getInstance()->synchronize();
  // Before anything reads the player data: a restore cut off at the last run is completed first.
  GameUser::finishPendingRestore();
  // Connected before the first screen is created, so the lookup is in place for it.
  Constant::RANKING::setServerDealIdLookup(serverDealId);
  // The generic popups and the pause screen dress their campaign button as the settings popup does.
  MyHelpers::neighbours().loadCampaignButton = [](engine::Node* node) {
    SettingScene::loadCampaignButton(node);
  };

  engine::Scene* first =
      platform == engine::Platform::Android ? SplashScene::createScene() : AppliTopScene::createScene();
  // Without a scene, launch still carries on and returns true.
  if (first != nullptr) director.runWithScene(first);
  onForeground();
  director.setDisplayStats(false);
  // 0.025 seconds per frame is 40 frames per second.
  director.setFrameInterval(kFrameInterval);
  return true;
}

void AppLifecycle::enterBackground() {
  engine::Runtime::instance().stopFrames();
  if (mInBackground) return;
  mInBackground = true;
  AnalyzeService::save();
  // pauseApp() calls stopBGM() only when there is no play screen, so the music is stopped here for
  // both cases.
  Sound::getInstance()->stopBGM();
  pauseApp();
  if (MyBaseScene* top = topScreenLayer()) top->onAppEnterBackground();
  GameUser::getInstance()->scheduleUnuseNotification();
  // Runs after the steps that may store values, so that those are included.
  MyUserDefault::getInstance()->synchronize();
}

// The active time is stamped first, so the later steps already see the new one. Clearing the flag
// lets the next enterBackground() run its full sequence again.
void AppLifecycle::enterForeground() {
  onForeground();
  mInBackground = false;
  engine::Runtime& director = engine::Runtime::instance();
  director.startFrames();
  if (MyBaseScene* top = topScreenLayer()) top->onAppEnterForeground();
  GameUser::getInstance()->onAppEnterForeground();
  restoreApp();
  if (engine::Scene* running = director.runningScene())
    GameUser::getInstance()->tryDailyPresentItem(running, true);
}

void AppLifecycle::screenSizeChanged(int width, int height) {
  (void)width;
  (void)height;
}

void AppLifecycle::onForeground() {
  // One clock reading feeds both copies, so they hold the same value.
  appActiveTime = MyHelpers::getCurrentTime();
  GameUser::sAppActiveTime = appActiveTime;
}

// Also used when a full-screen advert opens. The game is paused before it is saved, and the user
// data is saved whether or not a game is running.
void AppLifecycle::pauseApp() {
  if (PlayScene* play = PlayScene::getCurrentScene()) {
    play->onPauseScene();
    play->saveGame();
  } else {
    Sound::getInstance()->stopBGM();
  }
  GameUser::getInstance()->saveOnToBackground();
}
