// Solitaire::GameLogic: replays of a deal's solution fetched from the game-data web service.
#include "GameLogic.h"

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/base/Object.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"

namespace Solitaire {

namespace {
// A replay starts in two halves, a request and its reply. startAutoPlay posts the deal's server
// id, and the reply closure digs the deal and move texts out of the JSON with gameDatas and
// stringMember, then has isReadableReplay test them. Only data that passes gives up the current
// game and reaches startAutoPlayWithDealData. That method hands the replay over through static
// fields, filled before the new play screen is created.
constexpr const char* kTag = "GameLogic";

// With no running scene there is nothing to hang the toast on, so the failure shows only in the
// callers' log lines.
void toastReplayFailed() {
  engine::Node* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr) return;
  MyHelpers::toastTop(scene, "", LocalizedString("プレイ情報を\n取得できませんでした。"), "", 2.0f, true,
                      false);
}

/// The member's text when it is a string; empty when it is missing or of another type.
std::string stringMember(const engine::JsonNode* node, const char* name) {
  // The node is used unchecked; the caller passes one that gameDatas has already found to be an
  // object.
  const engine::JsonNode* member = node->child(name);
  if (member == nullptr || member->type() != engine::JsonType::String) return {};
  return member->stringValue();
}

/// "list"[0] / "gameDatas" when the reply has it as an object.
const engine::JsonNode* gameDatas(const engine::JsonNode* root) {
  // Each level's type is checked before the next step down, and only the first list entry is read,
  // as in {"list":[{"gameDatas":{...}}]}. A mismatch at one level gives null, which the caller
  // treats like a bad status.
  if (root == nullptr || root->type() != engine::JsonType::Object) return nullptr;
  const engine::JsonNode* list = root->child("list");
  if (list == nullptr || list->type() != engine::JsonType::Array || list->firstChild() == nullptr)
    return nullptr;
  const engine::JsonNode* first = list->firstChild();
  if (first->type() != engine::JsonType::Object) return nullptr;
  const engine::JsonNode* data = first->child("gameDatas");
  if (data == nullptr || data->type() != engine::JsonType::Object) return nullptr;
  return data;
}
}  // namespace

bool GameLogic::isReadableReplay(const std::string& deal, const std::string& moves) {
  // The deal passes when it parses with 1 or, failing that, with 2 as the second argument. The
  // game type plays no part in this test.
  const bool dealReads =
      CardGame::parseDealString(deal, 1, false).ok() || CardGame::parseDealString(deal, 2, false).ok();
  if (!dealReads) return false;
  AutoPlayManager list;
  // A move list that loads but holds no moves is refused too. The loaded list serves the test
  // alone; the text itself is what gets handed on.
  return !moves.empty() && list.load(moves) && list.getCount() > 0;
}

void GameLogic::startAutoPlay(int gameType, int dealIndex) {
  const int serverId = DatabaseManager::getInstance()->getServerDealIdFromIndex(gameType, dealIndex).second;
  const MyHelpers::RequestFields fields{
      {"appli_id", Constant::WAPI::APPLI_ID_DEAL_PLAY}, {"game_key", MyHelpers::formatString("%d", gameType)},
      {"access_key", Constant::WAPI::ACCESS_KEY},       {"id", MyHelpers::formatString("%d", serverId)},
      {"app_version", MyOSService::getAppVersion()},
  };
  // The screen that asked: a reply that finds another one running changes nothing.
  const engine::Ref<engine::Node> asking(engine::Runtime::instance().runningScene());
  // The closure captures no controller: what it calls is static, so the reply can arrive after the
  // controller that asked has gone.
  MyHelpers::postRequest(
      Constant::WAPI::DEAL_BASE_URL + Constant::WAPI::WAPI_GET_DEAL_DATA, {}, fields,
      MyHelpers::TreeReply([gameType, dealIndex, serverId, asking](int status, const engine::JsonNode* root) {
        if (engine::Runtime::instance().runningScene() != asking.get()) {
          engine::log(engine::LogPriority::Info, kTag, "replay reply for a screen that has gone: dropped");
          return;
        }
        const engine::JsonNode* data = status == 200 ? gameDatas(root) : nullptr;
        if (data == nullptr) {
          engine::logf(engine::LogPriority::Warn, kTag, "replay data not received (status %d)", status);
          return toastReplayFailed();
        }
        const std::string deal = stringMember(data, "gameData");
        const std::string moves = stringMember(data, "gameData2");
        if (!isReadableReplay(deal, moves)) {
          engine::log(engine::LogPriority::Warn, kTag,
                      "replay data refused: the deal or the move list does not read");
          return toastReplayFailed();
        }
        // The game in play is given up only here, after the checks, so a failed or unreadable
        // reply leaves it and its save as they were.
        PlayScene::reportLoseIfPlaying();
        PlayScene::removeSaveGame();
        startAutoPlayWithDealData(gameType, dealIndex, serverId, deal, moves);
      }));
}

void GameLogic::startAutoPlayWithDealData(int gameType, int dealIndex, int serverId, const std::string& deal,
                                          const std::string& moves) {
  (void)serverId;
  Sound::getInstance()->stopBGM();
  MyHelpers::removeUnusedSpriteFrame();
  // These statics are the play screen's start parameters and must be set before createScene.
  // GameLogic::setup copies demoPlay and autoPlay into the card game it makes, and a stage index
  // of -1 marks a game outside the fixed stages.
  PlayScene::gameId3 = dealIndex;
  PlayScene::stageIndex = -1;
  PlayScene::gameId = 13;
  PlayScene::gameId2 = gameType;
  PlayScene::autoPlay = true;
  // A replay after a demonstration or a daily deal must not play as either.
  PlayScene::demoPlay = false;
  PlayScene::dailyChallenge = false;
  // Both texts go into static members, so they outlast the screen being replaced.
  autoPlayDeal = deal;
  autoPlayData = moves;
  engine::Scene* scene = PlayScene::createScene();
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "no play screen for the replay");
    return;
  }
  MyHelpers::replaceScene(scene);
}

}  // namespace Solitaire
