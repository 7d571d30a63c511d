// The settings popup over a live Pyramid play screen: the stock side moves the stock of the game in
// play and is the one switch the game is told about; music turned on plays the play screen's track;
// choosing a card back and a card front that are not on the device yet downloads them from
// the local service, and the table is redrawn with them; pictures of that table in both languages.
#include "Classes/menus/SettingScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/Games.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/InputRouter.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/net/HttpService.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/TextLabel.h"
#include "fixtures/LocalService.h"
#include "support/PlayTable.h"
#include "support/Screenshots.h"

namespace cardtest {
namespace {

/// Stands in for the play screen's controller while the popup is open and keeps the option-change
/// codes the screen hands on.
class RecordingLogic : public GameLogicBase {
 public:
  explicit RecordingLogic(PlayScene* screen) : GameLogicBase(screen, 0, 0) {}
  void setup() override {}
  void changedOptions(int code) override { codes.push_back(code); }
  std::string getHighScoreKey() override { return ""; }
  void startRepeatTimer() override {}
  void stopRepeatTimer() override {}
  engine::Sprite* getTelopSprite() override { return nullptr; }
  std::vector<int> codes;
};

class SettingScenePlayTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    ASSERT_TRUE(service.started());
    table.close();
    engine::InputRouter::instance().reset();
    engine::Files::instance().setResolutionOrder({"resources"});
    // The packaged card art, in place of the fixture's plain frames, so the pictures show real cards.
    engine::FrameAtlas::instance().removeAll();
    engine::FrameAtlas::instance().addSheet("02_Common.plist");
    engine::HttpService::instance().reset();
    MyOSService::setUrlPlayStart(false);
    myosservice::state().oldDevice = false;
    GameOptions::restart();
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = Games::GAME_TYPE_PYRAMID;
    PlayScene::gameId3 = -1;
    engine::View* view = engine::View::create("settings-play", engine::Size(320, 568));
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
  }
  void TearDown() override {
    settle();
    engine::HttpService::instance().reset();
    MyHelpers::resetPopupsAndToasts();
    engine::InputRouter::instance().reset();
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    GameOptions::restart();
    GameUser::restart();
    ContentsManager::getInstance()->checkFileContents();
    CardGameTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      engine::Runtime::instance().step(0.025f);
    }
    engine::Runtime::instance().step(0.025f);
  }
  /// The settings popup opened from the play screen, as its settings button opens it, once it is up.
  SettingScene* openSettings(PlayScene* screen) {
    screen->settingPopup(nullptr);
    run(0.3);
    return SettingScene::getInstance();
  }
  PlayScene* playing() {
    engine::Scene* built = PlayScene::createScene();
    EXPECT_NE(built, nullptr);
    if (built == nullptr) return nullptr;
    return play_test::stagePlayScene(built);
  }
  /// Taps a thumbnail of a row, answers yes to the download question, waits for the download and
  /// for its icon to go, then taps it again to choose it.
  void chooseDownloaded(SettingScene* popup, engine::Node* row, int n) {
    engine::Node* thumbnail = row->getChildByTag(n);
    ASSERT_NE(thumbnail, nullptr) << "design " << n << " is offered";
    run(0.6);
    if (row == popup->cardBackContainer) {
      popup->onClickCardBack(thumbnail, engine::ButtonEvent::TouchUpInside);
    } else {
      popup->onClickCard(thumbnail, engine::ButtonEvent::TouchUpInside);
    }
    MyOSService::answerAlert(true);
    settle();
    run(2.2);
    if (row == popup->cardBackContainer) {
      popup->onClickCardBack(thumbnail, engine::ButtonEvent::TouchUpInside);
    } else {
      popup->onClickCard(thumbnail, engine::ButtonEvent::TouchUpInside);
    }
  }

  fixtures::ScopedLocalService service;
};

// The stock side is the one switch the game in play is told about: its stock moves at once, and
// four presses bring it back.
TEST_F(SettingScenePlayTest, TheStockSideMovesTheStockOfTheGameInPlay) {
  SolitaireOptions::getInstance()->stockLocate = 3;
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  CardGame* game = screen->mGameLogic->mCardGame;
  auto stockX = [game] {
    for (TCard* card : game->allCards)
      if (card->getListType() == CardGame::LISTTYPE_LEFTOVER) return card->getPositionX();
    return -1.0f;
  };
  const float before = stockX();
  ASSERT_GE(before, 0) << "the deal has a stock";
  SettingScene* popup = openSettings(screen);
  ASSERT_NE(popup, nullptr);
  popup->stockLocateButton->activate();
  run(0.5);
  EXPECT_EQ(SolitaireOptions::getInstance()->stockLocate, 0);
  EXPECT_NE(stockX(), before) << "the stock went to the other side";
  for (int i = 0; i < 3; ++i) popup->stockLocateButton->activate();
  run(0.5);
  EXPECT_EQ(SolitaireOptions::getInstance()->stockLocate, 3);
  EXPECT_FLOAT_EQ(stockX(), before);
}

// Only the stock side is handed on to the game in play, once per press; the other switches are read
// by the game when it uses them.
TEST_F(SettingScenePlayTest, OnlyTheStockSideIsHandedOnToTheGameInPlay) {
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  SettingScene* popup = openSettings(screen);
  ASSERT_NE(popup, nullptr);
  GameLogicBase* live = screen->mGameLogic;
  engine::Ref<RecordingLogic> recorder(new RecordingLogic(screen));
  recorder->release();
  screen->mGameLogic = recorder.get();
  struct Row {
    const char* name;
    engine::MenuEntry* button;
    std::vector<int> codes;
  };
  const Row rows[] = {
      {"sound effects", popup->soundButton, {}},
      {"music", popup->bgmButton, {}},
      {"reminder notifications", popup->notificationButton, {}},
      {"online ranking", popup->rankingButton, {}},
      {"automatic moves", popup->autoMoveButton, {}},
      {"refused-move animation", popup->ngAnimeButton, {}},
      {"drop-target highlight", popup->highlightButton, {}},
      {"stock side", popup->stockLocateButton, {SettingScene::CHANGED_OPTION_GAME}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.button, nullptr);
    for (int press = 0; press < 4; ++press) {
      recorder->codes.clear();
      row.button->activate();
      EXPECT_EQ(recorder->codes, row.codes) << "press " << press + 1;
    }
  }
  screen->mGameLogic = live;
}

TEST_F(SettingScenePlayTest, MusicTurnedOnOverThePlayScreenPlaysThePlayTrack) {
  GameOptions::getInstance()->bgmEnabled = false;
  PlayScene* screen = playing();
  ASSERT_NE(screen, nullptr);
  SettingScene* popup = openSettings(screen);
  ASSERT_NE(popup, nullptr);
  engine::Audio::reset();
  popup->bgmButton->activate();
  EXPECT_TRUE(GameOptions::getInstance()->bgmEnabled);
  const engine::MusicState music = engine::Audio::music();
  EXPECT_TRUE(music.playing);
  EXPECT_EQ(music.path, Sound::soundPath("bgm_02"));
  engine::Audio::reset();
}

TEST_F(SettingScenePlayTest, ADownloadedCardBackAndFrontAreDrawnOnTheTable) {
  ASSERT_TRUE(engine::installFontMeasurer());
  GameUser* user = GameUser::getInstance();
  user->downloadCards = {{1, service.url("/design/small/card3")}};
  user->downloadCardBacks = {{1, service.url("/design/small/card_back_4.png")}};
  user->unlockAllContents();
  user->thumbnailUrl = service.url("/design/small/thumbnail");
  user->downloadThumbnail("");
  settle();
  using L = engine::Language;
  for (auto [language, name] : {std::pair{L::English, "PlayDownloadedDesign-en.png"},
                                std::pair{L::Japanese, "PlayDownloadedDesign-ja.png"}}) {
    SCOPED_TRACE(name);
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
    GameOptions::getInstance()->cardBackNo = 0;
    GameOptions::getInstance()->cardNo = 0;
    PlayScene* screen = playing();
    ASSERT_NE(screen, nullptr);
    SettingScene* popup = openSettings(screen);
    ASSERT_NE(popup, nullptr);
    popup->changeTab(1);
    chooseDownloaded(popup, popup->cardBackContainer, 4);
    chooseDownloaded(popup, popup->cardContainer, 2);
    EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 4);
    EXPECT_EQ(GameOptions::getInstance()->cardNo, 2);
    popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    run(0.5);
    CardGame* game = screen->mGameLogic->mCardGame;
    int downloadedBacks = 0;
    for (TCard* card : game->allCards) {
      if (card->isClose()) downloadedBacks += card->getImagePath() == GameOptions::cardBackFilePath(4);
    }
    EXPECT_GT(downloadedBacks, 0) << "the face-down cards show the downloaded back";
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2.0f));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->savePng((engine::testsupport::screenshotFolder() / name).string(), false));
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace
}  // namespace cardtest
