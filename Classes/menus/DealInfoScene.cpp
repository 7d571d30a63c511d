// The deal information popup: its load step, the replies that fill it and its buttons.
#include "DealInfoScene.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/HandlerTable.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupCharaAnime.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

// Builds the deal popup, fills it from the local database at once and completes it when two web
// replies arrive. createLayer loads the layout, sets the deal and calls onLoad, which looks up the
// deal id and starts the ranking and statistics requests. The reply callbacks hold a reference to
// the popup, so it outlives its removal from the screen, and they act only while sCurrentScene
// still points at it. onExit clears that pointer, which is how late replies are dropped.
DealInfoScene* DealInfoScene::sCurrentScene = nullptr;

namespace {
// These names and the line number only tell a binding error where it came from; they do not affect
// which member is bound.
constexpr const char* kBindingFile = "Classes/DealInfoScene";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";

template <class T>
bool bindAt(engine::Node* node, T*& member, int line) {
  return engine::bindTyped(node, member, kBindingFile, kBindingFunction, line);
}
}  // namespace

DealInfoScene* DealInfoScene::createLayer(int kind, int dealIndex) {
  DealInfoScene* layer = engine::createAutoreleased<DealInfoScene>();
  if (layer == nullptr) return nullptr;
  if (MyHelpers::addLocalizedCcbi(layer, kLayoutFile) == nullptr) {
    // The popup is still returned without its layout. Its bound members may then be null, which is
    // why onLoad tests them before use.
    engine::log(engine::LogPriority::Error, "DealInfoScene", "the deal information layout did not load");
  }
  // The deal index and kind must be set before onLoad, which reads both.
  layer->mDealIndex = dealIndex;
  layer->mIsPopup = true;
  layer->mGameType = kind;
  layer->onLoad();
  return layer;
}

void DealInfoScene::onLoad() {
  sCurrentScene = this;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  bool played = false;
  bool cleared = false;
  // Writes mDealId, which the leaderboard key and the best-time lookup below depend on, so it has
  // to run first.
  DatabaseManager::getInstance()->selectWinningDeals(mGameType, mDealIndex, false, &mDealId, &played,
                                                     &cleared);
  if (titleLabel != nullptr) titleLabel->setText(Games::getGameName(mGameType));
  showDealNumber(mDealIndex);
  // Hides the rows and remembers their pictures before any reply can fill them.
  resetRanking();
  const int board = Constant::RANKING::getLeaderBoardId(13, -1, -1);
  // Without a leaderboard the best time, the ranking and the statistics are all skipped, and the
  // rows stay hidden.
  if (board > 0) {
    const int key = Constant::RANKING::getLeaderBoardKey(13, mGameType, mDealId, -1);
    const int best = DatabaseManager::getInstance()->selectHighscore(mGameType, mDealId, nullptr);
    showBestTime(DealPanels::bestTimeText(best));
    engine::Ref<DealInfoScene> held(this);
    GameUser::getInstance()->getRanking(
        board, [held](bool ok, const engine::JsonNode* reply) { held->onRankingReply(ok, reply); }, key,
        cleared);
    // The statistics are asked for with the leaderboard key, not the deal index, and only when
    // that key is positive.
    if (key > 0) {
      DealStatistics::request(mGameType, key, [held](int status, const engine::JsonNode* root) {
        held->onStatisticsReply(status, root);
      });
    }
  }
  if (rankingBack != nullptr) {
    engine::Rect rect = rankingBack->getTextureRect();
    // Cuts one unit off the top and bottom of the picture area: y 10 with height 40 becomes y 11
    // with height 38.
    rect.origin.y += 1;
    rect.size.height -= 2;
    rankingBack->setTextureRect(rect);
  }
}

void DealInfoScene::onStatisticsReply(int status, const engine::JsonNode* root) {
  if (sCurrentScene != this) return;
  DealStatistics::fromReply(status, root).show(playCountLabel, clearedPercentageLabel);
}

void DealInfoScene::onRankingReply(bool ok, const engine::JsonNode* root) {
  // The reply may come after the popup has closed or another has taken its place; the rows then
  // stay as they are.
  if (!ok || root == nullptr || sCurrentScene != this) return;
  fillRanking(root, rowStyle(), false);
}

DealPanels::RowStyle DealInfoScene::rowStyle() {
  engine::Ref<DealInfoScene> held(this);
  DealPanels::RowStyle style;
  style.scoreFont = Constant::defaultFontNameJa;
  style.imageLoaded = [held](engine::Sprite* sprite, const std::string& path) {
    // The sprite is kept alive by the download, but the popup it belongs to may be gone by now.
    if (sCurrentScene != held.get() || sprite == nullptr) return;
    // If the picture cannot be loaded, the sprite keeps its present one.
    if (!MyHelpers::addTextureCache(path)) return;
    // The picture keeps the size it had on screen.
    const float shown = sprite->getContentSize().height * sprite->getScaleY();
    MyHelpers::replaceTexture(path, sprite);
    const float height = sprite->getContentSize().height;
    if (height > 0) sprite->setScale(shown / height);
  };
  return style;
}

void DealInfoScene::anime() {
  PopupCharaAnime::runForever(animeSpr);
}

void DealInfoScene::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (mIsPopup) MyHelpers::removePopupLayer(this);
}

void DealInfoScene::onClickLeaderBoard(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  // Board and key are worked out exactly as in onLoad, so the platform shows the ranking this
  // popup was filled from.
  const int board = Constant::RANKING::getLeaderBoardId(13, -1, -1);
  if (board <= 0) return;
  const int key = Constant::RANKING::getLeaderBoardKey(13, mGameType, mDealId, -1);
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  MyOSService::showWorldRanking(board, key);
}

void DealInfoScene::onClickAutoPlay(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Copied so that the callback does not need the popup, which is being removed when it runs.
  const int kind = mGameType;
  const int deal = mDealIndex;
  // The running game is counted as lost and its save removed only once a good replay arrives, so a
  // failed fetch leaves the game as it was.
  MyHelpers::removePopupLayer(this, [kind, deal] { Solitaire::GameLogic::startAutoPlay(kind, deal); });
}

void DealInfoScene::onExit() {
  // Cleared only if it is still this popup, because a newer one may have set itself in onLoad
  // before this one exits.
  if (sCurrentScene == this) sCurrentScene = nullptr;
  MyBasePopup::onExit();
}

engine::ControlHandler DealInfoScene::resolveControl(engine::Object* target, const std::string& name) {
  // Names must match the layout's handler names; a new button needs a row here.
  static const HandlerTable::ControlRow<DealInfoScene> kHandlers[] = {
      {"onClickClose", &DealInfoScene::onClickClose},
      {"onClickLeaderBoard", &DealInfoScene::onClickLeaderBoard},
      {"onClickAutoPlay", &DealInfoScene::onClickAutoPlay},
  };
  return HandlerTable::find(this, target, kHandlers, name);
}

engine::MenuHandler DealInfoScene::resolveMenu(engine::Object* target, const std::string& name) {
  (void)target;
  (void)name;
  // The layout's buttons are resolved as controls above, so no menu name has a handler.
  return nullptr;
}

bool DealInfoScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "popup") return bindAt(node, popup, __LINE__);
  if (name == "titleLabel") return bindAt(node, titleLabel, __LINE__);
  if (name == "autoPlayButton") return bindAt(node, autoPlayButton, __LINE__);
  // An empty result means the name is not a shared one and the search goes on. A bound or failed
  // result ends it, so a shared member of the wrong type is reported as false.
  if (const auto bound = bindPanelMember(name, node, kBindingFile, __LINE__)) return *bound;
  if (name == "rankingBack") return bindAt(node, rankingBack, __LINE__);
  if (name == "animeSpr") return bindAt(node, animeSpr, __LINE__);
  return false;
}
