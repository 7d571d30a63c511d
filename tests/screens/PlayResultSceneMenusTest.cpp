// The result screen's buttons and its play, other and share menus, driven by scripted taps: a table
// of every button and where it leads (a screen, a popup, a menu or a call to the Java side), the busy
// and click guards, the today-retry question, and the share texts.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/cardgame/CardGame.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MyRecordScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "engine/scene/TextLabel.h"
#include "screens/ResultOnlineFixture.h"
#include "support/LogCapture.h"

namespace result_test {
namespace {

using engine::testsupport::LogCapture;

// Puts a result screen for a cleared deal on the running scene, presses its buttons by handler
// name and checks where each press led. A test calls freshScreen, then tap, then tapMenu if a menu
// opened, and finally one of the checks that look at the front popup, the running scene, the scene
// stack or the recorded Java calls. The play state is static and outlives a screen, so freshScreen
// writes it again before building the next one. The tables pair a handler or button tag with a
// predicate that runs once the tap has taken effect.
class ResultMenusTest : public ResultOnlineTest {
 public:
  void SetUp() override {
    ResultOnlineTest::SetUp();
    ASSERT_TRUE(service.startOffline());
    screen = show(clear(83.45));
    ASSERT_NE(screen, nullptr);
    settle();
    frames(30);  // past the click guard
  }

  /// A new result screen over the same deal, nothing queued, the Java calls forgotten.
  void freshScreen() {
    // Whatever the last tap opened finishes its own start first (the top screen starts a game), and
    // a play screen's daily check gets its answers here, so its network-error popup (the service is
    // offline) is not laid over the next screen.
    frames(20);
    // The order matters: whatever the previous case started runs out first, then its popups are
    // dropped, and only then are the statics set, so that a late start cannot overwrite them.
    settle();
    frames(10);
    MyHelpers::resetPopupsAndToasts();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
    PlayScene::gameId2 = kKind;
    // The deal id counts from one and the index from zero: the deal labelled #0002 has id 2 and
    // index 1.
    PlayScene::dealId = kDealId;
    PlayScene::dealIndex = kDealId - 1;
    PlayScene::gameId3 = kDealId - 1;
    PlayScene::dailyChallenge = false;
    screen = show(clear(83.45));
    frames(30);
    // Cleared last, so that calls made while the screen was opening are not counted and a test can
    // expect exactly one call from its own tap.
    side->java.clearCalls();
  }

  // Looks the handler up by its name and calls it with a null sender. The one frame afterwards
  // lets a scene change requested by the handler take effect. A failed assertion leaves only this
  // helper, and the calling test goes on to its own checks.
  void tap(const std::string& handler) {
    engine::ControlHandler control = screen->resolveControl(screen, handler);
    ASSERT_TRUE(control) << handler;
    control(nullptr, engine::ButtonEvent::TouchUpInside);
    frames(1);
  }
  /// Taps the menu button with the tag and lets the menu slide out.
  void tapMenu(int tag) {
    // The menu is whatever popup is in front at this moment, so two calls in a row walk through
    // nested menus: the first choice opens the menu that the second call finds.
    auto* menu = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
    ASSERT_NE(menu, nullptr) << "a menu is up";
    engine::Node* button = MyHelpers::findByTag(menu, tag);
    ASSERT_NE(button, nullptr) << "button " << tag;
    frames(24);  // the menu's own click guard
    // The button itself is passed as the sender, unlike in tap, because one handler serves the
    // whole menu and needs to know which button was pressed.
    menu->onClickButton(button, engine::ButtonEvent::TouchUpInside);
    frames(6);  // the slide out, then the choice
  }
  /// The layout file of the menu on screen, told apart by its buttons' tags.
  static bool menuWithTags(std::initializer_list<int> tags) {
    // Only the presence of the tags is checked, and extra buttons do not matter. A menu with tags
    // 0 to 8 also passes for {0, 1, 2, 3, 4}, so callers rule it out with a second, negated call
    // such as !menuWithTags({5}). With no popup the cast gives null and the answer is false.
    engine::Layer* menu = MyHelpers::frontPopup();
    if (dynamic_cast<PopupMenuCCB*>(menu) == nullptr) return false;
    for (int tag : tags) {
      if (MyHelpers::findByTag(menu, tag) == nullptr) return false;
    }
    return true;
  }
  /// The popup of that class is in front, on the result screen.
  template <class Popup>
  static bool popupOnScreen() {
    auto* popup = dynamic_cast<Popup*>(MyHelpers::frontPopup());
    // Being in front is not enough: the popup must also have a parent, which means it has been
    // attached to a node.
    return popup != nullptr && popup->getParent() != nullptr;
  }
  /// A page screen pushed over the result screen, which waits beneath it, and showing what `shows`
  /// asks; popped again here.
  template <class Page>
  static bool pagePushed(const std::function<bool(const Page&)>& shows = [](const Page&) { return true; }) {
    engine::Runtime& runtime = engine::Runtime::instance();
    Page* page = Page::sInstance;
    if (page == nullptr) return false;
    // Worked out before the page is closed, since closing changes both the running scene and the
    // stack. The size 2 is the result screen plus the page, and `shows` is asked only when the
    // page is really up.
    const bool pushed =
        page->pushed && runningScreenIs<Page>() && runtime.sceneStackSize() == 2 && shows(*page);
    // The page is closed even when the checks above failed, so it does not stay on the stack for
    // the next case. The zero step carries out the pop without letting time pass.
    page->onClickClose();
    runtime.step(0);
    return pushed && runningScreenIs<PlayResultScene>();
  }
  template <class T>
  static bool runningScreenIs() {
    // A screen is the last child of its scene, so only that child is compared. A missing or empty
    // scene gives false.
    engine::Scene* running = engine::Runtime::instance().runningScene();
    return running != nullptr && running->getChildrenCount() > 0 &&
           dynamic_cast<T*>(running->getChildren().back()) != nullptr;
  }
  size_t callsTo(const engine::JavaMethod& method) const { return side->callsTo(method).size(); }
  std::vector<engine::JavaValue> lastArgs(const engine::JavaMethod& method) const {
    // With no call recorded the result is an empty list, so a comparison with the expected
    // arguments fails instead of reading past the end.
    const auto calls = side->callsTo(method);
    return calls.empty() ? std::vector<engine::JavaValue>{} : calls.back().args;
  }

  // The result screen that tap sends to. It is replaced whenever a test shows a new one, and its
  // address lets a test tell that the same screen is still current.
  PlayResultScene* screen = nullptr;
};

TEST_F(ResultMenusTest, EveryButtonLeadsWhereItShould) {
  const std::string resultText = "Cleared in 83.45 seconds!";
  struct Case {
    const char* handler;
    std::function<bool(ResultMenusTest&, const LogCapture&)> arrived;
  };
  // Next and Close are expected to leave this very screen current, hence the pointer comparison.
  // The posting buttons share one Java method and differ in its first argument: 1 for Twitter, 2
  // for Facebook, 3 for Line.
  const std::vector<Case> cases = {
      {"onClickRetry", [](ResultMenusTest&, const LogCapture&) { return runningScreenIs<PlayScene>(); }},
      {"onClickNext",
       [](ResultMenusTest& t, const LogCapture&) { return PlayResultScene::getCurrentScene() == t.screen; }},
      {"onClickHome", [](ResultMenusTest&, const LogCapture&) { return runningScreenIs<AppliTopScene>(); }},
      {"onClickList", [](ResultMenusTest&, const LogCapture&) { return runningScreenIs<SelectDealScene>(); }},
      {"onClickRecommend",
       [](ResultMenusTest& t, const LogCapture&) {
         return t.callsTo(JavaMethods::startWall) == 1 && t.callsTo(JavaMethods::showWall) == 1;
       }},
      {"onClickWorldRanking",
       [](ResultMenusTest& t, const LogCapture&) {
         return t.lastArgs(JavaMethods::startLeaderBoardActivity) ==
                std::vector<engine::JavaValue>{std::string("362"), std::string("4002")};
       }},
      {"onClickGameCenter",
       [](ResultMenusTest& t, const LogCapture&) {
         return t.callsTo(JavaMethods::showGoogleLeaderBoard) == 1;
       }},
      {"onClickTwitter",
       [&](ResultMenusTest& t, const LogCapture&) {
         auto args = t.lastArgs(JavaMethods::postSNS);
         // The number is built as an int32_t because a JavaValue equals another only when both
         // hold the same type.
         return args.size() == 3 && args[0] == engine::JavaValue(int32_t{1}) &&
                args[1] == engine::JavaValue(resultText);
       }},
      {"onClickLine",
       [](ResultMenusTest& t, const LogCapture&) {
         auto args = t.lastArgs(JavaMethods::postSNS);
         return !args.empty() && args[0] == engine::JavaValue(int32_t{3});
       }},
      {"onClickFacebook",
       [](ResultMenusTest& t, const LogCapture&) {
         auto args = t.lastArgs(JavaMethods::postSNS);
         return !args.empty() && args[0] == engine::JavaValue(int32_t{2});
       }},
      {"onClickReview",
       [](ResultMenusTest& t, const LogCapture&) {
         return t.lastArgs(JavaMethods::openURL) == std::vector<engine::JavaValue>{Constant::APPSTORE_URL};
       }},
      {"onClickClose",
       [](ResultMenusTest& t, const LogCapture&) { return PlayResultScene::getCurrentScene() == t.screen; }},
      {"onClickPlay",
       [](ResultMenusTest&, const LogCapture&) {
         return menuWithTags({0, 1, 2, 3, 4, 98, 99});
       }},
      {"onClickMenu",
       [](ResultMenusTest&, const LogCapture&) {
         return menuWithTags({0, 1, 2, 3, 4, 5, 6, 7, 8});
       }},
      {"onClickSetting", [](ResultMenusTest&, const LogCapture&) { return popupOnScreen<SettingScene>(); }},
      {"onClickShare",
       [](ResultMenusTest&, const LogCapture&) {
         // The larger menu behind onClickMenu has these five tags too. The absence of tag 5 tells
         // the share menu from it.
         return menuWithTags({0, 1, 2, 3, 4}) && !menuWithTags({5});
       }},
      {"onClickMyScore", [](ResultMenusTest&, const LogCapture&) { return popupOnScreen<MyRecordScene>(); }},
      {"onClickDailyBadge",
       [](ResultMenusTest&, const LogCapture&) { return popupOnScreen<BadgeCalendarScene>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    freshScreen();
    // Starts after freshScreen, so the text printed on failure holds only what the tap itself
    // logged.
    LogCapture log;
    tap(c.handler);
    EXPECT_TRUE(c.arrived(*this, log)) << log.text();
  }
}

TEST_F(ResultMenusTest, BusyAndClickGuardsRefuseWhereTheButtonSaysSo) {
  screen->mBusy = true;
  tap("onClickPlay");
  tap("onClickHome");
  EXPECT_EQ(MyHelpers::frontPopup(), nullptr);
  EXPECT_EQ(PlayResultScene::getCurrentScene(), screen);
  tap("onClickShare");  // not refused while busy
  EXPECT_TRUE(menuWithTags({0, 1, 2, 3, 4}));
  // With the share menu gone and the busy flag off, a null front popup at the end can only mean
  // that the click guard refused the tap.
  MyHelpers::resetPopupsAndToasts();
  screen->mBusy = false;
  tap("onClickMenu");  // within 0.5 s of the share: refused
  EXPECT_EQ(MyHelpers::frontPopup(), nullptr);
}

TEST_F(ResultMenusTest, ThePlayMenuShowsTheDealAndKindAndStartsWhatIsChosen) {
  tap("onClickPlay");
  auto* deal = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(MyHelpers::frontPopup(), 99));
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->getText(), "#0002");
  EXPECT_TRUE(deal->isVisible());
  auto* kind = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(MyHelpers::frontPopup(), 98));
  ASSERT_NE(kind, nullptr);
  EXPECT_TRUE(kind->isVisible());
  EXPECT_EQ(kind->getText(), Games::getGameShortName(Games::getGames().front()));

  struct Case {
    int tag;
    std::function<bool()> arrived;
  };
  // Tag 4 opens a further menu. It must lack label 98, because the play menu has a tag 0 as well
  // and would pass if it had simply stayed up.
  const std::vector<Case> cases = {
      {0, [] { return runningScreenIs<SelectDealScene>(); }},
      {1,
       [] { return runningScreenIs<PlayScene>() && PlayScene::gameId3 == -1 && !PlayScene::dailyChallenge; }},
      {2,
       [] {
         // The card game takes the flag as it deals: the deal shown is the day's.
         return runningScreenIs<PlayScene>() &&
                PlayScene::dealIndex == CardGame::getDailyChallengeDealIndex(kKind);
       }},
      {3,
       [] {
         return runningScreenIs<PlayScene>() && PlayScene::gameId3 == kDealId - 1 &&
                !PlayScene::dailyChallenge;
       }},
      {4, [] { return menuWithTags({0}) && !menuWithTags({98}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    freshScreen();
    tap("onClickPlay");
    // A value no choice produces. freshScreen has already set kDealId - 1, so without this the
    // retry choice would pass even if it wrote nothing; now tag 1 must write -1 and tag 3 must
    // write kDealId - 1.
    PlayScene::gameId3 = 99;
    tapMenu(c.tag);
    EXPECT_TRUE(c.arrived());
  }
}

TEST_F(ResultMenusTest, TheSameDealClearedTodayAsksFirstAndOnlyAYesStartsIt) {
  std::vector<cardgame_test::DealRow> rows = cardgame_test::listedDeals(kKind, 1, 3, 4001);
  // Row 1 is the deal on the result screen, whose zero-based index is kDealId - 1.
  rows[1].played = 1;
  rows[1].cleared = DatabaseManager::createClearedDateNow();
  // The old file goes first, so the new one holds just these rows, and setup must follow the write
  // for the manager to work with them.
  std::filesystem::remove(DatabaseManager::writablePath(kKind));
  ASSERT_TRUE(cardgame_test::writeDealDatabase(DatabaseManager::writablePath(kKind), rows));
  ASSERT_TRUE(DatabaseManager::getInstance()->setup());
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    freshScreen();
    tap("onClickPlay");
    tapMenu(3);
    ASSERT_EQ(callsTo(JavaMethods::showAlert), 1u) << "the today-retry question";
    EXPECT_EQ(lastArgs(JavaMethods::showAlert).at(0), engine::JavaValue(std::string("Cleared today")));
    // Until the question is answered the result screen has to stay; the answer below then decides
    // whether the play screen replaces it.
    EXPECT_TRUE(runningScreenIs<PlayResultScene>());
    MyOSService::answerAlert(yes);
    frames(4);
    EXPECT_EQ(runningScreenIs<PlayScene>(), yes);
  }
}

TEST_F(ResultMenusTest, TheOtherMenuAndItsRankingMenu) {
  struct Case {
    int tag;
    std::function<bool(ResultMenusTest&, const LogCapture&)> arrived;
  };
  // Tags 2 and 5 lead to other menus, so their checks also name a tag that the menu just left has
  // and the new one lacks.
  const std::vector<Case> cases = {
      {0,
       [](ResultMenusTest&, const LogCapture&) {
         auto* info = dynamic_cast<DealInfoScene*>(MyHelpers::frontPopup());
         return info != nullptr && info->mGameType == kKind && info->mDealIndex == kDealId - 1;
       }},
      {1,
       [](ResultMenusTest& t, const LogCapture&) {
         return t.lastArgs(JavaMethods::startLeaderBoardActivity) ==
                std::vector<engine::JavaValue>{std::string("362"), std::string("4002")};
       }},
      {2,
       [](ResultMenusTest&, const LogCapture&) {
         return menuWithTags({1, 2}) && !menuWithTags({3});
       }},
      {3, [](ResultMenusTest&, const LogCapture&) { return popupOnScreen<MyRecordScene>(); }},
      {4, [](ResultMenusTest&, const LogCapture&) { return popupOnScreen<BadgeCalendarScene>(); }},
      {5,
       [](ResultMenusTest&, const LogCapture&) {
         return menuWithTags({0, 1, 2, 3, 4}) && !menuWithTags({5});
       }},
      {6,
       [](ResultMenusTest&, const LogCapture&) {
         // Cuts the address template at its placeholder and puts the language there: "x/%s/y"
         // would give "x/en". The rfind from position 0 then tests only whether the page's address
         // begins with that.
         const std::string rules = Constant::RULES_URL.substr(0, Constant::RULES_URL.find("%s")) + "en";
         return pagePushed<HelpScene>(
             [&rules](const HelpScene& help) { return help.url.rfind(rules, 0) == 0; });
       }},
      {7,
       [](ResultMenusTest&, const LogCapture&) {
         return pagePushed<HelpScene>([](const HelpScene& help) { return help.url.empty(); });
       }},
      {8, [](ResultMenusTest&, const LogCapture&) { return pagePushed<InfoScene>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    freshScreen();
    LogCapture log;
    tap("onClickMenu");
    tapMenu(c.tag);
    frames(4);
    EXPECT_TRUE(c.arrived(*this, log)) << log.text();
  }
  // The game-service menu's two choices.
  for (auto [tag, method] :
       {std::pair{1, JavaMethods::showGoogleLeaderBoard}, std::pair{2, JavaMethods::showGoogleAchivement}}) {
    SCOPED_TRACE(tag);
    freshScreen();
    tap("onClickMenu");
    // Tag 2 opens the game-service menu, which is then in front for the second tap.
    tapMenu(2);
    tapMenu(tag);
    EXPECT_EQ(callsTo(method), 1u);
  }
}

TEST_F(ResultMenusTest, TheShareMenuPostsTheDealWithItsLink) {
  struct Case {
    int tag;
    std::function<bool(ResultMenusTest&)> arrived;
  };
  // The first three tags post to the service numbered one higher: tag 0 posts with 1, tag 1 with 2
  // and tag 2 with 3. The emptiness check comes first because the index after it needs an argument
  // to read.
  const std::vector<Case> cases = {
      {0,
       [](ResultMenusTest& t) {
         return !t.lastArgs(JavaMethods::postSNS).empty() &&
                t.lastArgs(JavaMethods::postSNS)[0] == engine::JavaValue(int32_t{1});
       }},
      {1,
       [](ResultMenusTest& t) {
         return !t.lastArgs(JavaMethods::postSNS).empty() &&
                t.lastArgs(JavaMethods::postSNS)[0] == engine::JavaValue(int32_t{2});
       }},
      {2,
       [](ResultMenusTest& t) {
         return !t.lastArgs(JavaMethods::postSNS).empty() &&
                t.lastArgs(JavaMethods::postSNS)[0] == engine::JavaValue(int32_t{3});
       }},
      {3, [](ResultMenusTest& t) { return t.callsTo(JavaMethods::postMail) == 1; }},
      {4, [](ResultMenusTest& t) { return t.callsTo(JavaMethods::showSupportReviewAlert) == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    freshScreen();
    tap("onClickShare");
    tapMenu(c.tag);
    EXPECT_TRUE(c.arrived(*this));
  }
  // The post's text names the kind and the deal; its link is the deal's share link.
  MyHelpers::resetPopupsAndToasts();
  screen = show(clear(83.45));
  frames(30);
  side->java.clearCalls();
  tap("onClickShare");
  tapMenu(0);
  const auto post = lastArgs(JavaMethods::postSNS);
  // Has to stop the test on a wrong count, since the lines below index into the list. std::get
  // throws if an argument is not a string.
  ASSERT_EQ(post.size(), 3u);
  EXPECT_NE(std::get<std::string>(post[1]).find("deal #2"), std::string::npos);
  // The link carries the one-based deal id, the same number the text shows, and not the index.
  EXPECT_EQ(std::get<std::string>(post[2]),
            MyHelpers::formatString(Constant::SNS_DEAL_SHARE_URL.c_str(), "en", kKind, kDealId));
}

TEST_F(ResultMenusTest, TheBackKeyOfAFreeDealGoesToTheTopScreen) {
  MyHelpers::deliverBackKey();
  frames(1);
  EXPECT_TRUE(runningScreenIs<AppliTopScene>());
}

}  // namespace
}  // namespace result_test
