// PlayResultScene: creation, bindings, showing and removing, the banner, the home button.
#include "PlayResultScene.h"

#include <functional>
#include <utility>

#include "AppliTopScene.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

// Builds the result screen from its layout, ties the layout's nodes and buttons to the screen
// object, and handles entering, leaving, the banner and the way home. The layer is handed to the
// layout reader, so bindMember fills its node pointers and resolveControl supplies its button
// handlers before any figure is shown. The overload taking Figures then copies the game's data in
// and runs onLoad, which needs both the bound nodes and the copied fields. sCurrentScene points at
// the live screen: onEnter sets it and onExit clears it.
PlayResultScene* PlayResultScene::sCurrentScene = nullptr;

namespace {

constexpr const char* kTag = "PlayResultScene";
constexpr const char* kLayout = "PlayResult.ccbi";
constexpr const char* kBindingFile = "Classes/PlayResultScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";

}  // namespace

// The order matters: sheets first, then the layout, then the text pass over the finished tree. A
// null return means that no scene was made, and the caller must keep the running one.
engine::Scene* PlayResultScene::createScene(bool cleared) {
  (void)cleared;
  PlayResultScene* layer = engine::createAutoreleased<PlayResultScene>();
  if (layer == nullptr) return nullptr;
  // The layout's pictures come from these sheets, so they are loaded before it is read.
  engine::FrameAtlas::instance().addSheet("08_result.plist");
  engine::FrameAtlas::instance().addSheet(MyHelpers::kCommonSheet);
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayout, layer);
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "PlayResult.ccbi could not be read; no result screen");
    return nullptr;
  }
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  // The layer goes in after the layout's own nodes because screenOf looks for it as the last
  // child. Adding another child to the scene after this would make screenOf return null.
  scene->addChild(layer);
  return scene;
}

engine::Scene* PlayResultScene::createScene(const Figures& figures) {
  engine::Scene* scene = createScene(figures.cleared);
  // screenOf accepts a null scene, so a failed layout and a scene without the screen both end in
  // the one null check below.
  PlayResultScene* screen = screenOf(scene);
  if (screen == nullptr) return nullptr;
  screen->mClearTime = figures.clearTime;
  screen->mScore = figures.score;
  screen->mMoves = figures.moves;
  screen->mCleared = figures.cleared;
  screen->mRegisterRanking = figures.registerRanking;
  screen->mTitle = figures.title;
  screen->mStageIndex = figures.stageIndex;
  screen->mGameType = figures.gameType;
  screen->mGameId = figures.gameId;
  screen->mDealIndex = figures.dealIndex;
  screen->mDealId = figures.dealId;
  screen->mLastStage = figures.lastStage;
  screen->mPrevBestTime = figures.prevBestTime;
  screen->mReplay = figures.replay;
  // This comes after the copies because the load step reads these fields. Run earlier, it would
  // show and record the defaults, such as game type -1 and a time of 0.
  screen->onLoad();
  return scene;
}

PlayResultScene* PlayResultScene::screenOf(engine::Scene* scene) {
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  // The cast yields null when the last child is of another kind, so a foreign scene is turned away
  // instead of being misread.
  return dynamic_cast<PlayResultScene*>(scene->getChildren().back());
}

void PlayResultScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT);
}

std::string PlayResultScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT;
}

// Setting the pointer here as well as in onLoad restores it when the screen is entered again after
// an onExit that cleared it. The top-screen music starts only when no track is playing, so one
// already running is not restarted.
void PlayResultScene::onEnter() {
  sCurrentScene = this;
  MyBaseScene::onEnter();
  sendScreenAnalyze();
  GameUser::getInstance()->updateLifePanel(lifePanel);
  Sound* sound = Sound::getInstance();
  if (!sound->isBGMPlaying()) sound->playBGM(Constant::BGM::TOP);
}

void PlayResultScene::onExit() {
  Sound* sound = Sound::getInstance();
  if (sound->isBGMPlaying()) sound->stopBGM();
  // A later screen of the same kind may already have taken the pointer.
  if (sCurrentScene == this) sCurrentScene = nullptr;
  MyBaseScene::onExit();
}

// A handle of 0 means that no banner exists yet. With a nonzero handle the existing banner is
// moved to this screen's area instead of a second one being created. Nothing happens when banners
// are off or the layout has no "adParent".
void PlayResultScene::createAd() {
  if (!GameUser::getInstance()->bannerUse || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  if (sAdhandle != 0) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

// The new scene is built before the running one is given up, so a failure leaves the player on the
// result screen.
void PlayResultScene::toTopScreen() {
  engine::Scene* top = AppliTopScene::createScene();
  if (top == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "no top screen to go to; the result stays");
    return;
  }
  MyHelpers::replaceScene(top);
}

engine::ControlHandler PlayResultScene::resolveControl(engine::Object* target, const std::string& name) {
  // Names meant for another target get null, since these handlers act on this screen.
  if (target != this) return nullptr;
  if (name == "onClickHome") {
    return [this](engine::Object*, engine::ButtonEvent) {
      // Clicks are dropped while mBusy is set, before the sound plays, so a blocked click gives no
      // feedback.
      if (mBusy) return;
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      toTopScreen();
    };
  }
  if (name == "onClickNext") return [](engine::Object*, engine::ButtonEvent) {};
  return buttonHandler(name);
}

// Finds the layout's name in a table and lets the matching binder write the node into that field.
// The four helpers differ just in the pointer type, which bindTyped receives along with the node.
// A new layout member needs a field in the header and a row here with the helper for its type.
bool PlayResultScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  // Each entry binds one member with its kind; the line number tells the members apart in the log.
  using Binder = std::function<bool(engine::Node*, int)>;
  auto plainNode = [](engine::Node*& member) {
    return Binder([&member](engine::Node* n, int line) {
      return engine::bindTyped(n, member, kBindingFile, kBindingFunction, line);
    });
  };
  auto sprite = [](engine::Sprite*& member) {
    return Binder([&member](engine::Node* n, int line) {
      return engine::bindTyped(n, member, kBindingFile, kBindingFunction, line);
    });
  };
  auto label = [](engine::TextLabel*& member) {
    return Binder([&member](engine::Node* n, int line) {
      return engine::bindTyped(n, member, kBindingFile, kBindingFunction, line);
    });
  };
  auto button = [](engine::PushButton*& member) {
    return Binder([&member](engine::Node* n, int line) {
      return engine::bindTyped(n, member, kBindingFile, kBindingFunction, line);
    });
  };
  const std::vector<std::pair<const char*, Binder>> table = {
      {"scoreParent", plainNode(scoreParent)},
      {"bestScoreParent", plainNode(bestScoreParent)},
      {"linesParent", plainNode(linesParent)},
      {"stageParent", plainNode(stageParent)},
      {"balloon", plainNode(balloon)},
      {"heart", plainNode(heart)},
      {"retryButton", plainNode(retryButton)},
      {"lifePanel", plainNode(lifePanel)},
      {"lifeLabel", label(lifeLabel)},
      {"newMark1st", sprite(newMark1st)},
      {"nextButton", button(nextButton)},
      {"adParent", plainNode(adParent)},
      {"star1", sprite(star1)},
      {"star2", sprite(star2)},
      {"star3", sprite(star3)},
      {"balloonParent", sprite(balloonParent)},
      {"title", sprite(title)},
      {"worldRankingLogo", label(worldRankingLogo)},
      {"worldRankingRank", label(worldRankingRank)},
      {"worldRankingUnit", label(worldRankingUnit)},
      {"leaderBoardButton", button(leaderBoardButton)},
      {"backgroundParent", plainNode(backgroundParent)},
      {"unlockTitle", sprite(unlockTitle)},
      {"nextButtonParent", plainNode(nextButtonParent)},
      {"toolbar", plainNode(toolbar)},
      {"rankingBack", plainNode(rankingBack)},
      {"clearedDealCountParent", plainNode(clearedDealCountParent)},
      {"myTimeParent", plainNode(myTimeParent)},
      {"myScoreParent", plainNode(myScoreParent)},
      {"myMovesParent", plainNode(myMovesParent)},
      {"campTimeParent", plainNode(campTimeParent)},
      {"campScoreParent", plainNode(campScoreParent)},
      {"campMovesParent", plainNode(campMovesParent)},
      {"myRankParent", plainNode(myRankParent)},
      {"gameTitle", label(gameTitle)},
      {"myImage", sprite(myImage)},
      {"campImage", sprite(campImage)},
      {"campParent", plainNode(campParent)},
      {"badgeBack", sprite(badgeBack)},
      {"allCountParent", plainNode(allCountParent)},
      {"light", plainNode(light)},
  };
  // The number passed on is 100 plus the row's position, not a real source line: "scoreParent" is
  // row 0 and gives 100, "adParent" is row 11 and gives 111. Inserting a row shifts the numbers of
  // the rows after it.
  for (size_t i = 0; i < table.size(); ++i) {
    if (name == table[i].first) return table[i].second(node, static_cast<int>(100 + i));
  }
  // An unknown name is reported as not bound, and no field is touched.
  return false;
}
