// The controller's start on a live play table: which starts count a play ("game.playCount.%d") and
// play the start sound, when the card game's startGame follows, the option changes and the replay
// speed, the high-score key and the board hidden in pause mode.
#include "Classes/controller/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/audio/Audio.h"

namespace {

using cardtest::TestTableGame;

// Counts how often the controller has the card game apply its options.
class OptionsGame : public TestTableGame {
 public:
  using TestTableGame::TestTableGame;
  // Counts the call and then passes it on, so the options still take effect as in the plain test
  // game.
  void applyOptions() override {
    ++applyOptionsCalls;
    TestTableGame::applyOptions();
  }
  int applyOptionsCalls = 0;
};

class ControllerStartTest : public cardtest::CardGameTest {
 protected:
  // The count is kept per kind, under game.playCount.5 for Pyramid, and reads as 0 before the
  // first counted start.
  static int playCount(int kind) {
    return MyUserDefault::getInstance()->getIntegerForKey(
        MyHelpers::formatString("game.playCount.%d", kind).c_str(), 0);
  }
  static bool startSoundPlayed() {
    const auto effects = engine::Audio::effects();
    return std::any_of(effects.begin(), effects.end(), [](const engine::EffectState& e) {
      return e.path.find(Constant::SE::PLAY_START) != std::string::npos;
    });
  }
  /// A controller for a Pyramid on a fresh live screen, set up (dealt) but not started.
  OptionsGame* prepared() {
    openScreen();
    auto* game = new OptionsGame(Games::GAME_TYPE_PYRAMID);
    table.makeController(Games::GAME_TYPE_PYRAMID, -1, -1, game);
    logic->setup();
    // Clears whatever the set-up played, so that a start sound found later can only come from the
    // start itself.
    engine::Audio::stopAllEffects();
    return game;
  }
};

// A play counts only when the game is no replay, no guidance is running and no saved game is
// restored. The sound is less strict: only a restored game starts silently.
TEST_F(ControllerStartTest, WhichStartsCountAPlayAndSoundTheStart) {
  struct Row {
    const char* name;
    bool replay;
    int firstFlow;
    bool restored;
    bool counts;
    bool sound;
  };
  const Row rows[] = {
      {"a new deal", false, 0, false, true, true},
      {"a replay", true, 0, false, false, true},
      {"a new deal in the first-run guidance", false, 3, false, false, true},
      {"a restored game", false, 0, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestTableGame* game = prepared();
    game->autoPlayMode = row.replay;
    PlayScene::firstFlow = row.firstFlow;
    if (row.restored) {
      engine::VarMap saved;
      game->saveGame(saved);
      // A saved game that is not empty is what marks the start as a restore. If the game writes
      // nothing, one entry keeps the map from being empty.
      table.scene->mSavedGame = saved.empty() ? engine::VarMap{{"cardMoveCount", 0}} : saved;
    }
    // Counts carry over from row to row, so each row compares with the value just before its own
    // start.
    const int before = playCount(Games::GAME_TYPE_PYRAMID);
    logic->start();
    EXPECT_TRUE(logic->mPlaying);
    EXPECT_EQ(playCount(Games::GAME_TYPE_PYRAMID), before + (row.counts ? 1 : 0));
    EXPECT_EQ(startSoundPlayed(), row.sound);
    // firstFlow is static and would otherwise carry the guidance into the next row or test.
    PlayScene::firstFlow = 0;
    table.scene->mSavedGame.clear();
    game->autoPlayMode = false;
  }
}

// From play, the game is still pending at 0.5 + 0.95 = 1.45 s and has begun by 1.55 s. From the
// top screen it is pending at 0.5 + 1.45 = 1.95 s and has begun by 2.05 s, half a second later.
TEST_F(ControllerStartTest, TheCardGameStartsAfterTheStartSoundAndHalfASecondMoreFromTheTopScreen) {
  for (const bool delayed : {false, true}) {
    SCOPED_TRACE(delayed ? "from the top screen" : "from play");
    TestTableGame* game = prepared();
    table.scene->mDelayedStart = delayed;
    logic->start();
    // The flag serves one start: start() takes it down at once, before the delay has passed.
    EXPECT_FALSE(table.scene->mDelayedStart);
    EXPECT_EQ(startSoundPlayed(), !delayed);
    run(0.5);
    if (delayed) {
      EXPECT_TRUE(startSoundPlayed()) << "half a second later";
    }
    run(delayed ? 1.45 : 0.95);
    EXPECT_TRUE(logic->mBeginPending) << "not yet";
    // A marker value: startGame sets the count back to 0, so a 5 left here would mean it never
    // ran.
    game->cardMoveCount = 5;
    run(0.1);
    EXPECT_FALSE(logic->mBeginPending);
    EXPECT_EQ(game->cardMoveCount, 0) << "the card game's startGame ran";
  }
}

TEST_F(ControllerStartTest, OptionChangesAndTheReplaySpeed) {
  OptionsGame* game = prepared();
  // Set-up may already have applied the options, so counting begins here.
  game->applyOptionsCalls = 0;
  logic->changedOptions(Solitaire::GameLogic::CHANGED_OPTION_GAME);
  EXPECT_EQ(game->applyOptionsCalls, 0) << "nothing while no game is in play";
  logic->start();
  logic->changedOptions(Solitaire::GameLogic::CHANGED_OPTION_GAME);
  EXPECT_EQ(game->applyOptionsCalls, 1);
  EXPECT_FALSE(game->applyingOptions) << "the flag is down again";

  logic->changeDemoSpeed(1);
  EXPECT_EQ(game->replayStep, CardGame::kFastReplayStep);
  // Tried while the step is fast, so that a fall back to the normal step would be noticed.
  logic->changeDemoSpeed(2);
  EXPECT_EQ(game->replayStep, CardGame::kFastReplayStep) << "an unknown speed keeps the step";
  logic->changeDemoSpeed(0);
  EXPECT_EQ(game->replayStep, CardGame::kNormalReplayStep);
}

TEST_F(ControllerStartTest, HighScoreKeyAndPauseMode) {
  prepared();
  EXPECT_EQ(logic->getHighScoreKey(), "Solitaire_5");
  // This controller has no screen and is never set up, as the key needs only the kind and the
  // stage. It is not handed to the table, so the test releases it itself.
  auto* stage = new Solitaire::GameLogic(nullptr, Games::GAME_TYPE_KLONDIKE1, 0, -1);
  EXPECT_EQ(stage->getHighScoreKey(), "solitaire_stage_0");
  stage->release();

  // The bars as the layout binds them: members of the screen, outside its own layer's tree.
  engine::Node* infobar = engine::Node::create();
  engine::Node* toolbar = engine::Node::create();
  table.scene->getParent()->addChild(infobar);
  table.scene->getParent()->addChild(toolbar);
  table.scene->infobar = infobar;
  table.scene->toolbar = toolbar;
  // Since the bars are outside the board's tree, hiding the board would not hide them; each of the
  // three needs its own switch, both ways.
  logic->toScreenPauseMode(true);
  EXPECT_FALSE(table.area->isVisible());
  EXPECT_FALSE(infobar->isVisible());
  EXPECT_FALSE(toolbar->isVisible());
  logic->toScreenPauseMode(false);
  EXPECT_TRUE(table.area->isVisible());
  EXPECT_TRUE(infobar->isVisible());
  EXPECT_TRUE(toolbar->isVisible());
  // The bars were lent to the screen for this test, so its members are emptied before the fixture
  // tears the screen down.
  table.scene->infobar = table.scene->toolbar = nullptr;
}

}  // namespace
