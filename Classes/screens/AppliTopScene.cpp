// AppliTopScene: building the screen, the launch decision and the first-run flow.
#include "AppliTopScene.h"

#include <functional>
#include <utility>
#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "PlayScene.h"
#include "SelectDealScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"

bool AppliTopScene::sGoneRestore = false;
bool AppliTopScene::sGonePageTutorial = false;

namespace {
constexpr const char* kTag = "AppliTopScene";
constexpr const char* kBindingFile = "Classes/AppliTopScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";

/// Binds a member of the stated kind; a wrong kind is logged with the binding's line and left null.
template <class T>
bool bindAt(engine::Node* node, T*& member, int line) {
  return engine::bindTyped(node, member, kBindingFile, kBindingFunction, line);
}
}  // namespace

AppliTopScene* AppliTopScene::create() {
  return engine::createAutoreleased<AppliTopScene>();
}

engine::Scene* AppliTopScene::createScene() {
  AppliTopScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayoutFile, layer);
  if (scene == nullptr) {
    // Without its layout the screen still decides where the player goes.
    engine::log(engine::LogPriority::Error, kTag, "AppliTop.ccbi did not load; the top screen is empty");
    scene = engine::Scene::create();
  }
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

bool AppliTopScene::isTopScene(engine::Scene* scene) {
  if (scene == nullptr || scene->getChildrenCount() == 0) return false;
  return dynamic_cast<AppliTopScene*>(scene->getChildren().back()) != nullptr;
}

int AppliTopScene::selectedKind() {
  const std::vector<int> kinds = Games::getGames();
  MyUserDefault* store = MyUserDefault::getInstance();
  int index = store->getIntegerForKey(kSelectGameKey, 0);
  if (index < 0 || index >= static_cast<int>(kinds.size())) {
    index = 0;
    store->setIntegerForKey(kSelectGameKey, 0);
  }
  return kinds.empty() ? 0 : kinds[static_cast<size_t>(index)];
}

void AppliTopScene::onLoad() {
  if (puzzleButton != nullptr) {
    puzzleButton->removeFromParentAndCleanup(true);
    puzzleButton = nullptr;
  }
  // The sound button shows the sound state from the start.
  updateSoundButton();
  showCampaignArt();
  MyOSService::setWebViewUserAgent(Constant::WEBVIEW_USER_AGENT);
  const bool registered = !GameUser::getInstance()->userId.empty();
  // The id itself is never logged.
  MyHelpers::log("onLoad userId=%s", registered ? "(set)" : "(none)");
  std::function<void()> step;
  if (!registered) {
    step = [this] { firstFlow(); };
  } else if (PlayScene::isSaveGame()) {
    mResumingSave = true;
    step = [this] { resumeSavedGame(); };
  } else {
    step = [] { startSelectedKind(); };
  }
  // An instant action runs at the first frame after the screen has started, and dies with it.
  runAction(engine::act::call(std::move(step)));
  MyOSService::onStartedApp();
}

void AppliTopScene::resumeSavedGame() {
  engine::Scene* play = PlayScene::createScene();
  if (play == nullptr) return;
  // The play screen takes the saved game over itself; the popup queue has nothing to carry yet.
  engine::Runtime::instance().replaceScene(play);
}

void AppliTopScene::startSelectedKind() {
  const int kind = selectedKind();
  PlayScene::gameId2 = kind;
  PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
  PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kind, -1, -1, false, false);
}

void AppliTopScene::firstFlow() {
  if (!sGoneRestore) {
    sGoneRestore = true;
    engine::Ref<AppliTopScene> self(this);
    GameUser::getInstance()->startRestoreFlow([self](bool again) {
      if (again) sGoneRestore = false;
      // A screen that has left the running scene by then has nothing more to decide.
      if (!self->isRunning()) return;
      self->firstFlow();
    });
    return;
  }
  if (!sGonePageTutorial) {
    sGonePageTutorial = true;
    showTutorial();
    return;
  }
  MyUserDefault::getInstance()->saveLocal();
  showNicknamePopup();
}

void AppliTopScene::showTutorial() {
  // The tutorial's last page hands over to a new top screen, whose launch decision comes back here.
  engine::Scene* tutorial = TutorialScene::createScene();
  if (tutorial == nullptr) {
    // Without its layout the flow goes on as after the last page.
    MyHelpers::replaceScene(createScene());
    return;
  }
  MyHelpers::replaceScene(tutorial);
}

void AppliTopScene::showNicknamePopup() {
  // The registration the popup starts opens the first game with the first-run guidance.
  NicknameScene* popup = NicknameScene::createLayer();
  if (popup == nullptr) return;
  MyHelpers::addPopupLayer(this, popup);
  popup->onLoad();
}

void AppliTopScene::toSolitaireDealList(int kind) {
  engine::Scene* scene = SelectDealScene::createScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return;
  auto* chooser = dynamic_cast<SelectDealScene*>(scene->getChildren().back());
  if (chooser == nullptr) return;
  chooser->mGameKind = kind;
  chooser->onLoad();
  MyHelpers::replaceScene(scene);
}

void AppliTopScene::playGame(int gameId, int stageIndex) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  PlayScene::gameId = gameId;
  PlayScene::stageIndex = stageIndex;
  engine::Scene* play = PlayScene::createScene();
  if (play == nullptr) return;
  if (auto* screen = dynamic_cast<PlayScene*>(play->getChildren().back())) screen->mDelayedStart = true;
  // NOTE: the engine has no radial transition; the play screen is pushed as it is.
  engine::Runtime::instance().pushScene(play);
}

engine::ControlHandler AppliTopScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Handler = void (AppliTopScene::*)(engine::Object*, engine::ButtonEvent);
  static const std::vector<std::pair<const char*, Handler>> kHandlers = {
      {"onClickPlayStage", &AppliTopScene::onClickPlayStage},
      {"onClickHelp", &AppliTopScene::onClickHelp},
      {"onClickInfo", &AppliTopScene::onClickInfo},
      {"onClickWorldRanking", &AppliTopScene::onClickWorldRanking},
      {"onClickGameCenter", &AppliTopScene::onClickGameCenter},
      {"onClickClose", &AppliTopScene::onClickClose},
      {"onClickSNS", &AppliTopScene::onClickSNS},
      {"onClickTwitter", &AppliTopScene::onClickTwitter},
      {"onClickLine", &AppliTopScene::onClickLine},
      {"onClickFacebook", &AppliTopScene::onClickFacebook},
      {"onClickReview", &AppliTopScene::onClickReview},
      {"onClickMoreApp", &AppliTopScene::onClickMoreApp},
      {"onClickSound", &AppliTopScene::onClickSound},
      {"onClickSetting", &AppliTopScene::onClickSetting},
      {"onClickPuzzle", &AppliTopScene::onClickPuzzle},
      {"onClickGames", &AppliTopScene::onClickGames},
      {"onClickStart", &AppliTopScene::onClickStart},
  };
  for (const auto& [handlerName, handler] : kHandlers) {
    if (name != handlerName) continue;
    return [this, handler = handler](engine::Object* sender, engine::ButtonEvent event) {
      (this->*handler)(sender, event);
    };
  }
  return nullptr;
}

bool AppliTopScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "adParent") return bindAt(node, adParent, __LINE__);
  if (name == "adParentTop") return bindAt(node, adParentTop, __LINE__);
  if (name == "recommendButton") return bindAt(node, recommendButton, __LINE__);
  if (name == "soundButton") return bindAt(node, soundButton, __LINE__);
  if (name == "stageButton") return bindAt(node, stageButton, __LINE__);
  if (name == "lifePanel") return bindAt(node, lifePanel, __LINE__);
  if (name == "puzzleButton") return bindAt(node, puzzleButton, __LINE__);
  if (name == "startButton") return bindAt(node, startButton, __LINE__);
  if (name == "leaderBoardButton") return bindAt(node, leaderBoardButton, __LINE__);
  if (name == "stageButton1") return bindAt(node, stageButton1, __LINE__);
  if (name == "stageButton2") return bindAt(node, stageButton2, __LINE__);
  if (name == "stageButton3") return bindAt(node, stageButton3, __LINE__);
  if (name == "logo") return bindAt(node, logo, __LINE__);
  if (name == "ground") return bindAt(node, ground, __LINE__);
  if (name == "background1") return bindAt(node, background1, __LINE__);
  if (name == "background2") return bindAt(node, background2, __LINE__);
  if (name == "copyright") return bindAt(node, copyright, __LINE__);
  return false;
}
