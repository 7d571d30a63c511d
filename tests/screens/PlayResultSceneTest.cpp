// The result screen on the packaged layout, a real preference file and a real deal database in a
// temporary folder: the figures shown, the counts, totals and streaks it records, the total clear
// count and the review request, the daily stamp with its toasts, the reports to the game service,
// the way back to play, and a picture of the screen in both languages.
#include "Classes/screens/PlayResultScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/ToastMessage.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "ResultSceneSupport.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/PushButton.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/PackagedAssets.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace {

using engine::testsupport::screenshotFolder;
using result_test::show;
using result_test::shown;

// The one game kind these tests play. It selects the database file and fills the %d of the
// preference keys.
constexpr int kKind = 5;

// The screen works through singletons: database manager, preference store, user, options, audio
// and texture caches. SetUp brings them to a known state on temporary files and TearDown empties
// them again, so that no test sees the counts or streaks of another.
class PlayResultSceneTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown. The file
    // roots come first because the database path on the next line is resolved against them.
    ASSERT_TRUE(engine::testsupport::startOnPackagedAssets(folder));
    // The database file has to be in place before setup() looks for it.
    ASSERT_TRUE(cardgame_test::writeDealDatabase(DatabaseManager::writablePath(kKind),
                                                 cardgame_test::listedDeals(kKind, 1, 3, 4001)));
    ASSERT_TRUE(DatabaseManager::getInstance()->setup());
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    GameUser::restart();
    GameOptions::restart()->bgmEnabled = true;
    engine::Audio::reset();
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    // An empty scene is already running when a test shows its result, so the result screen arrives
    // as a replacement, followed by one frame to settle.
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    step();
  }
  void TearDown() override {
    // The toast list holds its nodes itself, so it is emptied before the runtime is reset and the
    // release pool drained.
    MyHelpers::resetPopupsAndToasts();
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    // The manager is set up again after the file is gone, so that it does not go on working with
    // the deleted database.
    std::filesystem::remove(DatabaseManager::writablePath(kKind));
    DatabaseManager::getInstance()->setup();
    // The store is emptied before the user and the options restart, so that neither can pick up
    // values this test has saved.
    store.clear();
    GameUser::restart();
    GameOptions::restart();
    engine::Audio::reset();
    engine::FrameAtlas::instance().removeAll();
    engine::TextureStore::instance().removeAll();
    LocalizedStrings::reset();
    Constant::resetSettings();
    BridgeTest::TearDown();
  }

  // Advances by whole frames of 0.025 s each: step(4) is 0.1 s and step(5) is 0.125 s, which the
  // tests with timed effects count on.
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::instance().step(bridge_test::kFrame);
  }

  /// A cleared free deal of kind 5 with these figures.
  static PlayResultScene::Figures clear(double seconds, int score = 0, int moves = 0) {
    // Fields not set here keep the defaults of Figures. The tests change single fields on the
    // returned copy, for instance the replay flag or the previous best time.
    PlayResultScene::Figures figures;
    figures.clearTime = seconds;
    figures.score = score;
    figures.moves = moves;
    figures.cleared = true;
    figures.title = "Pyramid";
    figures.gameType = kKind;
    return figures;
  }
  static PlayResultScene::Figures lost() {
    // The same kind and title as a clear, with 40 s, 30 points and 12 moves; only the cleared flag
    // tells the two apart.
    PlayResultScene::Figures figures = clear(40.0, 30, 12);
    figures.cleared = false;
    return figures;
  }

  // Works on the database file directly, past the manager, for changes such as emptying a table.
  static bool execSqlOnCopy(const std::string& sql) {
    return cardgame_test::execSql(DatabaseManager::writablePath(kKind), sql);
  }
  // -99 marks a key that was never written, which a default of 0 could not tell from a stored 0.
  // The streak test relies on this in its first row.
  int pref(const std::string& key) const { return store.getInt(key, -99); }
  // Fills the kind into the pattern: "game.win.%d" becomes "game.win.5".
  std::string kindKey(const char* pattern) const { return MyHelpers::formatString(pattern, kKind); }
  // The count runs from the start of the test, so a test that shows several results has to compare
  // against an earlier count.
  size_t calls(const engine::JavaMethod& m) const { return side->callsTo(m).size(); }

  // Members are destroyed in reverse order, so the folder outlives the guard declared after it.
  engine::testsupport::TempFolder folder;
  engine::testsupport::FileRootsGuard roots;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(PlayResultSceneTest, TheLayoutGivesTheScreenEveryMemberWithoutABindingError) {
  // Capturing starts before the scene is created, because binding errors are logged while the
  // layout loads.
  engine::testsupport::LogCapture log;
  PlayResultScene* screen = PlayResultScene::screenOf(PlayResultScene::createScene(true));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->myTimeParent && screen->myScoreParent && screen->myMovesParent &&
              screen->clearedDealCountParent && screen->rankingBack && screen->badgeBack && screen->light &&
              screen->toolbar && screen->backgroundParent && screen->gameTitle && screen->title &&
              screen->newMark1st && screen->nextButton && screen->adParent && screen->stageParent);
  // Child 0 of the panel is a label and children 1 to 3 are sprites. The day stamp test casts
  // these children by index without checking, so a changed order in the layout should fail here
  // first.
  ASSERT_EQ(screen->badgeBack->getChildrenCount(), 4u);
  EXPECT_NE(dynamic_cast<engine::TextLabel*>(screen->badgeBack->getChildren()[0]), nullptr);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NE(dynamic_cast<engine::Sprite*>(screen->badgeBack->getChildren()[i]), nullptr);
  EXPECT_FALSE(log.has(engine::LogPriority::Error, "")) << log.text();
}

TEST_F(PlayResultSceneTest, ALifeBonusIsAddedToThePlayersLivesOnLoad) {
  GameUser* user = GameUser::getInstance();
  user->life = 2;
  PlayResultScene* screen = PlayResultScene::screenOf(PlayResultScene::createScene(true));
  ASSERT_NE(screen, nullptr);
  // The members are filled by hand and onLoad() is called directly, with both set before the call.
  // The bonus is added to the lives held, 2 + 3 = 5, and the sum is saved as well as kept in
  // memory.
  screen->mGameType = kKind;
  screen->mLifeBonus = 3;
  screen->onLoad();
  EXPECT_EQ(user->life, 5);
  EXPECT_EQ(pref("life"), 5);
}

TEST_F(PlayResultSceneTest, AClearShowsTimeScoreMovesAndTheKindsClearedDeals) {
  struct Case {
    float seconds;  // the figure as the hand-over makes it: two decimals at float precision
    const char* time;
  };
  // 59.999 has to carry into the minutes when rounded: 01:00.00, not 00:60.00. The last case is
  // the opposite check, staying at 59:59.99 without tipping over into an hour.
  const Case cases[] = {
      {83.45f, "01:23.45"},  // 83.4499969... rounds to the hundredth it stands for
      {9.5f, "00:09.50"},
      {59.999f, "01:00.00"},
      {3599.99f, "59:59.99"},
  };
  // Marks one deal of the kind as cleared, which gives the 1 in "1/1000". Showing results does not
  // raise it, so the text is the same in each case.
  DatabaseManager::getInstance()->updatePlayedAndClearedFromId(kKind, 1, true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Widening to double keeps the float's value, so the screen receives 83.4499969 and not 83.45.
    PlayResultScene* screen = show(clear(static_cast<double>(c.seconds), 1250, 37));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(screen->mTimeSprites, "text2_l_"), c.time);
    EXPECT_EQ(shown(screen->mScoreSprites, "text2_l_"), "1250");
    EXPECT_EQ(shown(screen->mMovesSprites, "text2_l_"), "37");
    EXPECT_EQ(shown(screen->mClearedDealSprites, "textp_s_"), "1/1000");
    // The time has one sprite per character, eight in all. The cleared-deal row has nine sprites
    // for the six characters of "1/1000", so its size is not the length of its text.
    EXPECT_EQ(screen->mTimeSprites.size(), 8u);
    EXPECT_EQ(screen->mClearedDealSprites.size(), 9u);
    for (const auto* row : {&screen->mTimeSprites, &screen->mScoreSprites, &screen->mMovesSprites}) {
      EXPECT_EQ(row->front()->getColor(), engine::Color3B(247, 0, 128));
    }
    EXPECT_EQ(screen->mClearedDealSprites.front()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(screen->gameTitle->getText(), "Pyramid");
    EXPECT_EQ(PlayResultScene::getCurrentScene(), screen);
  }
}

TEST_F(PlayResultSceneTest, AClearAddsToTheKindsCountTotalsAndTheAppsTotalClearCount) {
  // Starting values make adding distinguishable from overwriting: 100 + 83.45 is stored as 183,
  // 500 + 260 as 760, and 41 becomes 42. The kind's clear count has no entry yet and starts at 1.
  store.setInt(kindKey("game.clearTotalTime.%d"), 100);
  store.setInt(kindKey("game.clearTotalPoint.%d"), 500);
  store.setInt("app.allClearCount", 41);
  show(clear(static_cast<double>(83.45f), 260, 30));
  EXPECT_EQ(pref(kindKey("game.clearCount.%d")), 1);
  EXPECT_EQ(pref(kindKey("game.clearTotalTime.%d")), 183) << "the sum is truncated, not the time";
  EXPECT_EQ(pref(kindKey("game.clearTotalPoint.%d")), 760);
  EXPECT_EQ(pref("app.allClearCount"), 42);

  // A game without moves left records none of it, and still shows its figures.
  PlayResultScene* screen = show(lost());
  EXPECT_EQ(pref(kindKey("game.clearCount.%d")), 1);
  EXPECT_EQ(pref("app.allClearCount"), 42);
  EXPECT_EQ(shown(screen->mTimeSprites, "text2_l_"), "00:40.00");
  EXPECT_EQ(shown(screen->mMovesSprites, "text2_l_"), "12");
  // The call itself adds a stamp and returns the day's new count: one from the clear plus this one
  // is 2. Had the lost game been stamped too, it would be 3.
  EXPECT_EQ(DatabaseManager::getInstance()->addClearedWithDate(DatabaseManager::createClearedDateNow()), 2)
      << "only the clear was stamped today";
}

TEST_F(PlayResultSceneTest, WinAndLossStreaksFollowEachResult) {
  // Lose goes through reportLose() without a screen and sets the win streak to 0. NoMoves shows a
  // result that is not cleared: it only turns off the win flag and leaves both streak counts
  // alone.
  enum class Step { Clear, Lose, NoMoves };
  struct Row {
    Step step;
    int serialwin, serialwinmax, seriallose;
    bool win;
  };
  // The rows form one sequence, each building on what the rows before it stored. A clear adds to
  // the win streak and zeroes the loss count only when the previous game was a win; otherwise a
  // streak of 0 becomes 1 and a streak of 2 stays 2. The first row finds no win before it, so the
  // loss count is still unwritten, -99.
  const Row rows[] = {
      {Step::Clear, 1, 1, -99, true},  // the first clear ever of the kind
      {Step::Clear, 2, 2, 0, true},
      {Step::Clear, 3, 3, 0, true},
      {Step::Lose, 0, 3, 0, false},  // after a win: the loss count stays
      {Step::Lose, 0, 3, 1, false},  // a loss after a loss counts
      {Step::Clear, 1, 3, 1, true},  // a win after losses starts a streak, the loss count waits
      {Step::Clear, 2, 3, 0, true},  // ... and a second win clears it
      {Step::NoMoves, 2, 3, 0, false},
      {Step::Clear, 2, 3, 0, true},  // after no moves left the old streak stays as it was
      {Step::Clear, 3, 3, 0, true},
      {Step::Clear, 4, 4, 0, true},  // a new longest streak
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(++n);
    switch (row.step) {
      case Step::Clear:
        show(clear(20.0));
        break;
      case Step::Lose:
        PlayResultScene::reportLose(kKind);
        break;
      case Step::NoMoves:
        show(lost());
        break;
    }
    EXPECT_EQ(pref(kindKey("game.serialwin.%d")), row.serialwin);
    EXPECT_EQ(pref(kindKey("game.serialwinmax.%d")), row.serialwinmax);
    EXPECT_EQ(pref(kindKey("game.seriallose.%d")), row.seriallose);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check instead of passing by chance.
    EXPECT_EQ(store.getBool(kindKey("game.win.%d"), !row.win), row.win);
  }
}

TEST_F(PlayResultSceneTest, AReplayShowsItsFiguresButKeepsTheStreak) {
  // Two clears bring the streak to 2. If the replay had turned off the win flag, the third clear
  // would leave the streak at 2, as a game without moves does in the test above; reaching 3 shows
  // that the flag was kept.
  show(clear(20.0));
  show(clear(21.0));
  PlayResultScene::Figures replay = clear(30.0, 90, 25);
  replay.cleared = false;  // a replay never counts as cleared
  replay.replay = true;
  PlayResultScene* screen = show(replay);
  EXPECT_EQ(shown(screen->mMovesSprites, "text2_l_"), "25");
  EXPECT_TRUE(store.getBool(kindKey("game.win.%d"), false)) << "watching a replay is no lost game";
  show(clear(22.0));
  EXPECT_EQ(pref(kindKey("game.serialwin.%d")), 3);
}

TEST_F(PlayResultSceneTest, TheReviewIsAskedAtThe6th26thAnd76thClearUntilAnsweredYes) {
  struct Case {
    int clearsBefore;
    bool answer;  // for a request that comes
    bool asked;
    bool shownAfter;
  };
  // The cases share the stored "review.shown" flag and must run in this order: the yes at the 26th
  // clear is what silences the 76th. The count is set anew each time and the shown clear adds one
  // to it.
  const Case cases[] = {
      {4, true, false, false},  // the 5th
      {5, false, true, false},  // the 6th: "no" keeps asking at the next count
      {6, true, false, false},  // the 7th
      {25, true, true, true},   // the 26th: "yes" ends it
      {75, true, false, true},  // the 76th is not asked any more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clearsBefore + 1);
    store.setInt("app.allClearCount", c.clearsBefore);
    // Earlier cases have already made requests, so only the difference counts.
    const size_t before = calls(JavaMethods::showReviewAlert);
    show(clear(30.0));
    EXPECT_EQ(calls(JavaMethods::showReviewAlert) - before, c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(side->callsTo(JavaMethods::showReviewAlert).back().args,
                std::vector<engine::JavaValue>{Constant::APPSTORE_URL});
      // The answer arrives after the screen is up, as it would from the player, and only a yes
      // sets the flag.
      MyOSService::answerAlert(c.answer);
    }
    EXPECT_EQ(store.getBool("review.shown", false), c.shownAfter);
  }
  // Taking back the yes shows that the flag, and not the count, kept the 76th quiet. The total of
  // 3 is made up of the 6th, the 26th and this one.
  store.setBool("review.shown", false);
  store.setInt("app.allClearCount", 75);
  show(clear(30.0));
  EXPECT_EQ(calls(JavaMethods::showReviewAlert), 3u) << "the 76th asks while no yes was given";
}

TEST_F(PlayResultSceneTest, TheDayStampCountsTodaysClearsWithToastsAt1_5And10) {
  struct Case {
    int clearsToday;  // including this one
    engine::Language language;
    const char* toast;  // detail text, empty when none
    const char* reached;
    const char* next;     // empty when hidden
    const char* toGo;     // empty when hidden
    const char* picture;  // empty when unchanged
  };
  using L = engine::Language;
  // The number to go is the distance to the next badge: 5 - 1 = 4, 5 - 3 = 2, 10 - 5 = 5. At 10
  // there is no next badge, and the case runs in both languages because the picture differs by
  // language. At 11 the picture changes once more and no toast comes.
  const Case cases[] = {
      {1, L::English, "「シルバー」ゲット！", "badge_silver", "badge_gold", "4", ""},
      {3, L::English, "", "badge_silver", "badge_gold", "2", ""},
      {5, L::English, "「ゴールド」ゲット！", "badge_gold", "badge_diamond", "5", ""},
      {10, L::Japanese, "「ダイヤモンド」ゲット！", "badge_diamond", "", "",
       "result_text_dailystamp_getdiamond_ja"},
      {10, L::English, "「ダイヤモンド」ゲット！", "badge_diamond", "", "",
       "result_text_dailystamp_getdiamond_en"},
      {11, L::English, "", "badge_diamond", "", "", "result_text_dailystamp_gotdiamond_en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clearsToday);
    engine::Device::setLanguage(c.language);
    LocalizedStrings::reset();
    // The cases share one database and one day, so the stamps of the previous case have to go
    // before counting starts again.
    ASSERT_TRUE(execSqlOnCopy("DELETE FROM cleared_counts"));
    // Stamps one clear fewer than wanted, because showing the result adds the last: nine here for
    // the case of 10.
    for (int i = 1; i < c.clearsToday; ++i) {
      DatabaseManager::getInstance()->addClearedWithDate(DatabaseManager::createClearedDateNow());
    }
    // Toasts left from the previous case would otherwise be found at the front of the list below.
    MyHelpers::resetPopupsAndToasts();
    PlayResultScene* screen = show(clear(30.0));
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Node*>& panel = screen->badgeBack->getChildren();
    // The indexes and types are those the layout test at the top verifies.
    auto* toGo = static_cast<engine::TextLabel*>(panel[0]);
    auto* reached = static_cast<engine::Sprite*>(panel[1]);
    auto* next = static_cast<engine::Sprite*>(panel[2]);
    auto* picture = static_cast<engine::Sprite*>(panel[3]);
    EXPECT_EQ(reached->getSpriteFrameName(), c.reached);
    EXPECT_EQ(next->isVisible(), *c.next != '\0');
    if (*c.next != '\0') {
      EXPECT_EQ(next->getSpriteFrameName(), c.next);
    }
    EXPECT_EQ(toGo->isVisible(), *c.toGo != '\0');
    if (*c.toGo != '\0') {
      EXPECT_EQ(toGo->getText(), c.toGo);
    }
    if (*c.picture != '\0') {
      EXPECT_EQ(picture->getSpriteFrameName(), c.picture);
    }
    // A front entry that is not a ToastMessage gives null from the cast and counts as no toast,
    // just like an empty list.
    const ToastMessage* toast =
        MyHelpers::sToasts.empty() ? nullptr
                                   : dynamic_cast<const ToastMessage*>(MyHelpers::sToasts.front().node.get());
    EXPECT_EQ(toast != nullptr, *c.toast != '\0');
    // EXPECT does not stop the test, so the pointer is tested again before it is used.
    if (toast != nullptr && *c.toast != '\0') {
      EXPECT_EQ(toast->titleLabel->getText(), LocalizedString("デイリースタンプ取得"));
      // The Japanese text is the lookup key, and the comparison runs through the same lookup, so
      // it holds for both languages.
      EXPECT_EQ(toast->detailLabel->getText(), LocalizedString(c.toast));
    }
    step(5);  // 0.125 s: the light comes 0.1 s after a toast
    EXPECT_EQ(screen->light->isVisible(), *c.toast != '\0');
  }
}

TEST_F(PlayResultSceneTest, AClearIsReportedToTheGameService) {
  // The clear raises the total to 111, the figure that is posted first.
  store.setInt("app.allClearCount", 110);
  show(clear(static_cast<double>(83.45f)));
  const auto posts = side->callsTo(JavaMethods::postToGoogleLeaderBoard);
  // Has to be an ASSERT, since the lines below index both posts.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].args,
            (std::vector<engine::JavaValue>{Constant::OS_LEADERBOARD_ID_TOTALCLEAR, int32_t{111}}));
  // The time is posted in thousandths and cut off, not rounded: 83.4499969 s gives 83449, although
  // the screen shows the same time as 01:23.45.
  EXPECT_EQ(posts[1].args,
            (std::vector<engine::JavaValue>{Constant::getOSLeaderboardId(kKind), int32_t{83449}}));
  EXPECT_GE(calls(JavaMethods::unlockAchievementItem), 2u) << "the 1 and 111 clear achievements";
  const size_t afterClear = posts.size();
  show(lost());
  EXPECT_EQ(calls(JavaMethods::postToGoogleLeaderBoard), afterClear) << "a lost game reports nothing";
}

TEST_F(PlayResultSceneTest, TheNewRecordMarkShowsWhenTheClearBecameTheDealsBest) {
  struct Case {
    float previousBest;
    double seconds;
    bool mark;
  };
  // 0.001 stands for no earlier time, which is why 8.5 s earns the mark although it is the larger
  // number and below 10 s. The 10 s limit matters only against a real earlier best: 7.0 beats
  // 8.501 and still gets no mark.
  const Case cases[] = {
      {0.001f, 8.5, true},     // the deal had no best time
      {12.341f, 12.0, true},   // faster, and above 10 s
      {12.341f, 12.5, false},  // slower
      {8.501f, 7.0, false},    // faster, but not above 10 s: not stored as the best
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    PlayResultScene::Figures figures = clear(c.seconds);
    // The earlier best is handed over with the figures, so no best time has to be prepared in the
    // database.
    figures.prevBestTime = c.previousBest;
    EXPECT_EQ(show(figures)->newMark1st->isVisible(), c.mark);
  }
}

TEST_F(PlayResultSceneTest, ShownItNamesItselfAndPlaysTheTopMusicAndTheHomeButtonLeadsBackToPlay) {
  engine::testsupport::LogCapture shownLog;
  PlayResultScene* screen = show(clear(30.0));
  ASSERT_NE(screen, nullptr);
  step(4);  // 0.1 s on: the particle effect at the title
  EXPECT_FALSE(shownLog.has(engine::LogPriority::Error, "")) << shownLog.text();
  const auto& children = screen->getChildren();
  EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](engine::Node* child) {
    return dynamic_cast<engine::ParticleEmitter*>(child) != nullptr;
  }));
  EXPECT_EQ(side->callsTo(JavaMethods::sendScreenName).back().args,
            std::vector<engine::JavaValue>{std::string("Result")});
  EXPECT_NE(engine::Audio::music().path.find("bgm_common"), std::string::npos);
  EXPECT_EQ(PlayResultScene::getCurrentScene(), screen);

  // Finds the handler under the name the layout uses and calls it directly with a null sender, so
  // no touch has to be simulated.
  screen->resolveControl(screen, "onClickPlay")(nullptr, engine::ButtonEvent::TouchUpInside);
  EXPECT_NE(dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup()), nullptr) << "the play menu";
  // The home button is used while the play menu is still open.
  screen->resolveControl(screen, "onClickHome")(nullptr, engine::ButtonEvent::TouchUpInside);
  // The scene change takes effect with the next frame, so the running scene is read only after
  // this step.
  step();
  engine::Scene* running = engine::Runtime::instance().runningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(running->getChildren().back()), nullptr);
  // The old screen has been destroyed along with its scene, so the pointer held in this test must
  // not be used from here on.
  EXPECT_EQ(PlayResultScene::getCurrentScene(), nullptr) << "gone with its scene";
}

TEST_F(PlayResultSceneTest, TheBackKeyOfAFreeDealResultGoesToTheTopScreen) {
  show(clear(30.0));
  // No popup is open at this point, so the key reaches the result screen itself.
  MyHelpers::deliverBackKey();
  step();
  engine::Scene* running = engine::Runtime::instance().runningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_NE(dynamic_cast<AppliTopScene*>(running->getChildren().back()), nullptr);
}

TEST_F(PlayResultSceneTest, APictureOfTheScreenInBothLanguages) {
  // The font measurer is global: it is put in for the drawing and removed in the last line, so
  // that other tests measure text as before.
  ASSERT_TRUE(engine::installFontMeasurer());
  using L = engine::Language;
  for (auto [language, name] :
       {std::pair{L::English, "PlayResult-en.png"}, std::pair{L::Japanese, "PlayResult-ja.png"}}) {
    SCOPED_TRACE(name);
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
    PlayResultScene* screen = show(clear(static_cast<double>(83.45f), 1250, 37));
    ASSERT_NE(screen, nullptr);
    step(20);  // the toast has slid in
    // Drawn at 640 by 1136, the view size chosen in SetUp. Success means that the picture could be
    // rendered and written; its content is not compared with anything.
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2.0f));
    ASSERT_NE(image, nullptr);
    const std::filesystem::path shots = screenshotFolder();
    EXPECT_TRUE(image->savePng((shots / name).string(), false));
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace
