// The deal's figures from the game-data service on the three places that show them (the deal
// information popup, the toast of a new deal, the deal chooser's panel), the replay of a fetched
// solution on the play screen, and every failed or damaged reply, against the local service on
// loopback with scripted replies, the packaged deal database and the manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/DemoPlayData.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/ToastMessage.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/ToastDealInfo.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "PackagedDeals.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/device/Device.h"
#include "engine/json/JsonTree.h"
#include "engine/net/HttpService.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/scene/TextLabel.h"
#include "fixtures/LocalService.h"
#include "service/Routes.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

namespace {

// Runs the popup, the toast, the chooser and the replay against a local HTTP service whose answers
// come from one shared Script. A test fills the script, opens a screen, and calls settle() to step
// frames until the replies are delivered, then reads the labels. Requests that carry a deal id can
// be held back, which lets a test close a screen or change the selection before the answer
// arrives. The fixture points the settings at the service's address and installs the lookup of
// server deal ids, which both the screens and the scripting helpers depend on. Deals are given by
// index here, so index 41 shows as "#0042".
constexpr int kKind = Games::GAME_TYPE_PYRAMID;

/// The replies the service gives while a test runs: per path a status and a body, the statistics
/// per server deal id, and one deal id whose statistics wait until the test lets them go.
struct Script {
  // reply() holds this while it chooses an answer, but waiting on the condition variable gives it
  // up, so other requests are answered while one is held.
  std::mutex lock;
  std::condition_variable released;
  std::map<std::string, std::pair<int, std::string>> byPath;
  std::map<std::string, std::string> statisticsById;
  // Compared with the id a request carries; empty holds nothing back.
  std::string heldId;
  // Once set it stays set until reset(), so later requests for the held id pass without waiting.
  bool open = false;
  // Handed to each response as it is; without a value the reply is not cut.
  std::optional<size_t> sendOnly;

  // Also closes the gate again, so a request still waiting from before would go on waiting;
  // TearDown releases and settles before the next test's reset.
  void reset() {
    std::lock_guard<std::mutex> guard(lock);
    byPath.clear();
    statisticsById.clear();
    heldId.clear();
    open = false;
    sendOnly.reset();
  }
  void release() {
    std::lock_guard<std::mutex> guard(lock);
    // Set under the lock, so a waiter cannot check the flag, miss the notification and then sleep
    // through it.
    open = true;
    released.notify_all();
  }
};
// A function-local static, because the route handler is a plain function with no way to reach the
// fixture.
Script& script() {
  static Script s;
  return s;
}

void reply(const service::Request& request, service::Response& response) {
  Script& s = script();
  std::unique_lock<std::mutex> guard(s.lock);
  // A request names its deal either in "game_data" or in "id". Either can be held back, but only
  // "game_data" is looked up in the statistics.
  const std::string id = request.formValue("game_data");
  const std::string held = id.empty() ? request.formValue("id") : id;
  if (!held.empty() && held == s.heldId) {
    // Bounded, so a test that forgets the release still ends.
    s.released.wait_for(guard, std::chrono::seconds(5), [&s] { return s.open; });
  }
  // Looked up after the wait, so a held request gets what the script says at its release, not what
  // it said when the request came in.
  auto byId = s.statisticsById.find(id);
  auto byPath = s.byPath.find(request.path);
  // Statistics for the deal win over a body scripted for the path, and they leave the response's
  // status untouched.
  if (!id.empty() && byId != s.statisticsById.end()) {
    response.body = byId->second;
  } else if (byPath != s.byPath.end()) {
    response.status = byPath->second.first;
    response.body = byPath->second.second;
  } else {
    // A path a test did not script gets an error answer, which the screens have to live with.
    response.status = 404;
    response.body = "{}";
  }
  response.sendOnly = s.sendOnly;
}

// The same board in both languages; which path is asked for depends on the device's language, and
// the screenshot tests run in each.
const char* kRankingPaths[] = {"/ranking/en//362/5/leader_board_f_key/",
                               "/ranking/ja//362/5/leader_board_f_key/"};

// One handler serves all the routes and tells them apart by the request's path.
void scriptedRoutes(service::RouteContext& context) {
  service::routeGetAndPost(context.server, Constant::WAPI::WAPI_GET_GAME_DATA, reply);
  service::routeGetAndPost(context.server, Constant::WAPI::WAPI_GET_DEAL_DATA, reply);
  for (const char* path : kRankingPaths) service::routeGetAndPost(context.server, path, reply);
}

// statistics(3, 4) gives userCount 3 and userCount2 4, which the panels show as "3/4" and "75%".
std::string statistics(int cleared, int played) {
  return "{\"list\":[{\"gameDatas\":{\"userCount\":" + std::to_string(cleared) +
         ",\"userCount2\":" + std::to_string(played) + "}}]}";
}

// The rank comes once as text and once as a number, one time has a full hour and the others do
// not, and the second picture address names another host, so a single reply covers these variants.
const char* kRankingReply =
    R"({"myBest":{"ranks":{"ranking":"12","score":"00:01:23.45","user_nickname":"Me"}},)"
    R"("rankings":[{"ranks":{"ranking":1,"score":"00:00:41.20","user_nickname":"Aki"}},)"
    R"({"ranks":{"ranking":2,"score":"00:00:52.05","user_nickname":"Ben","image_url":"@other.host/x.png"}},)"
    R"({"ranks":{"ranking":3,"score":"01:02:03.04","user_nickname":"Chie"}}]})";

// Setup order matters: the service must be up before its address goes into the settings, and the
// deal database must be in place before server ids are looked up.
class DealInfoTest : public cardtest::CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    script().reset();
    ASSERT_TRUE(service.started());
    table.close();
    ASSERT_TRUE(cardtest::usePackagedDeals());
    // Drops what the shared HTTP service still holds from an earlier test, so pendingCount()
    // speaks for this test only.
    engine::HttpService::instance().reset();
    PlayScene::resetStaticState();
    // The chooser opens on the last deal played; 0 makes that "#0001" whatever ran before.
    MyUserDefault::getInstance()->setIntegerForKey(SelectDealScene::lastDealKey(kKind).c_str(), 0);
    ASSERT_TRUE(loadSettings(service.url("")));
    // As the app's start installs it: server deal ids come from the deal database.
    Constant::RANKING::setServerDealIdLookup(
        [](int kind, int dealId) { return DatabaseManager::getInstance()->getServerDealId(kind, dealId); });
    // An empty scene gives the runtime something to run until a test opens its own.
    engine::Runtime::instance().runWithScene(engine::Scene::create());
  }
  void TearDown() override {
    // A held request is let go first, so that settle() can drain it at once instead of waiting for
    // the handler's time limit.
    script().release();
    settle();
    MyHelpers::resetPopupsAndToasts();
    engine::HttpService::instance().reset();
    Constant::loadSettings(writable.file("absent.json"));
    Constant::RANKING::setServerDealIdLookup(nullptr);
    CardGameTest::TearDown();
  }

  bool loadSettings(const std::string& root) {
    std::ifstream in(fixtures::ScopedLocalService::exampleSettingsPath());
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    const std::string from = "http://127.0.0.1:8089";
    // The search resumes behind the inserted text, so a root that itself contains the address
    // being replaced cannot make the loop run for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + root.size()))
      text.replace(at, from.size(), root);
    // The changed copy goes into the test's writable folder; the example file is left as it is.
    return Constant::loadSettings(writable.write("settings.json", text));
  }

  /// Steps frames until every request sent has had its answer delivered.
  static void settle() {
    // Waiting lets a reply arrive and the step delivers it. The loop is bounded at 400 rounds of
    // at most 50 ms waiting, about 20 seconds, so a lost reply ends in a failed expectation and
    // not in a hang.
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      engine::Runtime::instance().step(0.025f);
    }
    // One more frame in any case, so a call with nothing pending still moves the clock by 0.025
    // seconds.
    engine::Runtime::instance().step(0.025f);
  }
  /// A play screen running a stored deal, for the popups and toasts to lie on.
  static PlayScene* playScreen() {
    // Starts deal index 2, whose own toast reads "#0003"; settling also takes in the requests that
    // start causes.
    PlayScene::playGame(13, kKind, 2, -1, false, false);
    settle();
    return PlayScene::getCurrentScene();
  }
  /// Stands for the saved game of the deal in play; only whether the file stays matters here.
  static bool writeSaveFile() {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // isSaveGame() looks for it.
    std::ofstream(PlayScene::saveGamePath()) << "saved";
    return PlayScene::isSaveGame();
  }
  static int serverIdOf(int deal) {
    int id = -1;
    bool played = false, cleared = false;
    DatabaseManager::getInstance()->selectWinningDeals(kKind, deal, false, &id, &played, &cleared);
    // Goes from deal index to database id to server id; the last step needs the lookup installed
    // in SetUp.
    return Constant::RANKING::getLeaderBoardKey(13, kKind, id, -1);
  }
  static void scriptStatistics(int deal, const std::string& body) {
    std::lock_guard<std::mutex> guard(script().lock);
    // Keyed by the decimal text of the server id, the form in which reply() compares it with the
    // form value.
    script().statisticsById[std::to_string(serverIdOf(deal))] = body;
  }
  static void scriptPath(const std::string& path, int status, const std::string& body) {
    std::lock_guard<std::mutex> guard(script().lock);
    script().byPath[path] = {status, body};
  }
  /// The service's deal-data answer carrying a replay: the deal and its moves.
  static std::string replayBody(const std::string& deal, const std::string& moves) {
    // Both texts go in unescaped, so they must not contain quotes or backslashes.
    return "{\"list\":[{\"gameDatas\":{\"gameData\":\"" + deal + "\",\"gameData2\":\"" + moves + "\"}}]}";
  }
  /// Opens deal 2's popup over `screen`, taps its replay button once it has settled, and waits for
  /// the fetch.
  static void askReplay(PlayScene* screen) {
    DealInfoScene* popup = DealInfoScene::createLayer(kKind, 2);
    // A fatal failure here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_NE(popup, nullptr);
    MyHelpers::addPopupLayer(screen, popup);
    settle();
    popup->onClickAutoPlay(nullptr, engine::ButtonEvent::TouchUpInside);
    // A quarter of a second for the tap to lead to a request; settle() alone would return after
    // one frame if nothing had been sent yet.
    for (int i = 0; i < 10; ++i) engine::Runtime::instance().step(0.025f);
    settle();
  }
  /// Deal 41's toast, made and shown over `screen` as a deal's start shows it.
  static ToastDealInfo* showToast(PlayScene* screen) {
    ToastDealInfo* toast = ToastDealInfo::createLayer();
    if (toast == nullptr) return nullptr;
    // Kind and index are set before onLoad(), which fills the labels for that deal.
    toast->mGameType = kKind;
    toast->mDealIndex = 41;
    toast->onLoad();
    MyHelpers::toastTop(screen, toast, toast->frame, 1.5f, true);
    return toast;
  }
  static void scriptRanking(const std::string& body) {
    for (const char* path : kRankingPaths) scriptPath(path, 200, body);
  }
  // A missing label reads "(none)", so the comparison fails with a readable message instead of a
  // crash.
  static std::string text(engine::TextLabel* label) { return label == nullptr ? "(none)" : label->getText(); }
  // A missing node counts as hidden, so EXPECT_FALSE(shown(...)) also passes when the node was
  // never made.
  static bool shown(engine::Node* node) { return node != nullptr && node->isVisible(); }
  // Callers read the name under tag 2 and the time under tag 3; a missing row, or a child that is
  // not a label, gives "(none)".
  static std::string rowText(engine::Node* row, int tag) {
    return text(row == nullptr ? nullptr : dynamic_cast<engine::TextLabel*>(row->getChildByTag(tag)));
  }

  // Being a member, the service runs before SetUp needs its address and stops only after TearDown
  // has drained the requests.
  fixtures::ScopedLocalService service{service::TestRoutes::Enabled, scriptedRoutes};
};

TEST_F(DealInfoTest, ThePopupShowsTheDealsFiguresBestTimeAndLeadersFromTheReplies) {
  const int deal = 41;
  // Without a real server id the statistics would be filed under a key that is never asked for,
  // and the failure would show far from its cause.
  ASSERT_GT(serverIdOf(deal), 0);
  scriptStatistics(deal, statistics(3, 4));
  scriptRanking(kRankingReply);
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  DealInfoScene* popup = DealInfoScene::createLayer(kKind, deal);
  ASSERT_NE(popup, nullptr);
  MyHelpers::addPopupLayer(screen, popup);
  // Listening starts before settle(), since the message about the foreign picture comes with the
  // ranking reply.
  engine::testsupport::LogCapture log;
  EXPECT_EQ(text(popup->dealIdLabel), "#0042");
  EXPECT_FALSE(shown(popup->playCountLabel)) << "hidden until the service answers";
  settle();
  EXPECT_EQ(text(popup->playCountLabel), "3/4");
  EXPECT_EQ(text(popup->clearedPercentageLabel), "75%");
  EXPECT_TRUE(shown(popup->clearedPercentageLabel));
  EXPECT_EQ(rowText(popup->rankingMyScore, 2), "Me");
  // The reply says "00:01:23.45": an hour of zero is dropped, while the third row keeps its "01".
  EXPECT_EQ(rowText(popup->rankingMyScore, 3), "01:23.45");
  // rfind with position 0 tests for a beginning: the label starts with the rank and may go on
  // after it.
  EXPECT_EQ(text(popup->rankingMyScoreRankLabel).rfind("12", 0), 0u);
  EXPECT_EQ(rowText(popup->rankingFirst, 2), "Aki");
  EXPECT_EQ(rowText(popup->rankingFirst, 3), "00:41.20");
  EXPECT_EQ(rowText(popup->rankingThird, 3), "01:02:03.04");
  EXPECT_TRUE(shown(popup->rankingSecond));
  EXPECT_TRUE(log.has("outside the ranking root")) << "a picture on another host is not fetched";
}

TEST_F(DealInfoTest, FiguresOfTheStatisticsReply) {
  const struct {
    const char* body;
    int status;
    const char* count;
    const char* percentage;
    // The expected font size: short counts keep 12, and the twelve characters of "12345/123456" go
    // down to 10.5.
    float size;
  } cases[] = {
      {R"({"list":[{"gameDatas":{"userCount":1,"userCount2":3}}]})", 200, "1/3", "33%", 12},
      {R"({"list":[{"gameDatas":{"userCount":2,"userCount2":3}}]})", 200, "2/3", "67%", 12},
      {R"({"list":[{"gameDatas":{"userCount":5,"userCount2":2}}]})", 200, "5/5", "100%", 12},
      {R"({"list":[{"gameDatas":{"userCount":12345,"userCount2":123456}}]})", 200, "12345/123456", "10%",
       10.5f},
      {R"({"list":[{"gameDatas":{"userCount":"7","userCount2":true}}]})", 200, "0/0", "0%", 12},
      {R"({"list":[{"gameDatas":{"userCount":-4,"userCount2":9}}]})", 200, "0/9", "0%", 12},
      {R"({"list":[{"gameDatas":{}}]})", 200, "0/0", "0%", 12},
      {R"({"list":[]})", 200, "0/0", "0%", 12},
      {R"({"list":{"gameDatas":{"userCount":3}}})", 200, "0/0", "0%", 12},
      {R"({"ret":1,"list":[{"gameDatas":{"userCount":3,"userCount2":4}}]})", 500, "0/0", "0%", 12},
      {"not json at all", 200, "0/0", "0%", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The text that is not JSON goes the same way, so fromReply has to cope with whatever the
    // parser hands back for it.
    const std::unique_ptr<engine::JsonNode> root = engine::JsonTree::parse(c.body, "case");
    // Figures are repaired, not refused: 5 cleared of 2 played becomes 5/5, -4 becomes 0, and text
    // or a boolean counts as 0. Percentages are rounded, so 2 of 3 gives 67, and 0/0 gives 0%
    // without a division. A status of 500 discards even a well-formed body.
    const DealStatistics figures = DealStatistics::fromReply(c.status, root.get());
    EXPECT_EQ(figures.countText(), c.count);
    EXPECT_EQ(figures.percentageText(), c.percentage);
    EXPECT_FLOAT_EQ(DealStatistics::countFontSize(figures.countText()), c.size);
  }
}

TEST_F(DealInfoTest, BestTimesShowWholeHundredths) {
  const struct {
    int hundredths;
    const char* shown;
  } cases[] = {{8345, "01:23.45"}, {1234, "00:12.34"}, {6410, "01:04.10"}, {6007, "01:00.07"}, {0, "---"}};
  // 8345 hundredths are 83.45 seconds, shown as 01:23.45, and 6007 keeps the zero in ".07". Zero
  // means no time yet and shows dashes.
  for (const auto& c : cases) EXPECT_EQ(DealPanels::bestTimeText(c.hundredths), c.shown) << c.hundredths;
}

TEST_F(DealInfoTest, OfflineOrDamagedRepliesLeaveThePopupOpenWithNoFigures) {
  const struct {
    const char* name;
    int status;
    std::string body;
    bool truncated;
  } cases[] = {
      {"server error", 500, "{}", false},
      {"garbage", 200, "<html>oops</html>", false},
      {"truncated", 200, R"({"list":[{"gameDatas":{"userCount":3,"userCount2":4}}]})", true},
      {"huge", 200, "{\"pad\":\"" + std::string(2 * 1024 * 1024, 'x') + "\"}", false},
  };
  // One play screen serves all four cases, so each popup also has to open properly after the
  // failure before it.
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Clears the previous case's body and cut, so a case sees only its own fault.
    script().reset();
    // Scripted by path with no statistics by id, which makes this body the answer for the deal.
    scriptPath(Constant::WAPI::WAPI_GET_GAME_DATA, k.status, k.body);
    scriptRanking("not json");
    // Twelve bytes end inside the list, although the full body would have given 3/4.
    if (k.truncated) script().sendOnly = 12;
    engine::testsupport::LogCapture log;
    DealInfoScene* popup = DealInfoScene::createLayer(kKind, 3);
    ASSERT_NE(popup, nullptr);
    MyHelpers::addPopupLayer(screen, popup);
    settle();
    EXPECT_EQ(text(popup->playCountLabel), "0/0");
    EXPECT_EQ(text(popup->clearedPercentageLabel), "0%");
    EXPECT_FALSE(shown(popup->rankingFirst));
    EXPECT_EQ(MyHelpers::frontPopup(), popup) << "the popup stays open";
    EXPECT_TRUE(log.has("deal statistics")) << log.text();
    MyHelpers::removePopupLayer(popup);
    // Half a second for the closed popup to go before the next one opens on the same screen.
    engine::Runtime::instance().step(0.5f);
  }
}

TEST_F(DealInfoTest, WithoutTheServiceEveryPanelOpensAndTheToastKeepsToTheDealNumber) {
  // Replaces the address set in SetUp by a port where nothing listens, so requests fail to connect
  // instead of getting an error reply.
  ASSERT_TRUE(loadSettings("http://127.0.0.1:" + std::to_string(fixtures::closedPort())));
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr) << "the play screen opens offline";
  DealInfoScene* popup = DealInfoScene::createLayer(kKind, 3);
  ASSERT_NE(popup, nullptr);
  MyHelpers::addPopupLayer(screen, popup);
  // Held: the toast is on no scene, so the frames below would release it.
  const engine::Ref<ToastDealInfo> toast(ToastDealInfo::createLayer());
  ASSERT_NE(toast.get(), nullptr);
  toast->mGameType = kKind;
  toast->mDealIndex = 3;
  toast->onLoad();
  settle();
  EXPECT_EQ(text(popup->playCountLabel), "0/0") << "the popup shows no counts";
  EXPECT_EQ(text(toast->dealIdLabel), "#0004");
  EXPECT_FALSE(shown(toast->playCountLabel)) << "the toast keeps its counts hidden";
  // The chooser is opened last, and like the toast it hides its counts when no answer comes; the
  // popup shows 0/0 instead.
  AppliTopScene::toSolitaireDealList(kKind);
  settle();
  SelectDealScene* chooser = SelectDealScene::sCurrentScene;
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(text(chooser->dealIdLabel), "#0001");
  EXPECT_FALSE(shown(chooser->playCountLabel));
}

TEST_F(DealInfoTest, TheToastOfANewDealShowsItsCounts) {
  // Index 2 is the deal playScreen() starts, so this must be scripted before the screen opens.
  scriptStatistics(2, statistics(7, 8));
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  ToastDealInfo* started = ToastDealInfo::sCurrentScene;
  ASSERT_NE(started, nullptr) << "a numbered deal's start shows the toast";
  EXPECT_EQ(text(started->dealIdLabel), "#0003");
  EXPECT_EQ(text(started->playCountLabel), "7/8");
  // Removes the start's own toast, so the one made next is checked by itself.
  MyHelpers::resetPopupsAndToasts();
  scriptStatistics(41, statistics(10, 40));
  ToastDealInfo* toast = showToast(screen);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(text(toast->dealIdLabel), "#0042");
  settle();
  EXPECT_EQ(text(toast->playCountLabel), "10/40");
  EXPECT_EQ(text(toast->clearedPercentageLabel), "25%");
  // A second toast's creation and the first one's removal leave the second live.
  ToastDealInfo* second = ToastDealInfo::createLayer();
  // Called by hand after the second toast exists: leaving may clear the shared pointer only if it
  // still points at the toast that leaves.
  toast->onExit();
  EXPECT_EQ(ToastDealInfo::sCurrentScene, second);
}

TEST_F(DealInfoTest, TheChoosersPanelKeepsTheLastSelectionsFiguresWhenRepliesCrossOver) {
  scriptStatistics(0, statistics(1, 2));
  scriptStatistics(5, statistics(9, 90));
  scriptStatistics(6, statistics(3, 4));
  scriptRanking(kRankingReply);
  AppliTopScene::toSolitaireDealList(kKind);
  settle();
  SelectDealScene* chooser = SelectDealScene::sCurrentScene;
  ASSERT_NE(chooser, nullptr);
  // The first figures belong to index 0, the deal the chooser opens on, and show that replies
  // reach the panel before the order is disturbed.
  EXPECT_EQ(text(chooser->playCountLabel), "1/2");
  EXPECT_EQ(rowText(chooser->rankingFirst, 2), "Aki");
  {
    std::lock_guard<std::mutex> guard(script().lock);
    // Only index 5 is held; index 6 is answered straight away, so the replies arrive in the
    // opposite order to the selections.
    script().heldId = std::to_string(serverIdOf(5));
  }
  chooser->applyDealInfo(5);
  chooser->applyDealInfo(6);
  // The second selection's answer comes first; the first one's is held back until then.
  for (int i = 0; i < 200 && text(chooser->playCountLabel) != "3/4"; ++i) {
    // settle() would not do here: it waits until nothing is pending, and the held request stays
    // pending until its release or its time limit.
    engine::HttpService::instance().waitForReply(std::chrono::milliseconds(20));
    engine::Runtime::instance().step(0.025f);
  }
  EXPECT_EQ(text(chooser->playCountLabel), "3/4");
  script().release();
  settle();
  EXPECT_EQ(text(chooser->dealIdLabel), "#0007");
  // The held answer would have shown 9/90, so an unchanged 3/4 proves that it was not applied to
  // the newer selection.
  EXPECT_EQ(text(chooser->playCountLabel), "3/4") << "the late answer for deal 6 is dropped";
  EXPECT_EQ(text(chooser->clearedPercentageLabel), "75%");
}

TEST_F(DealInfoTest, AFetchedSolutionIsReplayedToAClearOnANewPlayScreen) {
  // The built-in demonstration supplies a deal and a move list known to fit together, served here
  // as if fetched.
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(kKind);
  ASSERT_EQ(demo.size(), 2u);
  scriptPath(Constant::WAPI::WAPI_GET_DEAL_DATA, 200, replayBody(demo[0], demo[1]));
  PlayScene* first = playScreen();
  ASSERT_NE(first, nullptr);
  // A save has to exist beforehand, or its absence after the replay would prove nothing.
  ASSERT_TRUE(writeSaveFile());
  // After a demonstration the flag is still set; the replay must not play the demonstration.
  PlayScene::demoPlay = true;
  ASSERT_NO_FATAL_FAILURE(askReplay(first));
  EXPECT_FALSE(PlayScene::isSaveGame()) << "the abandoned game's save goes once the replay is in";
  // Gives the new play screen a moment to take over before the current one is asked for.
  engine::Runtime::instance().step(0.1f);
  EXPECT_FALSE(PlayScene::demoPlay);
  PlayScene* replay = PlayScene::getCurrentScene();
  ASSERT_NE(replay, nullptr);
  ASSERT_NE(replay, first) << "a new play screen replays";
  ASSERT_NE(replay->mGameLogic, nullptr);
  CardGame* game = replay->mGameLogic->mCardGame;
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->autoPlayMode);
  EXPECT_FALSE(game->demoMode);
  // At most 4000 frames of 0.025 seconds, 100 seconds on the game's clock; the loop ends early
  // once the deal is cleared.
  for (int i = 0; i < 4000 && !game->cleared; ++i) engine::Runtime::instance().step(0.025f);
  EXPECT_TRUE(game->cleared) << "the replay plays the deal out";
}

TEST_F(DealInfoTest, AReplayThatCannotBeFetchedOrReadShowsTheToastAndKeepsTheGame) {
  // Supplies a good half for the damaged replies, so "no move list" fails for the missing moves
  // alone and "bad deal" for the deal alone.
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(kKind);
  ASSERT_EQ(demo.size(), 2u);
  const struct {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"server error", 500, "{}"},
      {"garbage", 200, "}{"},
      {"empty list", 200, R"({"list":[]})"},
      {"no move list", 200, "{\"list\":[{\"gameDatas\":{\"gameData\":\"" + demo[0] + "\"}}]}"},
      {"bad deal", 200, replayBody("N11", demo[1])},
      {"wrong types", 200, R"({"list":[{"gameDatas":{"gameData":5,"gameData2":[1]}}]})"},
  };
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->mGameLogic, nullptr);
  // A game in play: its deal has settled and its clock runs.
  for (int i = 0; i < 200 && !screen->mGameLogic->mPlaying; ++i) engine::Runtime::instance().step(0.025f);
  ASSERT_TRUE(screen->mGameLogic->mPlaying);
  // Written once for all cases: each failed replay must leave it, so one wrong deletion fails the
  // cases after it too.
  ASSERT_TRUE(writeSaveFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script().reset();
    scriptPath(Constant::WAPI::WAPI_GET_DEAL_DATA, c.status, c.body);
    engine::testsupport::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(askReplay(screen));
    // Same pointer as before the request: a failed fetch must not have started a new play screen.
    EXPECT_EQ(PlayScene::getCurrentScene(), screen) << "the screen stays";
    EXPECT_FALSE(PlayScene::autoPlay);
    EXPECT_TRUE(PlayScene::isSaveGame()) << "the game in play keeps its save";
    EXPECT_TRUE(log.has("replay data")) << log.text();
    ASSERT_FALSE(MyHelpers::sToasts.empty()) << "the failure toast is queued";
    // Empties the toast queue, or the next case's check would be satisfied by this case's toast.
    MyHelpers::resetPopupsAndToasts();
  }
}

TEST_F(DealInfoTest, AGoodReplayThatArrivesAfterTheScreenLeftChangesNothing) {
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(kKind);
  ASSERT_EQ(demo.size(), 2u);
  scriptPath(Constant::WAPI::WAPI_GET_DEAL_DATA, 200, replayBody(demo[0], demo[1]));
  PlayScene* asking = playScreen();
  ASSERT_NE(asking, nullptr);
  {
    std::lock_guard<std::mutex> guard(script().lock);
    // Set after the first screen has settled, so the hold meets the replay request and does not
    // slow down that screen's own start.
    script().heldId =
        std::to_string(DatabaseManager::getInstance()->getServerDealIdFromIndex(kKind, 2).second);
  }
  // Keeps the old scene alive, so its address cannot be reused by the new one and the comparisons
  // below stay meaningful.
  const engine::Ref<engine::Node> askingScene(engine::Runtime::instance().runningScene());
  // Asks for the replay directly, without the popup, so that the request is on its way when the
  // screen changes.
  Solitaire::GameLogic::startAutoPlay(kKind, 2);
  // The player moves on to another deal before the answer is in.
  PlayScene::playGame(13, kKind, 3, -1, false, false);
  // Frames are stepped by hand because settle() would wait for the held answer; the change of
  // scene gets at most 2.5 seconds.
  for (int i = 0; i < 100 && engine::Runtime::instance().runningScene() == askingScene.get(); ++i)
    engine::Runtime::instance().step(0.025f);
  ASSERT_NE(engine::Runtime::instance().runningScene(), askingScene.get());
  script().release();
  settle();
  PlayScene* now = PlayScene::getCurrentScene();
  ASSERT_NE(now, nullptr);
  // The reply is a good one, so these checks fail if it is applied to the new screen: the deal
  // stays at index 3 and is not played automatically.
  EXPECT_FALSE(PlayScene::autoPlay);
  EXPECT_EQ(PlayScene::dealIndex, 3);
  ASSERT_NE(now->mGameLogic, nullptr);
  EXPECT_FALSE(now->mGameLogic->mCardGame->autoPlayMode);
}

TEST_F(DealInfoTest, RepliesThatArriveAfterThePopupClosedChangeNothing) {
  scriptStatistics(41, statistics(3, 4));
  {
    std::lock_guard<std::mutex> guard(script().lock);
    // Holding index 41 does not delay playScreen(), which starts index 2.
    script().heldId = std::to_string(serverIdOf(41));
  }
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  DealInfoScene* popup = DealInfoScene::createLayer(kKind, 41);
  ASSERT_NE(popup, nullptr);
  // Keeps the popup alive after its removal, so its label can still be read once the late answer
  // is in.
  const engine::Ref<DealInfoScene> held(popup);
  MyHelpers::addPopupLayer(screen, popup);
  // Ten frames for the popup to open and send its request; closing it sooner might leave no late
  // answer to test.
  for (int i = 0; i < 10; ++i) engine::Runtime::instance().step(0.025f);
  MyHelpers::removePopupLayer(popup);
  for (int i = 0; i < 10; ++i) engine::Runtime::instance().step(0.025f);
  EXPECT_EQ(DealInfoScene::sCurrentScene, nullptr);
  script().release();
  settle();
  // The label starts hidden and is shown when counts arrive, so hidden after the release means the
  // answer was ignored.
  EXPECT_FALSE(shown(popup->playCountLabel)) << "the late answer is dropped";
}

TEST_F(DealInfoTest, WithTheRankingOffTheChooserShowsTheBestTimeAloneAndStillCounts) {
  scriptStatistics(0, statistics(3, 4));
  scriptRanking(kRankingReply);
  // Switched off before the chooser is built, since that is when it decides whether to ask for the
  // ranking.
  GameOptions::getInstance()->rankingEnabled = false;
  engine::testsupport::LogCapture log;
  AppliTopScene::toSolitaireDealList(kKind);
  settle();
  // Put back before the first assertion, because a fatal failure would return early and leave the
  // option off for later tests.
  GameOptions::getInstance()->rankingEnabled = true;
  SelectDealScene* chooser = SelectDealScene::sCurrentScene;
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(text(chooser->rankingOffMyBest), "---");
  EXPECT_TRUE(shown(chooser->bgRankingOff));
  EXPECT_FALSE(shown(chooser->rankingFirst)) << "no ranking request";
  // That text is part of both ranking paths, so its absence from the log speaks for no request
  // having been made.
  EXPECT_FALSE(log.has("leader_board_f")) << log.text();
  EXPECT_EQ(text(chooser->playCountLabel), "3/4");
}

// ---- Pictures for a person to look at: screenshots/<Screen>_<language>.png beside the program ----

class DealInfoScreenshotTest : public DealInfoTest, public ::testing::WithParamInterface<engine::Language> {
 protected:
  // The language and the view are set before a test builds a screen, and the statistics are
  // scripted after the base SetUp, whose reset would have wiped them.
  void SetUp() override {
    DealInfoTest::SetUp();
    ASSERT_TRUE(engine::installFontMeasurer());
    // A tall phone, set before the screens are built.
    engine::View* view = engine::View::create("deal-info", engine::Size(320, 568));
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::ShowAll);
    engine::Runtime::instance().setView(view);
    mSaved = engine::Device::language();
    engine::Device::setLanguage(GetParam());
    // Drops the texts loaded for the previous language, so the next lookup uses the new one.
    LocalizedStrings::reset();
    scriptStatistics(41, statistics(123, 456));
    scriptStatistics(0, statistics(3, 4));
    scriptRanking(kRankingReply);
  }
  void TearDown() override {
    // Language, texts and font measurer are shared by the whole program, so they go back before
    // the base fixture is taken down.
    engine::Device::setLanguage(mSaved);
    LocalizedStrings::reset();
    engine::TextLabel::setMeasurer({});
    DealInfoTest::TearDown();
  }
  /// Renders the running scene, keeps the picture and answers how many pixels differ from the first.
  static engine::Ref<engine::Image> shoot(const std::string& name) {
    // Drawn at 640 by 1136, twice the 320 by 568 view. The caller gets the picture itself, or null
    // when nothing could be rendered.
    engine::Ref<engine::Image> image(
        engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2));
    EXPECT_TRUE(image);
    // EXPECT_TRUE does not leave the function, so a missing image has to be stopped here before it
    // is saved.
    if (!image) return image;
    const char* suffix = GetParam() == engine::Language::Japanese ? "ja" : "en";
    const std::filesystem::path file =
        engine::testsupport::screenshotFolder() / (name + "_" + suffix + ".png");
    EXPECT_TRUE(image->savePng(file.string(), false)) << file;
    return image;
  }
  engine::Language mSaved = engine::Language::English;
};

TEST_P(DealInfoScreenshotTest, ThePopupTheToastAndTheChoosersPanelAsThePlayerSeesThem) {
  PlayScene* screen = playScreen();
  ASSERT_NE(screen, nullptr);
  // Past the new deal's own toast.
  for (int i = 0; i < 120; ++i) engine::Runtime::instance().step(0.025f);
  MyHelpers::resetPopupsAndToasts();
  DealInfoScene* popup = DealInfoScene::createLayer(kKind, 41);
  ASSERT_NE(popup, nullptr);
  MyHelpers::addPopupLayer(screen, popup);
  settle();
  // Further time after the replies, so the picture shows the popup settled and not on its way in.
  engine::Runtime::instance().step(0.3f);
  EXPECT_EQ(text(popup->playCountLabel), "123/456");
  EXPECT_TRUE(shoot("PopupDealInfo"));
  MyHelpers::removePopupLayer(popup);
  // Half a second for the popup to leave before the toast is photographed.
  for (int i = 0; i < 20; ++i) engine::Runtime::instance().step(0.025f);

  ToastDealInfo* toast = showToast(screen);
  ASSERT_NE(toast, nullptr);
  settle();
  // Long enough for the toast to be in place, and still short of the 1.5 passed to toastTop.
  engine::Runtime::instance().step(0.35f);
  // 123 of 456 is 26.97 percent, rounded to 27.
  EXPECT_EQ(text(toast->clearedPercentageLabel), "27%");
  EXPECT_TRUE(shoot("ToastDealInfo"));
  MyHelpers::resetPopupsAndToasts();

  AppliTopScene::toSolitaireDealList(kKind);
  settle();
  // The chooser gets longer than the popup and the toast, as a whole scene has to come in.
  engine::Runtime::instance().step(1.2f);
  SelectDealScene* chooser = SelectDealScene::sCurrentScene;
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(text(chooser->playCountLabel), "3/4");
  EXPECT_TRUE(shoot("SelectDealPanel"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DealInfoScreenshotTest,
                         ::testing::Values(engine::Language::English, engine::Language::Japanese),
                         [](const ::testing::TestParamInfo<engine::Language>& param) {
                           // Becomes the end of the test's name, where GoogleTest takes only
                           // letters, digits and underscores and wants each name once.
                           return std::string(param.param == engine::Language::Japanese ? "ja" : "en");
                         });

}  // namespace
