// The player data on a real preference file: the defaults of a first start, the members rebuilt
// from the file, wrong-typed entries read as defaults, the advert digest and interstitial rule, the
// unlocks by total clears, and a fresh object after re-creation.
#include "Classes/player/GameUser.h"

#include <gtest/gtest.h>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Every test here follows one path: it puts raw entries into the store, builds the player object
// from them with GameUser::restart, then compares the object's members, the store and the recorded
// Java calls. The entries have to be in the store before the restart, because that is when the
// object reads them; a later write to the store does not reach its members. The store, the
// settings, the player object and the toasts are shared by the whole process, so TearDown resets
// them for the next test.
class GameUserTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The settings supply the digest salts, so they are loaded before a test computes a digest or
    // GameUser checks one.
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    store.clear();
    ASSERT_TRUE(store.open(path));
  }
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    store.clear();
    // The restart follows the clear so that the object left behind is built from an empty store.
    // It comes before the base TearDown because a start on an empty store calls the Java side.
    GameUser::restart();
    Constant::resetSettings();
    BridgeTest::TearDown();
  }
  /// Writes the store to its file and reads it back, as the next run of the app does.
  void nextRun() {
    // The flush has to come first, since the clear drops the entries held in memory. Reading the
    // file again also proves that the type of each entry survives the round trip.
    ASSERT_TRUE(store.flush());
    store.clear();
    ASSERT_TRUE(store.open(path));
  }
  /// The digest the app stores beside the two advert settings.
  static std::string adDigest(bool banner, int percentage) {
    // For no banner and 25 percent the hashed text is "0_25_" followed by the salt. The percentage
    // is a whole number here, so callers pass the value already rounded.
    return MyHelpers::createMD5(MyHelpers::formatString("%d_%d_", banner ? 1 : 0, percentage) +
                                Constant::ADVERT_DIGEST_SALT);
  }

  engine::testsupport::TempFolder folder;
  // Has to stay below folder: members are initialised in the order of their declaration, and this
  // one asks folder for its path.
  const std::string path = folder.file("UserDefault.plist");
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(GameUserTest, AFirstStartTakesTheDefaultsAndCancelsTheReminders) {
  GameUser* user = GameUser::restart();
  // With no stored life the member is -1, which no count of lives can be, so "nothing stored"
  // stays distinct from a stored 0.
  EXPECT_EQ(user->life, -1);
  EXPECT_EQ(user->maxLife, 10);
  EXPECT_EQ(user->recoverMaxLife, 5);
  EXPECT_EQ(user->lifeRecoverySec, 900);
  EXPECT_EQ(user->lifeRecoveryStartTime, 0);
  EXPECT_DOUBLE_EQ(user->serverTimeSyncClock, bridge_test::kWallStart);
  EXPECT_TRUE(user->bannerUse);
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 0);
  EXPECT_TRUE(user->userId.empty());
  EXPECT_TRUE(user->downloadCards.empty() && user->downloadCardBacks.empty() &&
              user->downloadBackgrounds.empty());
  EXPECT_TRUE(user->unuseMessages.empty());
  EXPECT_FALSE(user->currentCampaign.campaign);
  EXPECT_FALSE(user->autoAlignmentMoved);
  EXPECT_TRUE(user->ownItemsUnavailable);
  // No digest yet: the safe advert settings, and the day of the daily popup forgotten.
  EXPECT_TRUE(store.exists("daily.present.day"));
  // The fallback "x" tells a stored empty string from a missing entry, which would read back as
  // "x".
  EXPECT_EQ(store.getString("daily.present.day", "x"), "");
  EXPECT_EQ(side->callsTo(JavaMethods::cancelAllLocalNotification),
            (std::vector<engine::JavaCallRecord>{
                bridge_test::call(JavaMethods::cancelAllLocalNotification, {int32_t{1}, int32_t{10}})}));
  EXPECT_EQ(side->callsTo(JavaMethods::setBannerAdUse).size(), 1u);
}

// Lists are stored under numbered keys and read from index 0 upwards until an index is missing or
// its value is not accepted. The three unlock lists and the messages all follow this rule, so a
// gap hides whatever is stored after it.
TEST_F(GameUserTest, EveryMemberIsRebuiltFromThePreferenceFile) {
  store.setString("userId", "12345");
  // The id is only accepted together with the MD5 of the id followed by its salt.
  store.setString("digit", MyHelpers::createMD5(std::string("12345") + Constant::USER_ID_DIGEST_SALT));
  store.setInt("life", 12);  // above the maximum: lowered in memory only
  store.setInt("maxLife", 10);
  store.setInt("recoverMaxLife", 4);
  store.setInt("lifeRecoverySec", 600);
  // Stored with a fraction but kept in whole seconds: 1700000123.75 becomes 1700000123.
  store.setDouble("lifeRecoveryStartTime", 1700000123.75);
  store.setString("designThumbnailDate", "20261201");
  store.setInt("unlockedCardCount", 1);
  store.setInt("unlockedCardBackCount", 2);
  store.setInt("unlockedBackgroundCount", 3);
  store.setString("thumbnail.url", "https://example.com/t.plist");
  store.setFloat("ad.interstitial", 25);
  store.setBool("ad.banner", false);
  // The digest has to cover the same two values as the entries above, false and 25. Otherwise both
  // would be replaced by the defaults and the day below would be cleared.
  store.setString("ad.digit", adDigest(false, 25));
  store.setString("daily.present.day", "20261227");
  // Card fronts at indexes 0, 1 and 3: the gap at 2 ends the list.
  for (int n : {0, 1, 3}) {
    // Index 0 gets threshold 10, index 1 gets 20 and index 3 gets 40; the last pair is never read.
    store.setInt(MyHelpers::formatString("card.unlock.%d", n), 10 * (n + 1));
    store.setString(MyHelpers::formatString("card.url.%d", n), MyHelpers::formatString("card%d", n));
  }
  store.setInt("cardBack.unlock.0", 5);
  store.setString("cardBack.url.0", "back0");
  store.setInt("background.unlock.0", 7);
  store.setString("background.url.0", "bg0");
  store.setBool("background.bottomLeft.0", false);
  store.setInt("background.unlock.1", 9);  // no bottomLeft stored: true
  store.setFloat("unuseMessage.hour.0", 24);
  store.setString("unuseMessage.ja.0", "あそぼう");
  store.setString("unuseMessage.en.0", "Play again");
  store.setFloat("unuseMessage.hour.1", -1);  // not at least 0: the list ends
  store.setFloat("unuseMessage.hour.2", 48);
  store.setBool("campaign.downloaded", true);
  store.setString("campaign.campaignKey", "spring");
  store.setString("campaign.topLogo", "logo.png");
  store.setBool("autoAlignmentMoved", true);
  nextRun();

  GameUser* user = GameUser::restart();
  EXPECT_EQ(user->userId, "12345");
  EXPECT_EQ(user->life, 10);
  EXPECT_EQ(store.getInt("life", 0), 12) << "the stored life waits for the next life change";
  EXPECT_EQ(user->recoverMaxLife, 4);
  EXPECT_EQ(user->lifeRecoverySec, 600);
  EXPECT_EQ(user->lifeRecoveryStartTime, 1700000123);
  EXPECT_EQ(user->designThumbnailDate, "20261201");
  EXPECT_EQ(user->unlockedCardCount, 1);
  EXPECT_EQ(user->unlockedCardBackCount, 2);
  EXPECT_EQ(user->unlockedBackgroundCount, 3);
  EXPECT_EQ(user->thumbnailUrl, "https://example.com/t.plist");
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 25);
  EXPECT_FALSE(user->bannerUse);
  EXPECT_EQ(store.getString("daily.present.day", ""), "20261227") << "a matching digest keeps the day";
  EXPECT_EQ(user->downloadCards, (std::vector<GameUser::DownloadItem>{{10, "card0"}, {20, "card1"}}));
  EXPECT_EQ(user->downloadCardBacks, (std::vector<GameUser::DownloadItem>{{5, "back0"}}));
  ASSERT_EQ(user->downloadBackgrounds.size(), 2u);
  EXPECT_EQ(user->downloadBackgrounds[0].url, "bg0");
  EXPECT_FALSE(user->downloadBackgrounds[0].bottomLeft);
  EXPECT_EQ(user->downloadBackgrounds[1].unlock, 9);
  EXPECT_TRUE(user->downloadBackgrounds[1].bottomLeft);
  ASSERT_EQ(user->unuseMessages.size(), 1u);
  EXPECT_FLOAT_EQ(user->unuseMessages[0].hour, 24);
  EXPECT_EQ(user->unuseMessages[0].ja, "あそぼう");
  EXPECT_EQ(user->unuseMessages[0].en, "Play again");
  // No campaign.campaign entry was stored, so the flag is false, yet the other campaign entries
  // are loaded all the same.
  EXPECT_FALSE(user->currentCampaign.campaign);
  EXPECT_TRUE(user->campaignDownloaded);
  EXPECT_EQ(user->currentCampaign.campaignKey, "spring");
  EXPECT_EQ(user->currentCampaign.topLogo, "logo.png");
  EXPECT_TRUE(user->autoAlignmentMoved);
}

// A rejected id leaves the member empty but does not erase the entries, so memory and store differ
// afterwards.
TEST_F(GameUserTest, AUserIdWithoutItsDigestIsNotAccepted) {
  const struct {
    const char* digit;
    const char* why;
  } cases[] = {
      {nullptr, "no digest"},
      {"", "an empty digest"},
      {"0123456789abcdef0123456789abcdef", "the digest of another id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    store.clear();
    // Each case opens a file of its own, named after its reason, so that a digest stored in one
    // case cannot reach the next.
    ASSERT_TRUE(store.open(folder.file(std::string("prefs-") + c.why)));
    store.setString("userId", "12345");
    // A null pointer leaves the entry out altogether, which is a different case from storing an
    // empty string.
    if (c.digit != nullptr) store.setString("digit", c.digit);
    EXPECT_TRUE(GameUser::restart()->userId.empty());
    EXPECT_EQ(store.getString("userId", ""), "12345") << "the stored values stay as they were";
  }
}

// Each entry has another type than the one its reader expects. Nothing is converted, even where a
// conversion looks obvious: the string "7" does not become life 7, and true does not become a
// maximum of 1.
TEST_F(GameUserTest, WrongTypedPreferencesReadAsTheirDefaults) {
  store.setString("life", "7");
  store.setDouble("maxLife", 3.5);
  store.setBool("recoverMaxLife", true);
  store.setString("lifeRecoveryStartTime", "1700000000");
  store.setInt("thumbnail.url", 4);
  store.setString("unlockedCardCount", "3");
  // A wrong type at index 0 ends the list before its first item, so the whole list is empty. The
  // message hour below works the same way.
  store.setString("card.unlock.0", "10");
  store.setBool("unuseMessage.hour.0", true);
  store.setInt("campaign.campaign", 1);
  store.setString("autoAlignmentMoved", "true");
  store.setInt("userId", 12345);
  nextRun();
  // The capture has to exist before the restart, because the type mismatches are logged while the
  // entries are being read.
  engine::testsupport::LogCapture log;
  GameUser* user = GameUser::restart();
  EXPECT_EQ(user->life, -1);
  EXPECT_EQ(user->maxLife, 10);
  EXPECT_EQ(user->recoverMaxLife, 5);
  EXPECT_EQ(user->lifeRecoveryStartTime, 0);
  EXPECT_EQ(user->thumbnailUrl, "");
  EXPECT_EQ(user->unlockedCardCount, 0);
  EXPECT_TRUE(user->downloadCards.empty());
  EXPECT_TRUE(user->unuseMessages.empty());
  EXPECT_FALSE(user->currentCampaign.campaign);
  EXPECT_FALSE(user->autoAlignmentMoved);
  EXPECT_TRUE(user->userId.empty());
  EXPECT_TRUE(log.has("preference life is stored as string"));
  EXPECT_TRUE(log.has("preference maxLife is stored as double"));
  EXPECT_EQ(store.getString("life", ""), "7") << "nothing is rewritten";
}

// The digest was made for 31 percent while 30 is stored, so the hashed texts "0_31_" and "0_30_"
// differ. One mismatch discards both settings: the banner is on although false was stored, and the
// share is 0.
TEST_F(GameUserTest, AdvertSettingsThatDoNotMatchTheirDigestFallBackToTheSafeOnes) {
  store.setFloat("ad.interstitial", 30);
  store.setBool("ad.banner", false);
  store.setString("ad.digit", adDigest(false, 31));
  store.setString("daily.present.day", "20261227");
  nextRun();
  GameUser* user = GameUser::restart();
  EXPECT_TRUE(user->bannerUse);
  EXPECT_FLOAT_EQ(user->interstitialPercentage, 0);
  EXPECT_DOUBLE_EQ(user->lastDailyPresentTime, 0);
  EXPECT_EQ(store.getString("daily.present.day", "x"), "");
  EXPECT_FLOAT_EQ(store.getFloat("ad.interstitial", 0), 30) << "the stored values wait for the next document";
  EXPECT_FALSE(store.getBool("ad.banner", true));
  EXPECT_FALSE(user->checkInterstitialAd()) << "no interstitial until then";
}

// createAdMD5 hashes the object's current members, not the stored entries, so the test sets the
// members directly. 24.6 is hashed as 25 and 24.4 as 24.
TEST_F(GameUserTest, TheDigestRoundsThePercentage) {
  GameUser* user = GameUser::getInstance();
  user->bannerUse = true;
  user->interstitialPercentage = 24.6f;
  EXPECT_EQ(user->createAdMD5(), adDigest(true, 25));
  user->interstitialPercentage = 24.4f;
  EXPECT_EQ(user->createAdMD5(), adDigest(true, 24));
  user->interstitialPercentage = 3.0e38f;  // a huge stored value is no undefined cast
  // A value beyond the int range is held at the largest int before it is put into the text.
  EXPECT_EQ(user->createAdMD5(), adDigest(true, INT_MAX));
}

// "TRUE", "Yes" and "1" turn the banner on, "off" and "no" turn it off. The percentage is held
// between 0 and 100: 150 becomes 100 and -5 becomes 0.
TEST_F(GameUserTest, TheAdvertObjectSetsTheBannerAndTheShareWithAFreshDigest) {
  struct Case {
    const char* ad;
    bool banner;
    float percentage;
  };
  // The order of the cases matters, because one object goes through them all and keeps what an
  // advert object leaves out. The second case has no interstitial part and keeps 24.6 from the
  // first; the third has an empty one, which sets 0. The fourth has no banner word and keeps the
  // banner on.
  const Case cases[] = {
      {R"({"banner": {"use": "TRUE"}, "interstitial": {"percentage": 24.6}})", true, 24.6f},
      {R"({"banner": {"use": "off"}})", false, 24.6f},
      {R"({"banner": {"use": "Yes"}, "interstitial": {}})", true, 0},
      {R"({"banner": {}, "interstitial": {"percentage": 150}})", true, 100},
      {R"({"banner": {"use": "1"}, "interstitial": {"percentage": -5}})", true, 0},
      {R"({"banner": {"use": "no"}})", false, 0},
  };
  GameUser* user = GameUser::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    picojson::value ad;
    // The parser returns its error text, so an empty string means success.
    ASSERT_TRUE(picojson::parse(ad, c.ad).empty());
    // Cleared for each case, so that only the calls made by this loadAd are compared below.
    side->java.clearCalls();
    user->loadAd(ad);
    EXPECT_EQ(user->bannerUse, c.banner);
    EXPECT_FLOAT_EQ(user->interstitialPercentage, c.percentage);
    EXPECT_EQ(store.getString("ad.digit", ""), user->createAdMD5());
    // The fallback is the opposite of the expected value, so a missing entry fails the check.
    EXPECT_EQ(store.getBool("ad.banner", !c.banner), c.banner);
    // The advert service hears of every banner word, and of nothing when the service said none.
    const auto told = side->callsTo(JavaMethods::setBannerAdUse);
    if (std::string(c.ad).find("\"use\"") == std::string::npos) {
      EXPECT_TRUE(told.empty());
    } else {
      EXPECT_EQ(
          told,
          (std::vector<engine::JavaCallRecord>{bridge_test::call(JavaMethods::setBannerAdUse, {c.banner})}));
    }
  }
  // A null object changes nothing, not even the digest.
  store.setString("ad.digit", "kept");
  // A default-constructed picojson value is null.
  user->loadAd(picojson::value());
  EXPECT_EQ(store.getString("ad.digit", ""), "kept");
}

// checkInterstitialAd counts the results that passed without an advert in the store. Once N have
// passed, the next result gets the advert and the count returns to 0.
TEST_F(GameUserTest, OneResultInNPlusOneGetsAnInterstitial) {
  struct Case {
    float percentage;
    std::vector<bool> answers;
    std::vector<int> passes;
  };
  // At 25 percent N is 3, so the count runs 1, 2, 3 and the fourth result shows. At 40 percent 100
  // / 40 is 2.5, and every second result shows. At 150 percent N is 0 and every result shows.
  const Case cases[] = {
      {25, {false, false, false, true, false}, {1, 2, 3, 0, 1}},
      {40, {false, true, false, true}, {1, 0, 1, 0}},
      {150, {true, true}, {0, 0}},
      {1.0e-30f, {false, false}, {1, 2}},  // N is held at the int range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentage);
    // The count lives in the store and outlasts a change of percentage, so each case has to start
    // without it.
    store.remove("ad.interstitial.pass");
    GameUser* user = GameUser::getInstance();
    user->interstitialPercentage = c.percentage;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(user->checkInterstitialAd(), c.answers[i]) << "result " << i + 1;
      EXPECT_EQ(store.getInt("ad.interstitial.pass", -1), c.passes[i]) << "result " << i + 1;
    }
  }
}

// The share is used with its fraction here, unlike in the digest. At 0.5 percent N is 199; rounded
// up to 1 percent, the advert would already come with the 100th result.
TEST_F(GameUserTest, AHalfPercentShowsTheFirstInterstitialWithThe200thResult) {
  GameUser* user = GameUser::getInstance();
  user->interstitialPercentage = 0.5f;
  for (int result = 1; result < 200; ++result) ASSERT_FALSE(user->checkInterstitialAd()) << result;
  EXPECT_TRUE(user->checkInterstitialAd());
}

// A share of 0 or less answers no before the count is touched, so the stored 7 neither grows nor
// is reset.
TEST_F(GameUserTest, NoInterstitialAtZeroOrBelowAndThePassCountStays) {
  store.setInt("ad.interstitial.pass", 7);
  for (float percentage : {0.0f, -5.0f}) {
    GameUser::getInstance()->interstitialPercentage = percentage;
    EXPECT_FALSE(GameUser::getInstance()->checkInterstitialAd());
    EXPECT_EQ(store.getInt("ad.interstitial.pass", 0), 7);
  }
}

TEST_F(GameUserTest, OnlyExactThresholdsUnlockAndEachUnlockIsToasted) {
  engine::Scene* scene = engine::Scene::create();
  engine::Runtime::instance().runWithScene(scene);
  engine::Runtime::instance().step(bridge_test::kFrame);
  GameUser* user = GameUser::getInstance();
  // A count of 1 means that "a" is unlocked already, so the checks below begin at "b".
  user->downloadCards = {{10, "a"}, {30, "b"}, {30, "c"}, {50, "d"}};
  user->unlockedCardCount = 1;
  // 31 is past the threshold of 30 but not equal to it, and a missed threshold is not made up for
  // later.
  user->unlockCheck(scene, 31);
  EXPECT_EQ(user->unlockedCardCount, 1);
  EXPECT_TRUE(MyHelpers::sToasts.empty());

  // "b" and "c" share the threshold 30, so one check unlocks both: the count goes from 1 to 3 with
  // two toasts, and "d" waits for 50.
  user->unlockCheck(scene, 30);
  EXPECT_EQ(user->unlockedCardCount, 3);
  EXPECT_EQ(store.getInt("unlockedCardCount", 0), 3);
  EXPECT_EQ(MyHelpers::sToasts.size(), 2u);

  user->unlockedCardCount = 4;  // everything unlocked already
  // 10 is the threshold of "a", but with the count at the end of the list no item is left to
  // compare.
  user->unlockCheck(scene, 10);
  EXPECT_EQ(user->unlockedCardCount, 4);
  EXPECT_EQ(MyHelpers::sToasts.size(), 2u);
}

TEST_F(GameUserTest, ReCreationGivesAFreshObjectAndDropsTheOldSignIn) {
  int oldAnswers = 0;
  GameUser::getInstance()->signInCallback = [&oldAnswers](bool) { ++oldAnswers; };
  // Life is 3 in memory and 6 in the store. The fresh object has 6, so setting the member alone
  // does not save it.
  GameUser::getInstance()->life = 3;
  store.setInt("life", 6);
  GameUser* fresh = GameUser::restart();
  EXPECT_EQ(fresh, GameUser::getInstance());
  EXPECT_EQ(fresh->life, 6);
  EXPECT_FALSE(fresh->signInCallback);
  // The waiting callback is dropped without being called, so whoever waited gets no answer at all.
  EXPECT_EQ(oldAnswers, 0);
}

TEST_F(GameUserTest, ASignInLeftWaitingIsGivenUpTenSecondsAfterTheReturnUnlessTheObjectWasReplaced) {
  engine::Runtime::instance().runWithScene(engine::Scene::create());
  engine::Runtime::instance().step(bridge_test::kFrame);
  std::vector<bool> answers;
  GameUser::getInstance()->signInCallback = [&answers](bool ok) { answers.push_back(ok); };
  // Any value but 0 would do: it shows that the return to the foreground resets it.
  GameUser::sPrevRestoreCheckSec = 42;
  GameUser::getInstance()->onAppEnterForeground();
  EXPECT_DOUBLE_EQ(GameUser::sPrevRestoreCheckSec, 0);
  // A frame is 1/40 s, so 396 frames make 9.9 s; the 8 further frames below bring it to 10.1 s.
  for (int i = 0; i < 396; ++i) engine::Runtime::instance().step(bridge_test::kFrame);
  EXPECT_TRUE(answers.empty()) << "9.9 s later it still waits";
  for (int i = 0; i < 8; ++i) engine::Runtime::instance().step(bridge_test::kFrame);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(GameUser::getInstance()->signInCallback);

  // A restore in between: the new object's own callback is not the one that waited.
  GameUser::getInstance()->signInCallback = [&answers](bool ok) { answers.push_back(ok); };
  GameUser::getInstance()->onAppEnterForeground();
  // The new callback stores the opposite of its answer, so a give-up that reached it by mistake
  // would add a true to the list.
  GameUser::restart()->signInCallback = [&answers](bool ok) { answers.push_back(!ok); };
  // 440 frames are 11 s, well past the ten seconds of the wait begun before the restart.
  for (int i = 0; i < 440; ++i) engine::Runtime::instance().step(bridge_test::kFrame);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(GameUser::getInstance()->signInCallback);
}

// The time is set to 0 and the entry stays in place as a double. The fallback -1 would show up if
// it had been removed.
TEST_F(GameUserTest, TheProfilePictureCacheIsForgotten) {
  store.setDouble(GameUser::USER_IMAGE_PREV_TIME_KEY, 1700000000.5);
  GameUser::getInstance()->removeUserProfileCache();
  EXPECT_EQ(store.typeOf(GameUser::USER_IMAGE_PREV_TIME_KEY), engine::KeyValueStore::EntryType::Double);
  EXPECT_DOUBLE_EQ(store.getDouble(GameUser::USER_IMAGE_PREV_TIME_KEY, -1), 0);
}

}  // namespace
