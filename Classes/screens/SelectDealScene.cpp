// SelectDealScene: building the screen, the set-up for a kind, the buttons, the back key and adverts.
#include "SelectDealScene.h"

#include <utility>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "PlayResultScene.h"
#include "PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Listener.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

// Builds the deal chooser's scene from its layout, prepares it for one game kind, and answers its
// buttons, its back key and the banner. createScene only loads and binds; the opener then sets
// mGameKind and calls onLoad, which hooks up touches, records the grid's resting place and runs
// setup. setup is also the way back in when another kind is chosen, so it derives page, title and
// selection afresh from mGameKind. sCurrentScene marks the live chooser, and late callbacks
// compare themselves with it before they touch any member.
SelectDealScene* SelectDealScene::sCurrentScene = nullptr;

namespace {
constexpr const char* kTag = "SelectDealScene";
constexpr const char* kBindingFile = "Classes/SelectDealScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";
/// Nodes with this tag move down when no banner is shown.
constexpr int kBannerShiftTag = 1001;
constexpr float kBannerShift = 25;
/// The game-kind chooser's answer that opens the recommendation page.
constexpr int kRecommendAnswer = 20;

// T is deduced from the member, so a name in bindMember is bound as the node type the header
// declares for it. The line is the caller's own __LINE__, which tells the bindings apart.
template <class T>
bool bindAt(engine::Node* node, T*& member, int line) {
  return engine::bindTyped(node, member, kBindingFile, kBindingFunction, line);
}
}  // namespace

// Two-step creation: a sprite whose frame cannot be set is deleted here and null is returned. A
// good one is autoreleased, so the caller must give it a parent to keep it; mSquares holds plain
// pointers and relies on the grid owning its children.
MySprite* MySprite::createWithSpriteFrameName(const std::string& frameName) {
  auto* sprite = new MySprite();
  if (!sprite->initWithSpriteFrameName(frameName)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

SelectDealScene* SelectDealScene::create() {
  return engine::createAutoreleased<SelectDealScene>();
}

// Each kind has its own key, so changing kinds keeps the others' last deals: kind 3 gives
// "solitaireDeal.3".
std::string SelectDealScene::lastDealKey(int kind) {
  return MyHelpers::formatString("solitaireDeal.%d", kind);
}

// The layer exists before the layout is read, because the loader binds nodes and handlers to it.
// If the layout fails, an empty scene still carries the chooser; its bound members then stay null,
// which is why the other methods test them before use.
engine::Scene* SelectDealScene::createScene() {
  SelectDealScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::FrameAtlas::instance().addSheet(kSquareSheet);
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayoutFile, layer);
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "SelectDeal.ccbi did not load; the deal chooser is empty");
    scene = engine::Scene::create();
  }
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  scene->addChild(layer);
  // Set before the scene is shown, so a chooser being replaced may still be waiting for its onExit
  // at this point.
  sCurrentScene = layer;
  return scene;
}

// Needs mGameKind set and the layer already under its scene, since the nodes to shift are searched
// from the parent. Call it once per chooser: a second call would lower the tagged nodes by another
// 25 and add a second touch listener.
void SelectDealScene::onLoad() {
  if (!GameUser::getInstance()->bannerUse && getParent() != nullptr) {
    for (engine::Node* node : MyHelpers::findByTagAll(getParent(), kBannerShiftTag)) {
      node->setPosition(node->getPosition() - engine::Vec2(0, kBannerShift));
    }
  }
  engine::GroupTouchListener* listener = engine::GroupTouchListener::create();
  listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches) { onTouchesBegan(touches); };
  listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches) { onTouchesMoved(touches); };
  listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches) { onTouchesEnded(touches); };
  addListener(listener);
  if (MyHelpers::isUnder4InchDevice()) {
    if (buttonArea != nullptr) buttonArea->setScale(0.7f);
    if (menu != nullptr) menu->setPosition(menu->getPosition() - engine::Vec2(0, 3));
  }
  // Read once, while the grid is at rest. Page turns slide the grid away and always end at this
  // point, so reading it during a slide would leave the grid off its place.
  if (buttonArea != nullptr) mGridHome = buttonArea->getPosition();
  setup();
}

// Runs on load and again after each change of kind. Squares made earlier are reused by updatePage.
void SelectDealScene::setup() {
  if (title != nullptr) title->setText(Games::getGameName(mGameKind));
  // Rounds up so that a partly filled page counts: 1000 deals give 10 pages, and so do 950.
  mPageCount = mDealCount / kDealsPerPage + (mDealCount % kDealsPerPage != 0 ? 1 : 0);
  // A kind with no stored deal starts at deal 0.
  int last = MyUserDefault::getInstance()->getIntegerForKey(lastDealKey(mGameKind).c_str(), 0);
  // A stored deal outside the kind's deals (a restore can bring anything) opens the nearest one.
  if (last < 0) last = 0;
  // Deals count from 0, so with 1000 deals a stored 1000 is already past the end and becomes 999.
  if (last >= mDealCount) {
    MyHelpers::log("solitaireDeal.%d of %d is past the last deal; deal %d is shown", mGameKind, last,
                   mDealCount - 1);
    last = mDealCount - 1;
  }
  // Pages count from 0 as well: deal 437 is on page 4. The page is filled before the selection
  // moves, because squareOfDeal can only find a deal among squares that exist on the page shown.
  mPage = last / kDealsPerPage;
  updatePage(buttonArea, 0);
  applyDealInfo(last);
  mStartCallback = [this](int deal) { startSelectedDeal(deal); };
  if (clearedCountInGameLabel != nullptr) {
    const int cleared = DatabaseManager::getInstance()->countClearedWinningDeals(mGameKind);
    clearedCountInGameLabel->setText(MyHelpers::formatString("%d/%d", cleared, 1000));
  }
}

void SelectDealScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_SELECT_STAGE);
}

std::string SelectDealScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_SELECT_STAGE;
}

// Also runs when the chooser comes back from beneath another screen. Once mStarted is set, the
// page is filled again, which closes the squares and reads the cleared marks anew, so a deal
// cleared meanwhile shows open.
void SelectDealScene::onEnter() {
  MyBaseScene::onEnter();
  sendScreenAnalyze();
  if (!mStarted) return;
  if (mRefreshCallback) mRefreshCallback();
  updatePage(buttonArea, 0);
}

void SelectDealScene::onExit() {
  // Cleared only if it still points here: createScene of a newer chooser may have set it already,
  // and wiping that would make the new chooser's callbacks give up.
  if (sCurrentScene == this) sCurrentScene = nullptr;
  MyBaseScene::onExit();
}

// An open popup takes the key first and the chooser stays. Otherwise the play screen is built anew
// and replaces this scene.
void SelectDealScene::onBackKey() {
  if (!MyHelpers::sPopups.empty()) {
    MyHelpers::removePopupLayer(nullptr);
    return;
  }
  // Without a saved game the play screen is told to show its popup. If the kind differs from the
  // play screen's, it takes over the chooser's kind and the deal index is reset to -1, so an index
  // from the old kind is not used with the new one.
  if (!PlayScene::isSaveGame()) {
    PlayScene::playPopup = true;
    if (mGameKind != PlayScene::gameId2) {
      PlayScene::gameId2 = mGameKind;
      PlayScene::dealIndex = -1;
    }
  }
  // A replay's flags must not carry over into the rebuilt play screen.
  PlayScene::autoPlay = false;
  PlayScene::demoPlay = false;
  engine::Scene* play = PlayScene::createScene();
  if (play != nullptr) engine::Runtime::instance().replaceScene(play);
}

void SelectDealScene::moveBanner(engine::Node* area) {
  if (area == nullptr) return;
  const engine::Rect box = area->getBoundingBox();
  AdService::moveAd(sAdhandle, box.origin, box.size);
}

// Leaves at once for players without banners. A banner that already exists is moved into place, so
// repeated calls do not create a second one.
void SelectDealScene::createAd() {
  if (!GameUser::getInstance()->bannerUse || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  if (sAdhandle != AdHandle{}) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
  // A banner created while a popup is open goes straight to the upper place, where the popup
  // handlers here also put it.
  if (MyHelpers::isPopuplayerDisplayed()) moveBanner(adParentTop);
}

void SelectDealScene::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  onBackKey();
}

void SelectDealScene::onClickLeaderBoard(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  const int board = Constant::RANKING::getLeaderBoardId(Constant::GAME_ID_SOLITAIRE, -1, -1);
  // Without a board id the tap is ignored, before any sound is played.
  if (board <= 0) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  MyOSService::showWorldRanking(board, Constant::RANKING::getLeaderBoardKey(Constant::GAME_ID_SOLITAIRE,
                                                                            mGameKind, mSelectedDealId, -1));
}

void SelectDealScene::onClickGameList(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (sAdhandle != AdHandle{}) moveBanner(adParentTop);
  // NOTE: the game-kind chooser gives no answer yet; onGameKindChosen is its answer's path.
  Solitaire::GameLogic::gameSelectMenu();
}

// The banner goes back and the square frames are loaded again for every answer, a cancel included,
// because the menu had moved the banner and its closing may have purged the frames.
void SelectDealScene::onGameKindChosen(int n) {
  moveBanner(adParent);
  engine::FrameAtlas::instance().addSheet(kSquareSheet);
  if (n < 0) return;
  // Tested before the range check, since 20 is an answer of its own and must not be taken as an
  // index into the kinds.
  if (n == kRecommendAnswer) {
    MyOSService::openRecommendPage();
    return;
  }
  const std::vector<int> kinds = Games::getGames();
  if (n >= static_cast<int>(kinds.size())) {
    MyHelpers::log("game kind choice %d is not offered; nothing changes", n);
    return;
  }
  // The loss is reported while the saved game still exists; removing the save comes after it.
  PlayScene::reportLoseIfPlaying();
  PlayScene::removeSaveGame();
  PlayScene::dealIndex = -1;
  // The position in the list is stored, not the kind: answer 2 stores 2, while mGameKind becomes
  // kinds[2].
  MyUserDefault::getInstance()->setIntegerForKey("selectGame", n);
  mGameKind = kinds[static_cast<size_t>(n)];
  setup();
}

void SelectDealScene::onClickShare(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (ignoreClick()) return;
  if (sAdhandle != AdHandle{}) moveBanner(adParentTop);
  SelectDealScene* self = this;
  // Deals count from 0 inside and from 1 for the player, so deal 0 is shared as number 1. The
  // callback holds a plain pointer and compares it with sCurrentScene before using it.
  PlayResultScene::goShare(this, mGameKind, mSelectedDeal + 1, [self] {
    // The menu's answer may come after the chooser has gone.
    if (sCurrentScene != self || sAdhandle == AdHandle{}) return;
    self->moveBanner(self->adParent);
    engine::FrameAtlas::instance().addSheet(kSquareSheet);
  });
}

// Maps a handler name from the layout to a method. Null is returned for another target or an
// unknown name, so a new button needs an entry in the table.
engine::ControlHandler SelectDealScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Handler = void (SelectDealScene::*)(engine::Object*, engine::ButtonEvent);
  static const std::vector<std::pair<const char*, Handler>> kHandlers = {
      {"onClickClose", &SelectDealScene::onClickClose},
      {"onClickLeft", &SelectDealScene::onClickLeft},
      {"onClickRight", &SelectDealScene::onClickRight},
      {"onClickLeaderBoard", &SelectDealScene::onClickLeaderBoard},
      {"onClickPlay", &SelectDealScene::onClickPlay},
      {"onClickGameList", &SelectDealScene::onClickGameList},
      {"onClickShare", &SelectDealScene::onClickShare},
  };
  for (const auto& [handlerName, handler] : kHandlers) {
    if (name != handlerName) continue;
    // The init-capture copies the method pointer, as a structured binding cannot be captured
    // directly in C++17.
    return [this, handler = handler](engine::Object* sender, engine::ButtonEvent event) {
      (this->*handler)(sender, event);
    };
  }
  return nullptr;
}

// All page dots share one handler, which tells them apart by the sender's tag.
engine::MenuHandler SelectDealScene::resolveMenu(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickPageDot") return nullptr;
  return [this](engine::Object* sender) { onClickPageDot(sender); };
}

bool SelectDealScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "menu") return bindAt(node, menu, __LINE__);
  if (name == "adParent") return bindAt(node, adParent, __LINE__);
  if (name == "adParentTop") return bindAt(node, adParentTop, __LINE__);
  if (name == "lifePanel") return bindAt(node, lifePanel, __LINE__);
  if (name == "scrollViewParent") return bindAt(node, scrollViewParent, __LINE__);
  if (name == "totalParent") return bindAt(node, totalParent, __LINE__);
  if (name == "buttonArea") return bindAt(node, buttonArea, __LINE__);
  if (name == "leftButton") return bindAt(node, leftButton, __LINE__);
  if (name == "rightButton") return bindAt(node, rightButton, __LINE__);
  if (name == "leftButtonUnder") return bindAt(node, leftButtonUnder, __LINE__);
  if (name == "rightButtonUnder") return bindAt(node, rightButtonUnder, __LINE__);
  if (name == "title") return bindAt(node, title, __LINE__);
  if (name == "totalTitle") return bindAt(node, totalTitle, __LINE__);
  // An empty result means the name is not one of the panel's and the search goes on; a result
  // holding false is returned as it is.
  if (const auto bound = bindPanelMember(name, node, kBindingFile, __LINE__)) return *bound;
  if (name == "bgRankingOff") return bindAt(node, bgRankingOff, __LINE__);
  if (name == "rankingOffMyBest") return bindAt(node, rankingOffMyBest, __LINE__);
  return false;
}
