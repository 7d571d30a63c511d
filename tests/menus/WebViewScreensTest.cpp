// The help, information and campaign screens with their web view on the Java side stand-in: the
// page each opens, the link commands asked from a platform thread and carried out on the game
// thread (a table per screen), the banner and the web area under the banner switch, and what the
// screen leaves behind when it goes.
#include "Classes/menus/WebViewScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/device/Device.h"
#include "engine/scene/Sprite.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"
#include "support/PackagedAssets.h"

namespace {

using bridge_test::JavaSide;
using foundation_test::PopupTest;

class WebViewScreensTest : public PopupTest {
 public:
  /// The test's own scene, beneath the screens it pushes.
  engine::Scene* base() const { return scene; }

  void SetUp() override {
    PopupTest::SetUp();
    usePackagedSheets();
    side = std::make_unique<JavaSide>();
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    engine::Device::setLanguage(engine::Language::English);
  }
  void TearDown() override {
    GameUser::restart();
    Constant::resetSettings();
    side.reset();
    PopupTest::TearDown();
  }

  /// The generated sprite sheets beside the copied layouts.
  void usePackagedSheets() { engine::testsupport::usePackagedPictures(folder.file("Published")); }

  /// Pushes the scene over the test's own, as the top screen's buttons do.
  void push(engine::Scene* next) {
    // An ASSERT in a helper leaves only the helper. A null scene is reported, but the calling test
    // goes on with whatever scene was running before.
    ASSERT_NE(next, nullptr);
    engine::Runtime::instance().pushScene(next);
    step();
  }

  /// Asks the standing filter about a link from another thread, as the platform does, then runs
  /// one frame; answers whether the view loads the link in place.
  bool follow(const std::string& link) {
    // A plain bool is enough, since join() orders the other thread's write before the read below.
    // It stays false when no filter is installed, so an absent filter looks like a refusal.
    bool inPlace = false;
    std::thread platform([&] {
      // Held over both the look at the slot and the call, so that the filter cannot be swapped in
      // between by a thread that takes the same lock.
      std::lock_guard<std::mutex> guard(myosservice::webViewLock());
      if (myosservice::webViewFilter()) inPlace = myosservice::webViewFilter()(1, link);
    });
    // Joining first means the filter has finished before the frame starts. That one frame is
    // enough for close:, while the delayed commands need further frames from the caller.
    platform.join();
    frames(1);
    return inPlace;
  }

  /// Frames of 25 ms, the app's frame time, finer than the delays under test.
  static void frames(int count) { engine::Runtime::instance().stepFrames(count, 0.025f); }

  // Looks at the newest call only, and gives an empty string when no address was opened, so a test
  // can check for either.
  std::string lastUrlOpened() const {
    const auto calls = side->callsTo(JavaMethods::openURL);
    return calls.empty() ? "" : std::get<std::string>(calls.back().args[0]);
  }

  std::unique_ptr<JavaSide> side;
};

TEST_F(WebViewScreensTest, TheHelpScreenOpensThePageOfTheLanguageOverTheWebArea) {
  for (auto [language, code] :
       {std::pair{engine::Language::English, "en"}, std::pair{engine::Language::Japanese, "ja"}}) {
    SCOPED_TRACE(code);
    engine::Device::setLanguage(language);
    push(HelpScene::createScene("", true));
    // The record is not cleared between the two languages, so the last call is the one made by the
    // screen just pushed.
    const auto views = side->callsTo(JavaMethods::createWebView);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(std::get<std::string>(views.back().args[0]),
              Constant::WAPI::BASE_URL_HTTP + "/common_contents/brasquel/help/" + code + "/pyramid.html");
    ASSERT_NE(HelpScene::sInstance, nullptr);
    // Fails only for a spinner that is visible although no setWebViewLoadEnd call was recorded; a
    // hidden spinner or a recorded call is enough to pass.
    EXPECT_FALSE(HelpScene::sInstance->loading->isVisible() &&
                 side->callsTo(JavaMethods::setWebViewLoadEnd).empty());
    // The pop takes effect in the step that follows, so the instance and the callback slots are
    // checked after it.
    engine::Runtime::instance().popScene();
    step();
    EXPECT_EQ(HelpScene::sInstance, nullptr);
    EXPECT_FALSE(MyOSService::hasWebViewCallbackFunc()) << "the slots are emptied when the screen leaves";
  }
  // One removal for each of the two screens: leaving a screen takes its native view away exactly
  // once.
  EXPECT_EQ(side->callsTo(JavaMethods::removeFromSuperview).size(), 2u);
}

// The banner switch: with banners on, the help and information screens create the shared banner once
// (later screens move it) and the web view stays off the banner's place; with them off no banner
// is made and the web area reaches 50 units lower and is 50 units taller. The campaign screen makes
// no banner and keeps its web area either way.
TEST_F(WebViewScreensTest, TheBannerSwitchDecidesTheAdvertAndTheWebArea) {
  struct Row {
    const char* name;
    std::function<engine::Scene*()> create;
    bool usesBanner;
    bool scaledSize;  // the view takes the bounding box's size, not the content size
  };
  const Row rows[] = {
      {"help", [] { return HelpScene::createScene("", true); }, true, false},
      {"information", [] { return InfoScene::createScene(true); }, true, true},
      {"campaign", [] { return CampaignScene::createScene(); }, false, false},
  };
  // createWebView gets the address first, then x, y, width and height as integers. Without a call
  // the result is an empty rectangle, so the comparison fails instead of reading past the end of
  // the list.
  auto webRect = [this] {
    const auto views = side->callsTo(JavaMethods::createWebView);
    if (views.empty()) return engine::Rect();
    const auto& a = views.back().args;
    return engine::Rect(float(std::get<int>(a[1])), float(std::get<int>(a[2])), float(std::get<int>(a[3])),
                        float(std::get<int>(a[4])));
  };
  // The platform gets whole pixels.
  auto native = [](engine::Vec2 at, engine::Size extent) {
    // int() cuts the fraction off, so 10.7 becomes 10. The expected rectangle loses the same
    // fractions as the integers sent to the platform, and the two can be compared exactly.
    const engine::Rect r = MyOSService::convertScenePointSize2NativeRect(at, extent);
    return engine::Rect(float(int(r.origin.x)), float(int(r.origin.y)), float(int(r.size.width)),
                        float(int(r.size.height)));
  };
  // Does nothing when the test's own scene is already running, since a further pop would take that
  // scene away.
  auto leave = [this] {
    if (engine::Runtime::instance().runningScene() == scene) return;
    engine::Runtime::instance().popScene();
    step();
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before row.create(), so that the screen is built and entered under the setting being
    // tested.
    GameUser::getInstance()->bannerUse = true;
    // The handle is static and outlives the screens. Left over from the row before, it would make
    // this screen move a banner instead of creating one, and the count of createAd calls would be
    // wrong.
    MyBaseScene::sAdhandle = AdHandle{};
    side = std::make_unique<JavaSide>();
    push(row.create());
    // The screen's layer is the last child of its scene; the cast gives the three screens one
    // common type to read the web and banner areas from.
    auto* shown =
        dynamic_cast<WebViewScene*>(engine::Runtime::instance().runningScene()->getChildren().back());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->webParent, nullptr);
    ASSERT_NE(shown->adParent, nullptr);
    const engine::Rect laidOut = shown->webParent->getBoundingBox();
    const engine::Vec2 origin = shown->webParent->getParent()->convertToWorldSpace(laidOut.origin);
    // Which size the view takes differs by screen: the information screen uses the scaled bounding
    // box, the others the unscaled content size.
    const engine::Size size = row.scaledSize ? laidOut.size : shown->webParent->getContentSize();
    // The 50 units are added in the web area's own space. Where the view takes the scaled size, a
    // vertical scale of 0.5 would turn them into 25; elsewhere the full 50 count.
    const float grown = 50 * (row.scaledSize ? shown->webParent->getScaleY() : 1.0f);
    // Kept for the second half, where the campaign screen must ask for exactly this rectangle
    // again.
    const engine::Rect withBanner = webRect();
    EXPECT_EQ(withBanner, native(origin, size)) << "as laid out";
    EXPECT_EQ(side->callsTo(JavaMethods::createAd).size(), row.usesBanner ? 1u : 0u);
    if (row.usesBanner) {
      const engine::Rect ad = shown->adParent->getBoundingBox();
      const engine::Vec2 adOrigin = shown->adParent->getParent()->convertToWorldSpace(ad.origin);
      // The banner's rectangle is drawn in by one unit on each side, so two areas that merely
      // share an edge do not count as overlapping.
      EXPECT_FALSE(engine::Rect(origin.x, origin.y, size.width, size.height)
                       .intersectsRect(engine::Rect(adOrigin.x + 1, adOrigin.y + 1, ad.size.width - 2,
                                                    ad.size.height - 2)))
          << "the web view leaves the banner's room";
      // Opened a second time without clearing the handle: the count stays at 1 and a moveAd call
      // appears, which shows that the banner survived the first screen.
      leave();
      push(row.create());
      EXPECT_EQ(side->callsTo(JavaMethods::createAd).size(), 1u) << "the next screen moves the banner";
      EXPECT_FALSE(side->callsTo(JavaMethods::moveAd).empty());
    }
    leave();

    GameUser::getInstance()->bannerUse = false;
    // Cleared again so that a banner left from the first half cannot affect the run without
    // banners.
    MyBaseScene::sAdhandle = AdHandle{};
    side = std::make_unique<JavaSide>();
    push(row.create());
    // y runs upwards, so reaching lower means a smaller y. An area at y 100 with height 300 and
    // scale 1 would become y 50 with height 350, its top edge unmoved.
    const engine::Rect expected =
        row.usesBanner ? native(origin - engine::Vec2(0, 50), engine::Size(size.width, size.height + grown))
                       : withBanner;
    EXPECT_EQ(webRect(), expected);
    EXPECT_TRUE(side->callsTo(JavaMethods::createAd).empty()) << "no banner without banners";
    leave();
  }
}

TEST_F(WebViewScreensTest, HelpPageCommandsAreCarriedOutOnTheGameThread) {
  struct Row {
    std::string link;
    bool inPlace;
    // The checks capture nothing and get the fixture as their argument. They reach it from
    // outside, which is why its members are public and base() hands out the inherited scene.
    std::function<void(WebViewScreensTest&)> check;
  };
  const std::string own = Constant::WAPI::BASE_URL_HTTP + "/common_contents/brasquel/help/en/more.html";
  const std::vector<Row> rows = {
      {"close:", false,
       [](WebViewScreensTest& t) {
         // The one frame run by follow() is already enough for the screen to be gone.
         EXPECT_EQ(HelpScene::sInstance, nullptr);
         EXPECT_EQ(engine::Runtime::instance().runningScene(), t.base()) << "popped";
         EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_2"}));
       }},
      {"review:", false,
       [](WebViewScreensTest& t) {
         EXPECT_EQ(t.lastUrlOpened(), Constant::APPSTORE_URL);
         EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_1"}));
       }},
      {"mailto:someone@example.com", false,
       [](WebViewScreensTest& t) {
         EXPECT_EQ(t.side->callsTo(JavaMethods::openSupportMail).size(), 1u);
         EXPECT_TRUE(t.lastUrlOpened().empty()) << "not a mail to the address in the link";
       }},
      {"backup:", false,
       [](WebViewScreensTest& t) {
         // The screen only leaves a request on the user and closes; the flag is what remains once
         // the help scene is gone.
         EXPECT_TRUE(GameUser::getInstance()->backupRequested);
         EXPECT_EQ(engine::Runtime::instance().runningScene(), t.base());
         EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_2"})) << "one sound only";
       }},
      {"https://www.example.com/news", false,
       [](WebViewScreensTest& t) { EXPECT_EQ(t.lastUrlOpened(), "https://www.example.com/news"); }},
      {own, true, [](WebViewScreensTest& t) { EXPECT_TRUE(t.lastUrlOpened().empty()); }},
      {"javascript:alert(1)", false,
       [](WebViewScreensTest& t) {
         EXPECT_TRUE(t.lastUrlOpened().empty());
         EXPECT_TRUE(effectsPlayed().empty());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    // Renewed before the screen is pushed, so the web view and an address opened by the link are
    // recorded in the same, otherwise empty, list.
    side = std::make_unique<JavaSide>();
    // The flag lives on the user and not on the screen, so a row must not inherit it from an
    // earlier one.
    GameUser::getInstance()->backupRequested = false;
    push(HelpScene::createScene("", true));
    // After the push, so that only sounds caused by the link are counted.
    engine::Audio::reset();
    EXPECT_EQ(follow(row.link), row.inPlace);
    row.check(*this);
    // close: and backup: have popped the screen themselves. The other rows leave it standing, and
    // it has to go before the next row pushes its own.
    if (engine::Runtime::instance().runningScene() != scene) {
      engine::Runtime::instance().popScene();
      step();
    }
  }
}

// A help view opened on a page of another origin (an opener's address) obeys none of its links'
// commands and opens nothing outside; it may only go back to the service's own pages.
TEST_F(WebViewScreensTest, APageOfAnotherOriginCommandsNothing) {
  push(HelpScene::createScene("http://elsewhere.example/rules.html", true));
  engine::Scene* shown = engine::Runtime::instance().runningScene();
  engine::Audio::reset();
  for (const char* link : {"close:", "tutorial:", "app://playdemo?", "review:", "mailto:x@example.com",
                           "backup:", "https://www.example.com/"}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(follow(link));
    // Longer than the tenth of a second that the tutorial and demo commands wait, so a command
    // that was wrongly accepted would show before the next link is asked.
    advance(0.2f);
  }
  EXPECT_EQ(engine::Runtime::instance().runningScene(), shown) << "still on the page";
  EXPECT_NE(HelpScene::sInstance, nullptr);
  EXPECT_FALSE(GameUser::getInstance()->backupRequested);
  EXPECT_TRUE(side->callsTo(JavaMethods::openURL).empty());
  EXPECT_TRUE(side->callsTo(JavaMethods::openSupportMail).empty());
  EXPECT_TRUE(effectsPlayed().empty());
  // Asked last, because a link that loads changes the current page, and the refusals above have to
  // be judged from the foreign one.
  EXPECT_TRUE(follow(Constant::WAPI::BASE_URL_HTTP + "/common_contents/brasquel/help/en/pyramid.html"));
}

TEST_F(WebViewScreensTest, TheDelayedHelpCommandsWaitATenthOfASecondAndDieWithTheScreen) {
  engine::Runtime& runtime = engine::Runtime::instance();
  // layerOf() gives null for a scene that does not hold the tutorial, so this can be asked of
  // whatever is running.
  auto tutorialShown = [&runtime] { return TutorialScene::layerOf(runtime.runningScene()) != nullptr; };
  push(HelpScene::createScene("", true));
  EXPECT_FALSE(follow("tutorial:"));
  // Only the 25 ms frame inside follow() has passed, so the delayed command is still waiting when
  // its screen is popped. The 0.2 seconds after that would be ample for it to fire if it had
  // outlived the screen.
  runtime.popScene();
  frames(1);
  advance(0.2f);
  EXPECT_FALSE(tutorialShown()) << "the screen went first";
  EXPECT_EQ(runtime.runningScene(), base());

  push(HelpScene::createScene("", true));
  EXPECT_FALSE(follow("tutorial:"));
  // Together with the frame inside follow() this makes three frames, 3 x 25 = 75 ms, still short
  // of the tenth of a second.
  frames(2);
  EXPECT_FALSE(tutorialShown()) << "75 ms after the link";
  // Five frames since the link, 125 ms, so the delay is over.
  frames(2);
  EXPECT_TRUE(tutorialShown());
  EXPECT_EQ(runtime.sceneStackSize(), 1u) << "in place of the whole stack";

  push(HelpScene::createScene("", true));
  // -1 stands for no kind played yet; an earlier test could have left a real one in this static.
  PlayScene::gameId2 = -1;
  PlayScene::demoPlay = false;
  EXPECT_FALSE(follow("app://playdemo?g=6&d=12"));
  // One frame after the link nothing has started: the demo waits like the tutorial does.
  EXPECT_FALSE(PlayScene::demoPlay);
  // With the frame inside follow() this is 125 ms, past the delay.
  frames(4);
  // The last kind played was unset: the first offered kind plays, not kind 0, and the query is unread.
  EXPECT_EQ(PlayScene::gameId2, Games::getGames().front());
  EXPECT_EQ(PlayScene::gameId, Constant::GAME_ID_SOLITAIRE);
  EXPECT_TRUE(PlayScene::demoPlay);
  EXPECT_EQ(PlayScene::gameId3, -1);
  // Both flags are static, so a later test that opens a play screen would otherwise inherit the
  // demo.
  PlayScene::demoPlay = PlayScene::autoPlay = false;
}

// Opened by the play menu in place of the play screen (not pushed), every way out leads to a new
// play screen.
TEST_F(WebViewScreensTest, AScreenThatReplacedThePlayScreenLeavesForANewOne) {
  const std::string rules =
      Constant::WAPI::BASE_URL_HTTP + "/common_contents/solitaire/rules/en/rules_pyramid.html";
  struct Way {
    const char* name;
    // Each screen is made only when its row runs. HelpScene and InfoScene each keep their current
    // screen in sInstance, so building them all up front would leave the leave functions acting on
    // the wrong one.
    std::function<engine::Scene*()> open;
    std::function<void(WebViewScreensTest&)> leave;
  };
  const std::vector<Way> ways = {
      {"the rules' close button", [rules] { return HelpScene::createScene(rules, false); },
       [](WebViewScreensTest&) { HelpScene::sInstance->onClickClose(); }},
      {"the rules' back key", [rules] { return HelpScene::createScene(rules, false); },
       [](WebViewScreensTest&) { HelpScene::sInstance->onBackKey(); }},
      {"the rules' close: link", [rules] { return HelpScene::createScene(rules, false); },
       [](WebViewScreensTest& t) { EXPECT_FALSE(t.follow("close:")); }},
      {"the rules' backup: link", [rules] { return HelpScene::createScene(rules, false); },
       [](WebViewScreensTest& t) { EXPECT_FALSE(t.follow("backup:")); }},
      {"the information's close button", [] { return InfoScene::createScene(false); },
       [](WebViewScreensTest&) { InfoScene::sInstance->onClickClose(); }},
      {"the information's back key", [] { return InfoScene::createScene(false); },
       [](WebViewScreensTest&) { InfoScene::sInstance->onBackKey(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    engine::Scene* shown = way.open();
    ASSERT_NE(shown, nullptr);
    // Replaces instead of pushing, to match the false given to createScene(): there is no scene
    // beneath to pop back to.
    MyHelpers::replaceScene(shown);
    frames(1);
    way.leave(*this);
    // Leaving asks for a scene change, which the next frame carries out; the running scene is read
    // after that.
    frames(1);
    engine::Scene* now = engine::Runtime::instance().runningScene();
    EXPECT_NE(now, shown);
    EXPECT_NE(dynamic_cast<PlayScene*>(now->getChildren().back()), nullptr) << "a new play screen";
    EXPECT_EQ(engine::Runtime::instance().sceneStackSize(), 1u) << "in place, not pushed";
  }
  // The backup: row raised this flag on the user.
  GameUser::getInstance()->backupRequested = false;
}

TEST_F(WebViewScreensTest, TheRulesPageShowsItsTitleAndReportsRule) {
  const std::string rules =
      Constant::WAPI::BASE_URL_HTTP + "/common_contents/solitaire/rules/en/rules_pyramid.html";
  push(HelpScene::createScene(rules, true));
  ASSERT_NE(HelpScene::sInstance, nullptr);
  // The same HelpScene serves help and rules; the address it was given picks the title picture and
  // the name reported.
  EXPECT_EQ(HelpScene::sInstance->title->getSpriteFrameName(), "rules_title_en");
  EXPECT_EQ(std::get<std::string>(side->callsTo(JavaMethods::createWebView).back().args[0]), rules);
  EXPECT_EQ(HelpScene::sInstance->analyticsScreenName(), "Rule");
}

TEST_F(WebViewScreensTest, InformationLinksAllOpenOutside) {
  push(InfoScene::createScene(true));
  ASSERT_NE(InfoScene::sInstance, nullptr);
  // INFO_URL_US is the address expected because SetUp chose English.
  EXPECT_EQ(std::get<std::string>(side->callsTo(JavaMethods::createWebView).back().args[0]),
            Constant::INFO_URL_US);
  struct Row {
    std::string link;
    // The whole list is compared, so an extra address opened beside the expected one fails the row
    // as well.
    std::vector<std::string> opened;
    std::vector<std::string> sounds;
    int mails;
  };
  const std::string own = Constant::INFO_URL_US + "more.html";
  // The Facebook row expects the configured page and not the link's own path. The own row shows
  // that even an address below the information page is sent outside, and the intent: row must
  // leave no trace at all.
  const std::vector<Row> rows = {
      {"mailto:support@example.com", {}, {"se_bpop_1"}, 1},
      {"https://www.facebook.com/anything", {Constant::ZEV_APP_FACEBOOK_URL}, {}, 0},
      {own, {own}, {}, 0},
      {"market://details?id=x", {"market://details?id=x"}, {}, 0},
      {"intent://evil", {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    // The screen is pushed once and stays up for all rows, since none of these links closes it;
    // only the recorded calls and the sounds start afresh.
    side = std::make_unique<JavaSide>();
    engine::Audio::reset();
    EXPECT_FALSE(follow(row.link));
    std::vector<std::string> opened;
    for (const auto& c : side->callsTo(JavaMethods::openURL))
      opened.push_back(std::get<std::string>(c.args[0]));
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(effectsPlayed(), row.sounds);
    EXPECT_EQ(static_cast<int>(side->callsTo(JavaMethods::openSupportMail).size()), row.mails);
  }
  // The platform cannot open the maker's page: the link itself is opened instead.
  side = std::make_unique<JavaSide>();
  // Answers false for the configured page alone and true for any other address, so the second
  // attempt can succeed.
  side->answer(JavaMethods::openURL, [](const std::vector<engine::JavaValue>& args) {
    return engine::JavaValue(std::get<std::string>(args[0]) != Constant::ZEV_APP_FACEBOOK_URL);
  });
  EXPECT_FALSE(follow("https://www.facebook.com/page"));
  // Two attempts: the configured page, which is refused, then the link that was followed.
  EXPECT_EQ(side->callsTo(JavaMethods::openURL).size(), 2u);
  EXPECT_EQ(lastUrlOpened(), "https://www.facebook.com/page");
}

TEST_F(WebViewScreensTest, TwoQuickReviewTapsShowTheDialogOnce) {
  push(InfoScene::createScene(true));
  InfoScene::sInstance->onClickReview();
  // The second tap comes 0.2 seconds after the first and is swallowed. The third comes 0.5 seconds
  // after the second, 0.7 after the first, and is obeyed, so the guard ends somewhere between.
  advance(0.2f);
  InfoScene::sInstance->onClickReview();
  EXPECT_EQ(side->callsTo(JavaMethods::showSupportReviewAlert).size(), 1u);
  advance(0.5f);
  InfoScene::sInstance->onClickReview();
  EXPECT_EQ(side->callsTo(JavaMethods::showSupportReviewAlert).size(), 2u);
}

// The settings popup's campaign tab replaces a scene that the popup holds paused; a page that ends
// loading before the campaign screen's scene runs still hides the spinner.
TEST_F(WebViewScreensTest, APageThatLoadsAtOnceHidesTheSpinnerOfAScreenThatReplacesAPausedScene) {
  const std::vector<std::pair<const char*, std::function<engine::Scene*()>>> screens = {
      {"campaign", [] { return CampaignScene::createScene(); }},
      {"help", [] { return HelpScene::createScene("", false); }},
      {"information", [] { return InfoScene::createScene(false); }},
  };
  for (const auto& [name, create] : screens) {
    SCOPED_TRACE(name);
    engine::Scene* paused = engine::Scene::create();
    engine::Runtime::instance().replaceScene(paused);
    step();
    // Paused before the new screen is created, so each screen is built while the running scene
    // stands still, as it does beneath the popup.
    MyHelpers::pauseAll(paused, nullptr);
    engine::Scene* shown = create();
    ASSERT_NE(shown, nullptr);
    // Taken from the new scene itself, because that scene is not the running one yet.
    auto* web = dynamic_cast<WebViewScene*>(shown->getChildren().back());
    ASSERT_NE(web, nullptr);
    MyHelpers::replaceScene(shown);
    // No frame has run since replaceScene(), so the answer arrives while the old paused scene is
    // still in charge. The three frames after it, 75 ms, have to be enough both to change scenes
    // and to hide the spinner.
    MyOSService::answerWebViewLoadEnd(web->webViewId, true);
    frames(3);
    ASSERT_EQ(engine::Runtime::instance().runningScene(), shown);
    EXPECT_FALSE(web->loading->isVisible());
    EXPECT_FALSE(web->loadingBack->isVisible());
  }
}

TEST_F(WebViewScreensTest, TheCampaignScreenOpensItsPageWithACacheBusterAndObeysItsLinks) {
  push(CampaignScene::createScene());
  ASSERT_NE(CampaignScene::sInstance, nullptr);
  const std::string url = std::get<std::string>(side->callsTo(JavaMethods::createWebView).back().args[0]);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test. What
  // follows dummy= is left out of the comparison because it is there to vary.
  EXPECT_EQ(url.rfind(Constant::CAMPAIGN::BASE_URL + "/html_en/index_android.html?dummy=", 0), 0u) << url;
  EXPECT_TRUE(CampaignScene::sInstance->isExistNativeView());
  // Pages of the campaign load in place; a download link of another host starts nothing.
  EXPECT_TRUE(follow(Constant::CAMPAIGN::BASE_URL + "/html_en/page2.html"));
  EXPECT_FALSE(follow("http://elsewhere.example/campaign_download?cardback=x.png&campaign_key=k"));
  // The refusal has to stop the download too: a false answer alone would look the same for a
  // download that had been accepted.
  EXPECT_FALSE(CampaignScene::isDownloading());
  EXPECT_FALSE(follow("https://www.example.com/"));
  EXPECT_EQ(lastUrlOpened(), "https://www.example.com/");
  EXPECT_FALSE(follow("tutorial:")) << "not a command of the campaign page";
  // The campaign layer is still the last child of the running scene, so the refused tutorial link
  // has changed nothing.
  EXPECT_EQ(engine::Runtime::instance().runningScene()->getChildren().back(), CampaignScene::sInstance);
  // "close:" leaves for a new play screen, past the click guard.
  advance(0.6f);
  // Cleared just before the link, so the one sound expected below can only come from closing.
  engine::Audio::reset();
  EXPECT_FALSE(follow("close:"));
  EXPECT_EQ(CampaignScene::sInstance, nullptr);
  frames(1);
  // This screen was pushed over the test's scene, yet close: leads to a play screen and not back
  // to the scene beneath, unlike the help screen when it is pushed.
  EXPECT_NE(dynamic_cast<PlayScene*>(engine::Runtime::instance().runningScene()->getChildren().back()),
            nullptr);
  EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"se_bpop_2"}));
}

}  // namespace
