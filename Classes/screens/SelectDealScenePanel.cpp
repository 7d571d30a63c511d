// SelectDealScene: the information panel of the selected deal (number, best time, the player's place
// and the top three of the deal's ranking, the played and cleared counts of the web service).
#include "SelectDealScene.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/player/GameUser.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {
constexpr const char* kTag = "SelectDealScene";

void hide(engine::Node* node) {
  if (node != nullptr) node->setVisible(false);
}
}  // namespace

void SelectDealScene::applyDealInfo(int deal) {
  MySprite* old = squareOfDeal(mSelectedDeal);
  if (old != nullptr) dressSquare(old, false);
  int id = -1;
  bool played = false;
  bool cleared = false;
  DatabaseManager::getInstance()->selectWinningDeals(mGameKind, deal, false, &id, &played, &cleared);
  mSelectedDealId = id;
  mSelectedDeal = deal;
  showDealNumber(deal);
  resetRanking();
  const int board = Constant::RANKING::getLeaderBoardId(13, -1, -1);
  if (board >= 1) {
    const int key = Constant::RANKING::getLeaderBoardKey(13, mGameKind, id, -1);
    const std::string time =
        DealPanels::bestTimeText(DatabaseManager::getInstance()->selectHighscore(mGameKind, id, nullptr));
    showBestTime(time);
    // Each answer knows the deal it was asked for: an answer for an earlier selection that arrives
    // late must not overwrite the panel of the deal now selected.
    engine::Ref<SelectDealScene> held(this);
    if (!GameOptions::getInstance()->rankingEnabled) {
      if (rankingOffMyBest != nullptr) rankingOffMyBest->setText(time);
      hide(rankingMyScore);
      hide(rankingMyScoreRankLabel);
      if (bgRankingOff != nullptr) bgRankingOff->setVisible(true);
    } else {
      GameUser::getInstance()->getRanking(
          board,
          [held, deal](bool ok, const engine::JsonNode* reply) {
            if (held->mSelectedDeal == deal) held->onRankingReply(ok, reply);
          },
          key, cleared);
    }
    if (key > 0) {
      DealStatistics::request(mGameKind, key, [held, deal](int status, const engine::JsonNode* reply) {
        if (held->mSelectedDeal != deal) {
          engine::logf(engine::LogPriority::Info, kTag, "statistics of deal %d came after another selection",
                       deal);
          return;
        }
        held->onGameDataReply(status, reply);
      });
    }
  }
  MySprite* now = squareOfDeal(deal);
  if (now != nullptr) dressSquare(now, true);
}

void SelectDealScene::onRankingReply(bool ok, const engine::JsonNode* reply) {
  if (!ok || reply == nullptr || sCurrentScene != this) return;
  // The place label was hidden while the ranking was off.
  fillRanking(reply, rowStyle(), true);
}

DealPanels::RowStyle SelectDealScene::rowStyle() {
  engine::Ref<SelectDealScene> held(this);
  DealPanels::RowStyle style;
  style.scoreFont = Constant::defaultFontNameJaLarge;
  style.imageLoaded = [held](engine::Sprite* sprite, const std::string& path) {
    if (sCurrentScene != held.get() || sprite == nullptr) return;
    if (!MyHelpers::addTextureCache(path)) return;
    // One size for every profile image of this chooser: the first one's on screen.
    if (held->mRankImageSize.height == 0) held->mRankImageSize = sprite->getBoundingBox().size;
    MyHelpers::replaceTexture(path, sprite);
    const float height = sprite->getContentSize().height;
    if (height > 0) sprite->setScale(held->mRankImageSize.height / height);
  };
  return style;
}

void SelectDealScene::onGameDataReply(int status, const engine::JsonNode* reply) {
  if (reply == nullptr || sCurrentScene != this) return;
  DealStatistics::fromReply(status, reply).show(playCountLabel, clearedPercentageLabel);
}
