// The app-parameter document fetched from the local service and applied: lives, advert rule and
// banner switch, reminders, messages once per revision with their picture and link, the forced
// update that never answers, failed fetches that change nothing, and bad documents that keep the
// defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppParamsFixture.h"
#include "Classes/menus/MessageScene.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

namespace {

using player_test::AppParamsTest;

// Most tests follow one path: serve() sets the document, fetch() runs the request, and `answers`
// collects what the app reports back. An entry of true means the document was applied, false that
// it was not, and an empty list that the player's flow is still waiting.
class GameUserParamsTest : public AppParamsTest {
 protected:
  /// The links the app opened outside itself.
  std::vector<std::string> openedLinks() const {
    std::vector<std::string> links;
    // Recorded calls pile up until clearCalls(), so a test that compares links case by case has to
    // clear them at the start of each pass.
    for (const engine::JavaCallRecord& c : side->callsTo(JavaMethods::openURL)) {
      links.push_back(std::get<std::string>(c.args.at(0)));
    }
    return links;
  }
  /// Presses OK or close on the message on screen and lets it slide out.
  static void answerMessage(bool ok) {
    MessageScene* popup = front<MessageScene>();
    // An ASSERT in a helper returns from the helper, not from the test, so after a missing popup
    // the caller's own expectations still run.
    ASSERT_NE(popup, nullptr);
    if (ok) {
      popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
    } else {
      popup->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    }
    settle();
  }
  // Joins the date and time the service reports into one "date time" text and turns it into
  // seconds since 1970, so a timer can be compared with the server's clock instead of the
  // device's.
  int64_t syncedServerTime() const {
    return static_cast<int64_t>(MyHelpers::strDateTimeTo19700101Sec(std::string(player_test::kServerDate) +
                                                                    " " + player_test::kServerTime));
  }
};

// Both cases run the same checks, so a document without a life object must still start the timer,
// record the greeting and apply the advert rules. Only the number of lives differs, 3 against 0.
TEST_F(GameUserParamsTest, TheFirstDocumentGivesTheFirstLivesAndTheRulesOfTheService) {
  struct Case {
    const char* name;
    // Spliced in directly after the opening brace, so a fragment that is not empty must end with
    // its own comma to keep the document valid JSON.
    const char* life;
    int lives;
  };
  const Case cases[] = {
      {"three initial lives", R"("life": {"initialLife": 3, "maxLife": 8, "recoverMaxLife": 4},)", 3},
      {"no life object", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts as a fresh device: an emptied store under its own file, then a restarted
    // GameUser that reads from it. `user` has to be reassigned, because restart() returns the
    // object to use from then on.
    store.clear();
    ASSERT_TRUE(store.open(folder.file(std::string(c.name) + ".plist")));
    user = GameUser::restart();
    answers.clear();
    serve(std::string("{") + c.life + R"(
      "dailyPresentRandom": [4, 7.9],
      "ad": {"interstitial": {"percentage": 25}, "banner": {"use": "Off"}},
      "notification": {"unuseMessages": [{"hour": 24, "ja": "あした", "en": "tomorrow"}]}})");
    side->java.clearCalls();
    fetch();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(user->life, c.lives);
    // The fallback of -5 is neither 3 nor 0, so a key that was never written cannot pass for a
    // stored result.
    EXPECT_EQ(store.getInt("life", -5), c.lives);
    // The start time must be the server's time, which keeps the recovery period independent of the
    // device's clock.
    EXPECT_EQ(user->lifeRecoveryStartTime, syncedServerTime()) << "the first lives start the timer";
    EXPECT_EQ(store.getInt("message.key.initialMessage", 0), 1);
    // Each number becomes a pair with 13 in front, and the fraction is cut, not rounded: 4 gives
    // {13, 4} and 7.9 gives {13, 7}.
    EXPECT_EQ(user->dailyPresentRandom, (std::vector<std::pair<int, int>>{{13, 4}, {13, 7}}));
    EXPECT_FALSE(user->bannerUse);
    EXPECT_EQ(side->callsTo(JavaMethods::setBannerAdUse).size(), 1u);
    EXPECT_EQ(store.getString("ad.digit", ""), user->createAdMD5());
    // The elements of a braced list are evaluated from left to right, so the vector holds four
    // consecutive results in order. With a share of 25 the first three calls say no and the fourth
    // says yes.
    const std::vector<bool> rule = {user->checkInterstitialAd(), user->checkInterstitialAd(),
                                    user->checkInterstitialAd(), user->checkInterstitialAd()};
    EXPECT_EQ(rule, (std::vector<bool>{false, false, false, true})) << "one result in four";
    ASSERT_EQ(user->unuseMessages.size(), 1u);
    EXPECT_EQ(user->unuseMessages[0].en, "tomorrow");
  }
  EXPECT_EQ(user->maxLife, 10) << "the defaults of the last document, without its life object";
  // The next start reads what the document left.
  user = GameUser::restart();
  // Nothing is fetched after this restart. The defaults are a banner in use and a share of 0, so
  // false and 25 can only come from the store.
  EXPECT_FALSE(user->bannerUse) << "the digest matches what was stored";
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 25);
}

TEST_F(GameUserParamsTest, ALifeObjectIsStoredAndTheRecoveryTimerStarts) {
  serve(R"({"life": {"initialLife": 3, "maxLife": 8, "recoverMaxLife": 4, "recoverySec": 120}})");
  fetch();
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The fallbacks of 0 in the store checks below differ from the served values, so both the fields
  // and their stored copies are proven.
  EXPECT_EQ(user->life, 3);
  EXPECT_EQ(user->maxLife, 8);
  EXPECT_EQ(user->recoverMaxLife, 4);
  EXPECT_EQ(user->lifeRecoverySec, 120);
  EXPECT_EQ(store.getInt("maxLife", 0), 8);
  EXPECT_EQ(store.getInt("recoverMaxLife", 0), 4);
  EXPECT_EQ(store.getInt("lifeRecoverySec", 0), 120);
  EXPECT_EQ(user->getRecoveryLifeSec(), 120);
  // A later document finds the life set and only answers.
  answers.clear();
  // An initialLife of 9 must not replace the 3 lives already held. The missing recoverySec does
  // have an effect, because the life object is still read for its other values.
  serve(R"({"life": {"initialLife": 9, "recoverMaxLife": 4}})");
  fetch();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(user->life, 3);
  // Three periods are possible: the document's own value, here 120 before; 60 for a life object
  // that names none; and 900 when there is no readable life object.
  EXPECT_EQ(user->lifeRecoverySec, 60) << "the default of a life object without a period";
}

// The first-run registration fetches the document under the nickname popup, which pauses the whole
// running scene; the answer must still come, whether the document was applied or not.
TEST_F(GameUserParamsTest, TheAnswerComesWhileAPopupPausesTheRunningScene) {
  // One root reaches the service and the other a port where nothing listens, so both the success
  // and the failure path are tried under the pause.
  const std::string roots[] = {service.url(""), "http://127.0.0.1:" + std::to_string(fixtures::closedPort())};
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    ASSERT_TRUE(useSettings(root));
    serve(R"({"life": {"initialLife": 3}})");
    // Pausing before the fetch means the answer cannot depend on anything the running scene would
    // have to run itself.
    MyHelpers::pauseAll(engine::Runtime::instance().runningScene(), nullptr);
    answers.clear();
    fetch();
    EXPECT_EQ(answers, std::vector<bool>{root == service.url("")});
    // Both passes share the running scene, so it is resumed before the next one pauses it again.
    MyHelpers::resumeAll(engine::Runtime::instance().runningScene());
  }
}

TEST_F(GameUserParamsTest, AFetchWithoutAUsableReplyAnswersFalseAndChangesNothing) {
  struct Case {
    const char* name;
    std::string root;
    std::string document;
  };
  // The first document lacks its last closing brace, so it is not valid JSON. The second is well
  // formed but is never reached, because its root points at a closed port.
  const Case cases[] = {
      {"the service fails", service.url(""), R"({"life": {"initialLife": 3})"},
      {"nothing listens", "http://127.0.0.1:" + std::to_string(fixtures::closedPort()), "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(useSettings(c.root));
    serve(c.document);
    answers.clear();
    fetch();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The value -1 means that no document has set the lives yet. An applied document without a
    // life object would leave 0, so this check tells the two apart.
    EXPECT_EQ(user->life, -1);
    // An applied first document writes these three keys. Their absence lets a later successful
    // fetch still count as the first one.
    EXPECT_FALSE(store.exists("life"));
    EXPECT_FALSE(store.exists("message.key.initialMessage"));
    EXPECT_FALSE(store.exists("ad.digit"));
  }
}

TEST_F(GameUserParamsTest, ANewerMinimumVersionShowsTheForcedUpdateAndNeverAnswers) {
  // The first document skips the version check, so the device has to be past it for the forced
  // update to appear.
  notFirstDocument();
  serve(R"({"version": {"minVersionAndroid": "2.0.0", "minVersionIOS": "9.0", "text_en": "Please update."},
            "ad": {"interstitial": {"percentage": 50}},
            "notification": {"unuseMessages": [{"hour": 2, "en": "come back"}]},
            "message": {"title_en": "News", "text_en": "Later", "revision": 5}})");
  fetch();
  MessageScene* popup = front<MessageScene>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->forced);
  EXPECT_EQ(popup->detailLabel->getText(), "Please update.");
  EXPECT_EQ(popup->titleLabel->getText(), "");
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 50) << "the rest of the document is applied all the same";
  ASSERT_EQ(user->unuseMessages.size(), 1u);
  EXPECT_EQ(store.getInt("message.key.message", 0), 0) << "the news waits behind the update";
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  popup->onBackKey();
  settle();
  // Comparing pointers shows that the same popup survived both inputs, not that a new one took its
  // place.
  EXPECT_EQ(front<MessageScene>(), popup) << "the popup stays";
  // OK and the back key were both used, yet one link is expected: OK opens the store page and the
  // back key opens nothing.
  EXPECT_EQ(openedLinks(), std::vector<std::string>{Constant::APPSTORE_URL});
  EXPECT_TRUE(answers.empty());
}

TEST_F(GameUserParamsTest, VersionsAreComparedByTheirNumbers) {
  struct Case {
    const char* minimum;
    const char* installed;
    bool forced;
  };
  // Parts are compared as numbers, so 1.10 is newer than 1.9, although it sorts before it as text.
  // A missing part counts as 0, which makes 1.2 equal to 1.2.0. An empty version on either side
  // forces nothing.
  const Case cases[] = {
      {"2.0.0", "1.9.9", true}, {"1.10", "1.9", true},     {"1.9", "1.10", false}, {"1.2", "1.2.0", false},
      {"1.2.1", "1.2", true},   {"1.9.9", "1.9.9", false}, {"", "1.0", false},     {"3.0", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " against " + c.installed);
    // A forced popup does not close by itself, so without this reset the one from an earlier case
    // would still be in front when the next case expects none.
    MyHelpers::resetPopupsAndToasts();
    myosservice::state().appVersion = c.installed;
    picojson::object version;
    version["minVersionAndroid"] = picojson::value(c.minimum);
    // Called directly, without a fetch; the result has to agree with whether a popup came up.
    EXPECT_EQ(user->checkVersionAndMessage(picojson::value(version), {}), c.forced);
    EXPECT_EQ(front<MessageScene>() != nullptr, c.forced);
  }
}

TEST_F(GameUserParamsTest, AMessageShowsOncePerRevisionWithItsPicture) {
  notFirstDocument();
  // A message shows when its revision is above the stored one, so 1 here lets revision 2 through.
  store.setInt("message.key.message", 1);
  const std::string document = R"({"message": {"title_en": "News", "text_en": "New designs",
      "image": ")" + service.url("/common_contents/brasquel/app_data/message_image.png") +
                               R"(", "imageScale": 0.5, "revision": 2, "url": "https://example.org/news"}})";
  serve(document);
  fetch();
  MessageScene* popup = front<MessageScene>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleLabel->getText(), "News");
  EXPECT_TRUE(popup->image->isVisible());
  EXPECT_TRUE(std::filesystem::exists(folder.file("writable/messageImage.png")));
  EXPECT_EQ(store.getInt("message.key.message", 0), 2) << "stored when shown";
  EXPECT_TRUE(answers.empty()) << "only once the player has answered";
  answerMessage(false);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(openedLinks().empty()) << "close opens no link";

  // The same document again: revision 2 is no longer above the stored 2, so the answer is added at
  // once and no popup opens.
  fetch();
  EXPECT_EQ(answers, (std::vector<bool>{true, true})) << "the same revision answers at once";
  EXPECT_EQ(front<MessageScene>(), nullptr);
}

TEST_F(GameUserParamsTest, TheNextMessageShowsItsOwnPictureNotTheCachedOne) {
  notFirstDocument();
  const std::string picture = service.url("/common_contents/brasquel/app_data/message_image.png");
  serve(R"({"message": {"title_en": "First", "image": ")" + picture + R"(", "revision": 2}})");
  fetch();
  ASSERT_NE(front<MessageScene>(), nullptr);
  EXPECT_EQ(front<MessageScene>()->image->getContentSize(), engine::Size(200, 100));
  // The first message must be gone before the next fetch, so that the popup in front afterwards is
  // the second one.
  answerMessage(true);

  serve(R"({"message": {"title_en": "Second", "image": ")" + picture + R"(", "revision": 3}})");
  // 40 by 20 pixels of four bytes each make 3200 bytes. The size differs from the first picture's
  // 200 by 100, which is how the two are told apart.
  engine::Ref<engine::Image> small(
      engine::Image::createWithPixels(40, 20, std::vector<uint8_t>(40 * 20 * 4, 200)));
  ASSERT_TRUE(small->savePng(folder.file("small.png"), true));
  // The address in the document stays the same while the file behind it changes, so a size of 200
  // by 100 afterwards would mean that the saved picture was reused.
  service::setAppParamFiles(folder.file("params.json"), folder.file("small.png"));
  fetch();
  ASSERT_NE(front<MessageScene>(), nullptr);
  EXPECT_EQ(front<MessageScene>()->image->getContentSize(), engine::Size(40, 20));
}

TEST_F(GameUserParamsTest, AMessageWithoutItsPictureOrTextBehavesAsTheServiceMeantIt) {
  notFirstDocument();
  // A picture that cannot be fetched: the message shows without it and counts as shown.
  serve(R"({"message": {"title_en": "News", "image": ")" + service.url("/no/such/picture.png") +
        R"(", "revision": 3}})");
  fetch();
  MessageScene* popup = front<MessageScene>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->image->isVisible());
  EXPECT_EQ(store.getInt("message.key.message", 0), 3);
  answerMessage(true);
  EXPECT_EQ(answers, std::vector<bool>{true});

  // Neither title nor text in the device's language: never shown, nothing stored.
  answers.clear();
  serve(R"({"message": {"title_ja": "お知らせ", "text_ja": "日本語だけ", "revision": 9}})");
  fetch();
  EXPECT_EQ(front<MessageScene>(), nullptr);
  // Storing 9 for a message nobody saw would hold back later readable messages up to that
  // revision, so the 3 must stay.
  EXPECT_EQ(store.getInt("message.key.message", 0), 3);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GameUserParamsTest, OkOpensThePlatformsLinkInAWebOrStoreSchemeOnly) {
  struct Case {
    const char* name;
    const char* links;
    std::vector<std::string> opened;
  };
  // The Android link wins over the shared one, which serves as the fallback. A link with another
  // scheme is dropped, and the message still closes and answers like one without a link.
  const Case cases[] = {
      {"both links",
       R"("urlAndroid": "market://details?id=x", "url": "https://example.org/")",
       {"market://details?id=x"}},
      {"the shared link only", R"("url": "https://example.org/")", {"https://example.org/"}},
      {"another scheme", "\"url\": \"javascript:alert(1)\"", {}},
      {"no link", "", {}},
  };
  notFirstDocument();
  int revision = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    side->java.clearCalls();
    answers.clear();
    // The revision rises before use, giving 2, 3, 4 and 5, so each message is newer than the one
    // stored before it; a repeated number would show no popup to answer. The comma is added only
    // when there is a link fragment, which keeps the JSON valid.
    serve(R"({"message": {"title_en": "News", )" + std::string(c.links) + (*c.links ? ", " : "") +
          R"("revision": )" + std::to_string(++revision) + "}}");
    fetch();
    answerMessage(true);
    EXPECT_EQ(openedLinks(), c.opened);
    EXPECT_EQ(answers, std::vector<bool>{true});
  }
}

TEST_F(GameUserParamsTest, TheBackKeyOnAMessageAnswersAsCloseSoTheFlowGoesOn) {
  notFirstDocument();
  serve(R"({"message": {"title_en": "News", "url": "https://example.org/", "revision": 2}})");
  fetch();
  ASSERT_NE(front<MessageScene>(), nullptr);
  MyHelpers::deliverBackKey();
  settle();
  EXPECT_EQ(front<MessageScene>(), nullptr);
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The message carries a valid link that OK would open, so an empty list shows that the back key
  // took the close path.
  EXPECT_TRUE(openedLinks().empty());
}

TEST_F(GameUserParamsTest, TheInitialMessageShowsOnlyFromRevisionTwoAndTheLivesFollowIt) {
  // A minimum version of 9.0 is included so that a version check on the first document would be
  // noticed as a forced popup.
  serve(R"({"life": {"initialLife": 4}, "version": {"minVersionAndroid": "9.0"},
            "initialMessage": {"title_en": "Welcome", "revision": 2}})");
  fetch();
  ASSERT_NE(front<MessageScene>(), nullptr);
  EXPECT_FALSE(front<MessageScene>()->forced) << "the first document skips the version check";
  EXPECT_EQ(user->life, -1) << "the lives wait for the answer";
  EXPECT_TRUE(answers.empty());
  answerMessage(true);
  EXPECT_EQ(user->life, 4);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(store.getInt("message.key.initialMessage", 0), 2);

  // On another fresh device a greeting of revision 1 is never shown.
  store.clear();
  ASSERT_TRUE(store.open(folder.file("second.plist")));
  user = GameUser::restart();
  answers.clear();
  // The greeting names no revision and so counts as revision 1, which is recorded without being
  // shown. With no popup to wait for, the lives are set during the same fetch.
  serve(R"({"life": {"initialLife": 4}, "initialMessage": {"title_en": "Welcome"}})");
  fetch();
  EXPECT_EQ(front<MessageScene>(), nullptr);
  EXPECT_EQ(user->life, 4);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GameUserParamsTest, EachLoaderKeepsItsValuesForAValueItCannotReadAndNamesIt) {
  struct Case {
    const char* document;
    const char* logged;  // the fragment of the warning that names the value
    // Runs after the fetch and checks the values belonging to the case. An ASSERT inside it leaves
    // just the lambda.
    std::function<void(GameUser*)> kept;
  };
  const Case cases[] = {
      {R"({"dailyPresentRandom": "many"})", "\"dailyPresentRandom\" is not a list",
       [](GameUser* u) { EXPECT_TRUE(u->dailyPresentRandom.empty()); }},
      {R"({"dailyPresentRandom": [4, "x"]})", "a daily present is no number",
       [](GameUser* u) {
         // The list is read item by item: the 4 before the unreadable entry is kept and becomes
         // {13, 4}.
         EXPECT_EQ(u->dailyPresentRandom, (std::vector<std::pair<int, int>>{{13, 4}}));
       }},
      {R"({"life": {"maxLife": "7", "recoverySec": [1]}})", "\"maxLife\" is not a number",
       [](GameUser* u) {
         EXPECT_EQ(u->maxLife, 10);
         EXPECT_EQ(u->lifeRecoverySec, 60) << "the document's own default";
         EXPECT_EQ(u->life, 5);
       }},
      {R"({"download": {"card": "c3", "cardBack": [{"unlock": "5"}]}})", "\"card\" is not a list",
       [](GameUser* u) {
         // The two lists are read independently. The unreadable card list leaves the held entry in
         // place, while the card back entry is still added, with 0 for its text "5" and an empty
         // url.
         EXPECT_EQ(u->downloadCards, (std::vector<GameUser::DownloadItem>{{10, "kept"}}));
         EXPECT_EQ(u->downloadCardBacks, (std::vector<GameUser::DownloadItem>{{0, ""}}));
       }},
      {R"({"ad": {"interstitial": {"percentage": "half"}, "banner": {"use": 1}}})",
       "\"percentage\" is not a number",
       [](GameUser* u) {
         EXPECT_FLOAT_EQ(u->interstitialPercentage, 0);
         EXPECT_FALSE(u->bannerUse) << "a banner without a word stays as it was";
       }},
      {R"({"notification": {"unuseMessages": [{"hour": "3", "en": "later"}]}})", "\"hour\" is not a number",
       [](GameUser* u) {
         ASSERT_EQ(u->unuseMessages.size(), 1u);
         // An unreadable hour becomes 0 and does not cost the reminder its readable text.
         EXPECT_FLOAT_EQ(u->unuseMessages[0].hour, 0);
         EXPECT_EQ(u->unuseMessages[0].en, "later");
       }},
      {R"({"campaign": {"campaign": true, "campaign_key": 5}})", "\"campaign\" is not a text",
       [](GameUser* u) {
         EXPECT_FALSE(u->pendingCampaign.campaign);
         EXPECT_TRUE(u->campaignDownloadList.empty());
       }},
      {R"({"version": {"minVersionAndroid": 2}})", "\"minVersionAndroid\" is not a text",
       [](GameUser*) { EXPECT_EQ(front<MessageScene>(), nullptr) << "no forced update"; }},
      {R"({"message": {"title_en": 5, "text_en": 6}})", "\"title_en\" is not a text",
       [](GameUser*) { EXPECT_EQ(front<MessageScene>(), nullptr) << "nothing readable to show"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // Clearing comes first, so that nothing a previous case stored reaches the restarted user.
    store.clear();
    notFirstDocument();
    store.setBool("ad.banner", false);
    user = GameUser::restart();
    // The banner is in use by default, so false is the value that shows whether an unreadable
    // switch left it alone.
    user->bannerUse = false;
    user->downloadCards = {{10, "kept"}};
    // Created inside the loop and after the restart, so the warning has to come from this case's
    // own fetch.
    engine::testsupport::LogCapture log;
    answers.clear();
    serve(c.document);
    fetch();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(log.has(engine::LogPriority::Warn, c.logged)) << log.text();
    c.kept(user);
  }
}

TEST_F(GameUserParamsTest, ADocumentOfWrongTypesKeepsEveryDefaultAndSaysSo) {
  engine::testsupport::LogCapture log;
  serve(R"({"dailyPresentRandom": "many", "life": "lots",
            "ad": {"interstitial": {"percentage": "half"}, "banner": {"use": 1}},
            "notification": {"unuseMessages": {"hour": 3}}, "campaign": 7, "download": [],
            "version": "2.0", "message": ["News"], "initialMessage": 5})");
  // A value held beforehand shows that an unreadable list empties the daily presents and does not
  // leave the old ones in place.
  user->dailyPresentRandom = {{13, 1}};
  fetch();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(user->dailyPresentRandom.empty());
  EXPECT_EQ(user->life, 0) << "a life that is no object counts as absent";
  EXPECT_EQ(user->maxLife, 10);
  EXPECT_EQ(user->lifeRecoverySec, 900);
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 0);
  EXPECT_TRUE(user->bannerUse);
  EXPECT_TRUE(user->unuseMessages.empty());
  EXPECT_EQ(front<MessageScene>(), nullptr);
  int warnings = 0;
  for (const auto& line : log.lines()) {
    if (line.text.find("app parameters") != std::string::npos) ++warnings;
  }
  EXPECT_GE(warnings, 6) << "each unreadable value is named";

  // Unknown members and out-of-range values: the known ones apply, the share stays within 0 to 100.
  answers.clear();
  // A share of 1e-30 percent means one advert in about 1e32 results, far beyond the range of an
  // int, so the rule must cope with that number and simply say no.
  serve(R"({"kind": "unknown", "ad": {"interstitial": {"percentage": 1e-30}, "banner": {"use": "TRUE"}},
            "life": {"maxLife": 7}})");
  fetch();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(user->bannerUse);
  EXPECT_GT(user->interstitialPercentage, 0);
  EXPECT_FALSE(user->checkInterstitialAd()) << "a tiny share still counts results without overflowing";
  // The lives were already set to 0 by the document before, yet maxLife still changes from 10 to
  // 7: only initialLife is bound to the first time.
  EXPECT_EQ(user->maxLife, 7);
}

// Values are looked up by name, so members the app does not know (a new top-level kind, a design
// kind in the download lists, another reminder list) are never read: what the app holds stays.
TEST_F(GameUserParamsTest, MembersOfUnknownKindsAreIgnoredAndChangeNothing) {
  notFirstDocument();
  // These values differ from the defaults, so a reset to defaults would be noticed as well as an
  // overwrite.
  user->life = 4;
  user->maxLife = 8;
  user->bannerUse = true;
  user->interstitialPercentage = 25;
  user->downloadCards = {{10, "cards"}};
  user->downloadCardBacks = {{20, "backs"}};
  user->downloadBackgrounds = {{30, "backgrounds", false}};
  user->unuseMessages = {{24, "ja", "en"}};
  user->dailyPresentRandom = {{13, 2}};
  // The one known value with content is the daily present of 2. It reads as {13, 2}, the pair
  // already held, so the comparison below holds after it is applied.
  serve(R"({"dailyPresentRandom": [2], "sticker": {"unlock": 1},
            "download": {"sleeve": [{"unlock": 1, "url": "sleeve_1.png"}]},
            "notification": {"pushMessages": [{"hour": 1, "en": "now"}]}})");
  fetch();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(user->life, 4);
  EXPECT_EQ(user->maxLife, 8);
  EXPECT_TRUE(user->bannerUse);
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 25);
  EXPECT_EQ(user->downloadCards, (std::vector<GameUser::DownloadItem>{{10, "cards"}}));
  EXPECT_EQ(user->downloadCardBacks, (std::vector<GameUser::DownloadItem>{{20, "backs"}}));
  ASSERT_EQ(user->downloadBackgrounds.size(), 1u);
  EXPECT_EQ(user->downloadBackgrounds[0].url, "backgrounds");
  EXPECT_FALSE(user->downloadBackgrounds[0].bottomLeft);
  ASSERT_EQ(user->unuseMessages.size(), 1u);
  EXPECT_EQ(user->unuseMessages[0].en, "en");
  EXPECT_EQ(user->dailyPresentRandom, (std::vector<std::pair<int, int>>{{13, 2}}));
  EXPECT_FALSE(user->pendingCampaign.campaign);
  EXPECT_EQ(front<MessageScene>(), nullptr);
}

}  // namespace

namespace {

struct Language {
  engine::Language language;
  // Used in three places: the member names title_ and text_ in the document, the screenshot's file
  // name and the test's name. It must therefore be unique and made of characters that gtest
  // accepts in names.
  const char* suffix;
  const char* title;
  // Pasted into the JSON without escaping, so a line break is written as a backslash and an n for
  // the JSON parser to turn into a real one, and a quotation mark would end the text early.
  const char* text;
};

// The service's message as the player sees it, with the picture fetched from the service.
class ServerMessageScreenshotTest : public player_test::AppParamsTest,
                                    public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    AppParamsTest::SetUp();
    ASSERT_TRUE(engine::installFontMeasurer());
    // The language is set before the localized strings are reset, so that texts looked up from
    // then on are in the language of this case.
    engine::Device::setLanguage(GetParam().language);
    LocalizedStrings::reset();
    screen->addChild(engine::SolidLayer::create(engine::Color4B(46, 125, 50, 255), 320, 568));
  }
  void TearDown() override {
    // The measurer, the language and the strings are shared by the whole process, so they are put
    // back here before later tests run with them.
    engine::TextLabel::setMeasurer({});
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    AppParamsTest::TearDown();
  }
};

TEST_P(ServerMessageScreenshotTest, TheMessageShowsItsTitleTextAndPicture) {
  notFirstDocument();
  const Language& language = GetParam();
  serve(std::string(R"({"message": {"title_)") + language.suffix + R"(": ")" + language.title +
        R"(", "text_)" + language.suffix + R"(": ")" + language.text + R"(", "image": ")" +
        service.url("/common_contents/brasquel/app_data/message_image.png") + R"(", "revision": 2}})");
  fetch();
  MessageScene* popup = front<MessageScene>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->image->isVisible());
  // The scene is 320 by 568 points, and a scale of 2 gives the 640 by 1136 pixels asked for. The
  // three numbers have to change together.
  engine::Ref<engine::Image> image(
      engine::Renderer::render(engine::Runtime::instance().runningScene(), 640, 1136, 2));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->savePng(
      (engine::testsupport::screenshotFolder() / (std::string("ServerMessage_") + language.suffix + ".png"))
          .string(),
      false));
  // The picture's blue-green gradient in the middle of the panel.
  const engine::Rect box =
      popup->image->getParent()->getNodeToWorldTransform().apply(popup->image->getBoundingBox());
  // The bounding box is in the parent's coordinates, so the parent's world transform was applied
  // first to find where the picture's centre lies on the screen.
  const engine::Color4B middle = engine::testsupport::pixelAt(*image, box.getMidX(), box.getMidY());
  // The layer behind the popup has a green of 125, so 140 cannot come from that background showing
  // through.
  EXPECT_EQ(middle.g, 140);
}

// The last argument names each test after its suffix, so a failure reads as en or ja instead of an
// index.
INSTANTIATE_TEST_SUITE_P(
    Languages, ServerMessageScreenshotTest,
    ::testing::Values(Language{engine::Language::English, "en", "News",
                               "New designs have arrived.\\nChoose them in the settings."},
                      Language{engine::Language::Japanese, "ja", "お知らせ",
                               "新しいデザインが追加されました。\\n設定から選んでください。"}),
    [](const ::testing::TestParamInfo<Language>& shown) { return std::string(shown.param.suffix); });

}  // namespace
