// The desktop's Java side: dialogs by the host's policy, the cloud backup kept in a file, the
// preferences shared with the engine's store, links, web views and notifications listed.
#include "host/JavaDesktop.h"

#include <gtest/gtest.h>
#include <picojson.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/jni/InProcessJava.h"
#include "engine/jni/Jni.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using host::AlertAnswer;
using host::JavaDesktop;

class JavaDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(1700000000.0);
    engine::Runtime::instance().reset();
    engine::Jni::resetMissingLog();
    MyOSService::resetState();
    engine::KeyValueStore::instance().clear();
    ASSERT_TRUE(engine::KeyValueStore::instance().open(folder.file("prefs.plist")));
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    step();
  }
  void TearDown() override {
    desktop.reset();
    MyOSService::resetState();
    engine::KeyValueStore::instance().clear();
    engine::Runtime::instance().reset();
    engine::Clock::useReal();
  }
  JavaDesktop& use(AlertAnswer policy) {
    desktop = std::make_unique<JavaDesktop>(policy, backupFile());
    desktop->install();
    return *desktop;
  }
  std::string backupFile() const { return folder.file("cloud.json"); }
  void step() { engine::Runtime::instance().step(0.025f); }

  engine::testsupport::TempFolder folder{"desktop"};
  std::unique_ptr<JavaDesktop> desktop;
};

TEST_F(JavaDesktopTest, DialogsAreAnsweredInTheNextFrameByThePolicy) {
  struct Case {
    AlertAnswer policy;
    std::optional<bool> confirmed;
    std::optional<bool> review;
  };
  for (const Case& c : {Case{AlertAnswer::Yes, true, true}, Case{AlertAnswer::No, false, false},
                        Case{AlertAnswer::Never, std::nullopt, std::nullopt}}) {
    use(c.policy);
    std::optional<bool> confirmed, review;
    MyOSService::confirm("t", "m", [&](bool yes) { confirmed = yes; });
    EXPECT_FALSE(confirmed.has_value());
    step();
    step();
    EXPECT_EQ(confirmed, c.confirmed);
    MyOSService::showReviewAlert("store", [&](bool ok) { review = ok; });
    step();
    EXPECT_EQ(review, c.review);
    MyOSService::resetState();
  }
}

TEST_F(JavaDesktopTest, AOneButtonAlertIsNeverAnsweredYes) {
  use(AlertAnswer::Yes);
  MyOSService::showAlert("t", "m", "OK");
  step();
  step();
  EXPECT_FALSE(MyOSService::sAlertCallbackFunc);  // the empty callback was answered
  MyOSService::postSNS(1, "text", std::string("https://share.example/d/1"));
  step();
  step();
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("shared", false));
}

TEST_F(JavaDesktopTest, TheCloudBackupIsKeptInAnOwnerOnlyFileAndRestored) {
  use(AlertAnswer::Yes);
  std::optional<bool> backedUp;
  std::optional<std::pair<bool, std::string>> restored;
  MyOSService::restoreGoogle([&](bool ok, const std::string& d) { restored = {ok, d}; });
  step();
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(*restored, std::make_pair(false, std::string()));  // nothing backed up yet

  const std::string document = "{\"userId\":\"42\",\"name\":\"\xE3\x81\x82\"}";
  MyOSService::backupGoogle("cover.png", document, [&](bool ok) { backedUp = ok; });
  EXPECT_FALSE(backedUp.has_value());
  step();
  EXPECT_EQ(backedUp, std::optional<bool>(true));
  EXPECT_EQ(engine::testsupport::readBytes(backupFile()), document);
  struct stat info {};
  ASSERT_EQ(::stat(backupFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u);

  restored.reset();
  MyOSService::restoreGoogle([&](bool ok, const std::string& d) { restored = {ok, d}; });
  step();
  EXPECT_EQ(restored, std::make_optional(std::make_pair(true, document)));
}

TEST_F(JavaDesktopTest, ABackupThatCannotBeWrittenAnswersFalse) {
  desktop = std::make_unique<JavaDesktop>(AlertAnswer::Yes, folder.file("missing/dir/cloud.json"));
  desktop->install();
  std::optional<bool> backedUp;
  MyOSService::backupGoogle("cover.png", "{}", [&](bool ok) { backedUp = ok; });
  step();
  EXPECT_EQ(backedUp, std::optional<bool>(false));
}

TEST_F(JavaDesktopTest, PreferencesAreTheEnginesStore) {
  use(AlertAnswer::Yes);
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  MyOSService::setUserDefaultsString("rankingUserId", "abc", false);
  MyOSService::setUserDefaultsBool("rankingAgreement", true, false);
  EXPECT_EQ(store.getString("rankingUserId"), "abc");
  EXPECT_TRUE(store.getBool("rankingAgreement"));
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("rankingUserId"), std::optional<bool>(true));
  EXPECT_EQ(MyOSService::isExistKeyMyUserDefault("nothing.here"), std::optional<bool>(false));
  EXPECT_GE(desktop->backupNotices(), 1);

  store.setInt("game.count", 7);
  store.setString("other", "left out");
  std::string json;
  MyOSService::myUserDefault2json([&](bool, const std::string& t) { json = t; });
  step();
  picojson::value parsed;
  ASSERT_TRUE(picojson::parse(parsed, json).empty()) << json;
  const picojson::object& o = parsed.get<picojson::object>();
  EXPECT_EQ(o.count("other"), 0u) << json;
  ASSERT_EQ(o.count("game.count"), 1u) << json;
  EXPECT_EQ(o.at("game.count").get<double>(), 7.0);
}

TEST_F(JavaDesktopTest, LinksWebViewsAndNotificationsAreListed) {
  use(AlertAnswer::Yes);
  EXPECT_TRUE(MyOSService::openURL("https://example.com/page?user=1"));
  EXPECT_EQ(desktop->openedLinks(), std::vector<std::string>{"https://example.com/page?user=1"});

  const int id = MyOSService::createWebView("https://example.com/help", {0, 0}, {10, 10});
  EXPECT_NE(id, 0);
  std::optional<std::pair<unsigned long, bool>> loaded;
  MyOSService::setWebViewLoadEndCallback(id, [&](unsigned long v, bool ok) { loaded = {v, ok}; });
  step();
  EXPECT_EQ(loaded, std::make_optional(std::make_pair(static_cast<unsigned long>(id), true)));
  ASSERT_EQ(desktop->webViews().size(), 1u);
  EXPECT_EQ(desktop->webViews()[0].url, "https://example.com/help");
  MyOSService::removeFromSuperview(id);
  EXPECT_TRUE(desktop->webViews().empty());

  MyOSService::sendLocalNotification(3600.0f, 1, "come back");
  MyOSService::sendLocalNotification(7200.0f, 2, "again");
  MyOSService::sendLocalNotification(60.0f, 11, "outside the range");
  MyOSService::cancelAllLocalNotification(1, 10);
  ASSERT_EQ(desktop->notifications().size(), 1u);
  EXPECT_EQ(desktop->notifications()[0].id, 11);
}

TEST_F(JavaDesktopTest, TheVersionIsAnsweredInsideTheCall) {
  use(AlertAnswer::Yes);
  EXPECT_EQ(MyOSService::getAppVersion(), JavaDesktop::kVersion);
}

TEST_F(JavaDesktopTest, AFullScreenAdvertOpensAndClosesOnLaterFrames) {
  use(AlertAnswer::Yes);
  std::vector<std::string> seen;
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialPresented, [&] { seen.push_back("open"); });
  MyOSService::setPlatformEventHandler(PlatformEvent::InterstitialDismissed,
                                       [&] { seen.push_back("close"); });
  AdService::showInterstitialAd(true);
  EXPECT_TRUE(seen.empty());
  step();
  EXPECT_EQ(seen, std::vector<std::string>{"open"});
  step();
  EXPECT_EQ(seen, (std::vector<std::string>{"open", "close"}));
}

TEST_F(JavaDesktopTest, ItKeepsNoRecordOfTheCallsItAnswers) {
  use(AlertAnswer::Yes);
  MyOSService::log("player user-id-4711 signed in");
  MyOSService::backupGoogle("cover.png", "{\"userId\":\"4711\"}", [](bool) {});
  step();
  EXPECT_TRUE(desktop->java().calls().empty()) << "log lines and the backup document stay out of memory";
}

TEST_F(JavaDesktopTest, AnswersQueuedBeforeTheDesktopWentDoNothing) {
  use(AlertAnswer::Yes);
  std::optional<bool> confirmed;
  std::optional<bool> restored;
  MyOSService::confirm("t", "m", [&](bool yes) { confirmed = yes; });
  MyOSService::restoreGoogle([&](bool ok, const std::string&) { restored = ok; });
  desktop.reset();
  step();
  step();
  EXPECT_FALSE(confirmed.has_value());
  EXPECT_FALSE(restored.has_value());
}

}  // namespace
