// The result screen with the online ranking: the packaged layout, a real deal database and a real
// preference file in a temporary folder, and the local service with scripted replies on loopback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "ResultSceneSupport.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "player/OnlineTestSupport.h"

namespace result_test {

inline constexpr int kKind = 5;
inline constexpr int kDealId = 2;

class ResultOnlineTest : public online_test::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    ASSERT_TRUE(cardgame_test::writeDealDatabase(DatabaseManager::writablePath(kKind),
                                                 cardgame_test::listedDeals(kKind, 1, 3, 4001)));
    ASSERT_TRUE(DatabaseManager::getInstance()->setup());
    // As the app's launch does: ranking keys are the deals' server ids.
    Constant::RANKING::setServerDealIdLookup(
        [](int kind, int dealId) { return DatabaseManager::getInstance()->getServerDealId(kind, dealId); });
    GameOptions::restart();
    engine::FrameAtlas::instance().addSheet(MyHelpers::kCommonSheet);
    PlayScene::resetStaticState();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = kKind;
    PlayScene::dealId = kDealId;
    PlayScene::dealIndex = kDealId - 1;
    storeRegisteredId();
    GameUser::restart();
  }
  void TearDown() override {
    service.settle();
    engine::Runtime::instance().reset();
    std::filesystem::remove(DatabaseManager::writablePath(kKind));
    DatabaseManager::getInstance()->setup();
    Constant::RANKING::setServerDealIdLookup(nullptr);
    PlayScene::resetStaticState();
    GameOptions::restart();
    engine::FrameAtlas::instance().removeAll();
    engine::TextureStore::instance().removeAll();
    OnlineTest::TearDown();
  }

  static void frames(int n = 1) { engine::Runtime::instance().stepFrames(n, bridge_test::kFrame); }

  /// The board's path for this player and the deal.
  static std::string boardPath() { return "/ranking/en/12345/362/5/leader_board_f_key/"; }

  /// A cleared free deal of kind 5, to be posted.
  static PlayResultScene::Figures clear(double seconds, int score = 120, int moves = 45) {
    PlayResultScene::Figures figures;
    figures.clearTime = seconds;
    figures.score = score;
    figures.moves = moves;
    figures.cleared = true;
    figures.registerRanking = true;
    figures.title = "Pyramid";
    figures.gameType = kKind;
    figures.dealIndex = kDealId - 1;
    figures.dealId = kDealId;
    return figures;
  }
};

}  // namespace result_test
