// Lives on a real preference file: additions within the bounds, the recovery by server time on the
// manual clock, the time to the next life, and the reminder notifications planned and cancelled.
#include "Classes/player/GameUser.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <string>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "engine/core/Clock.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kDate = "2023-11-14";
constexpr const char* kTime = "22:13:20";

class GameUserLivesTest : public bridge_test::BridgeTest {
 protected:
  // The order matters: the store must be open and empty, and the server date and time set, before
  // restart() builds the player, because a new player reads its saved state from the store.
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    store.clear();
    ASSERT_TRUE(store.open(path));
    GameUser::sToday = kDate;
    GameUser::sTime = kTime;
    GameUser::sAppActiveTime = 0;
    user = GameUser::restart();
  }
  // The date, the time, the store, the options and the language are shared by the whole process
  // and would leak into the next test. The store is emptied before restart(), so the fresh player
  // does not pick up this test's values.
  void TearDown() override {
    GameUser::sToday.clear();
    GameUser::sTime.clear();
    store.clear();
    GameUser::restart();
    GameOptions::restart();
    engine::Device::setLanguage(engine::Language::English);
    Constant::resetSettings();
    BridgeTest::TearDown();
  }
  // The fixed server date and time in seconds, which the tests use as the moment of the last sync.
  // Expected period starts are written relative to it.
  static int64_t synced() {
    return static_cast<int64_t>(MyHelpers::strDateTimeTo19700101Sec(std::string(kDate) + " " + kTime));
  }
  /// addLife's answer: 1 applied, 0 refused, -1 not called.
  int add(int n) {
    int answer = -1;
    user->addLife([&answer](bool ok) { answer = ok ? 1 : 0; }, n);
    return answer;
  }
  static picojson::value parse(const std::string& text) {
    picojson::value value;
    EXPECT_TRUE(picojson::parse(value, text).empty()) << text;
    return value;
  }

  // The folder has to be declared before the path, since members are initialised in declaration
  // order and the path is built from the folder.
  engine::testsupport::TempFolder folder;
  const std::string path = folder.file("UserDefault.plist");
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  GameUser* user = nullptr;
};

TEST_F(GameUserLivesTest, LivesAreAddedWithinZeroAndTheMaximum) {
  struct Case {
    int life;
    int n;
    int answer;
    int after;
  };
  // The sum is capped at maxLife: 8 + 5 = 13 becomes 10. An unset count of -1 enters the sum as it
  // is, so -1 + 6 gives 5. Refused are an addition when already full (10 + 1) and a removal that
  // would end below zero (2 - 3), while adding 0 counts as applied.
  const Case cases[] = {
      {-1, 6, 1, 5},  {-1, 12, 1, 10}, {8, 5, 1, 10}, {10, 1, 0, 10},
      {10, -3, 1, 7}, {2, -3, 0, 2},   {0, 0, 1, 0},  {3, -3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.life) + " + " + std::to_string(c.n));
    // 99 is a marker that no case can produce, so finding it afterwards proves that a refused call
    // did not write to the store.
    store.setInt("life", 99);
    user->life = c.life;
    user->maxLife = 10;
    EXPECT_EQ(add(c.n), c.answer);
    EXPECT_EQ(user->life, c.after);
    EXPECT_EQ(store.getInt("life", 0), c.answer == 1 ? c.after : 99) << "a refusal stores nothing";
  }
}

TEST_F(GameUserLivesTest, ADropBelowTheRecoveryLimitStartsAPeriodOnlyWithAServerDate) {
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known ? "server date known" : "no server date yet");
    GameUser::sToday = known ? kDate : "";
    // Ending the recovery first keeps the period begun in the first pass from being taken for a
    // running one in the second.
    user->endLifeRecovery();
    user->life = 5;
    user->recoverMaxLife = 5;
    // The 30 seconds separate the drop from the player's creation. The period still starts at the
    // stored server time, and the sync clock moves to the present, so both sides of the time
    // calculation begin at the same moment.
    engine::Clock::advance(30);
    EXPECT_EQ(add(-1), 1);
    EXPECT_EQ(user->life, 4);
    EXPECT_EQ(user->lifeRecoveryStartTime, known ? synced() : 0);
    // The default of -1 would reveal a key that was not written, so the 0 expected without a
    // server date is a stored zero.
    EXPECT_DOUBLE_EQ(store.getDouble("lifeRecoveryStartTime", -1),
                     known ? static_cast<double>(synced()) : 0.0);
    if (known) {
      EXPECT_DOUBLE_EQ(user->serverTimeSyncClock, MyHelpers::getCurrentTime());
    }
  }
  // A further drop while a period runs keeps its start.
  GameUser::sToday = kDate;
  user->startLifeRecovery();
  const int64_t start = user->lifeRecoveryStartTime;
  EXPECT_EQ(add(-1), 1);
  EXPECT_EQ(user->lifeRecoveryStartTime, start);

  // The start left by the recovery that reached the limit is no running period: a drop from the
  // limit or above starts its own, so no life comes back before a whole period.
  struct Drop {
    int life;
    int n;
  };
  // Both drops go from the limit of 5 or above to below it: 5 - 1 = 4 and 7 - 4 = 3. The old start
  // lies 9000 s back, which is ten periods of 900 s. Were it kept, the check that follows would
  // fill the lives up to 5 at once.
  for (const Drop drop : {Drop{5, -1}, Drop{7, -4}}) {
    SCOPED_TRACE(std::to_string(drop.life) + " lives, " + std::to_string(drop.n));
    user->life = drop.life;
    user->lifeRecoverySec = 900;
    user->serverTimeSyncClock = MyHelpers::getCurrentTime();
    user->lifeRecoveryStartTime = synced() - 9000;
    EXPECT_EQ(add(drop.n), 1);
    EXPECT_EQ(user->lifeRecoveryStartTime, synced());
    user->checkLifeRecovery();
    EXPECT_EQ(user->life, drop.life + drop.n);
  }
}

TEST_F(GameUserLivesTest, WholePeriodsGrantLivesUpToTheRecoveryLimit) {
  struct Case {
    int life;
    int64_t startAgo;
    int after;
    bool restarted;
  };
  // The lives granted are the elapsed seconds divided by 900, rounded down and capped at the limit
  // of 5. 2700 s give three, so 2 becomes 5, and 4 also stops at 5 instead of reaching 7. A start
  // moves only when a life was granted; otherwise the partial period keeps counting.
  const Case cases[] = {
      {2, 2700, 5, true},   // three periods of 900 s
      {4, 2700, 5, true},   // only one is missing
      {2, 899, 2, false},   // not a whole period yet
      {5, 9000, 5, false},  // at the limit nothing recovers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.life) + " lives, start " + std::to_string(c.startAgo) + " s ago");
    user->life = c.life;
    user->recoverMaxLife = 5;
    user->lifeRecoverySec = 900;
    // Setting the sync clock to the present makes the server time equal synced(), so startAgo is
    // exactly the elapsed time.
    user->serverTimeSyncClock = MyHelpers::getCurrentTime();
    user->lifeRecoveryStartTime = synced() - c.startAgo;
    user->checkLifeRecovery();
    EXPECT_EQ(user->life, c.after);
    EXPECT_EQ(user->lifeRecoveryStartTime, c.restarted ? synced() : synced() - c.startAgo)
        << "a new period starts at the synced server time";
  }
}

TEST_F(GameUserLivesTest, AnUnsetLifeOrNoRunningPeriodIsNeverRefilledByTheTimer) {
  user->recoverMaxLife = 5;
  user->life = -1;
  // 9000 s would be worth ten periods, so a count that stays at -1 shows that the unset value
  // itself blocks the grant.
  user->lifeRecoveryStartTime = synced() - 9000;
  user->checkLifeRecovery();
  EXPECT_EQ(user->life, -1) << "the first count comes from the app parameters";
  user->life = 1;
  user->lifeRecoveryStartTime = 0;
  user->checkLifeRecovery();
  EXPECT_EQ(user->life, 1) << "no period runs";
  user->lifeRecoverySec = 0;
  user->lifeRecoveryStartTime = synced() - 9000;
  user->checkLifeRecovery();
  EXPECT_EQ(user->life, 1) << "a zero period from the service grants nothing (and divides nothing)";
}

TEST_F(GameUserLivesTest, TheServerTimeAdvancesWithTheLocalClockUntilTheAppReturns) {
  user->life = 3;
  user->lifeRecoverySec = 900;
  user->serverTimeSyncClock = MyHelpers::getCurrentTime();
  // 600 s of the 900 s period have passed, which leaves 300. After a further 100.6 s the server
  // time has moved by whole seconds only, by 100, and 200 remain.
  user->lifeRecoveryStartTime = synced() - 600;
  EXPECT_EQ(user->getNow(), synced());
  EXPECT_EQ(user->getRecoveryLifeSec(), 300);
  engine::Clock::advance(100.6);
  EXPECT_EQ(user->getNow(), synced() + 100);
  EXPECT_EQ(user->getRecoveryLifeSec(), 200);
  // Back from the background: the time stands still until the next sync.
  GameUser::sAppActiveTime = MyHelpers::getCurrentTime();
  engine::Clock::advance(50);
  EXPECT_EQ(user->getNow(), synced());
  user->life = 5;
  EXPECT_EQ(user->getRecoveryLifeSec(), 0);
  user->life = 3;
  // 900 - 5000 would be negative, and the wait is cut off at zero.
  user->lifeRecoveryStartTime = synced() - 5000;
  EXPECT_EQ(user->getRecoveryLifeSec(), 0) << "never below zero";
}

TEST_F(GameUserLivesTest, RemindersArePlannedInTheDeviceLanguageAndCancelledFirst) {
  user->loadNotification(parse(R"({"unuseMessages": [{"hour": 24, "ja": "あした", "en": "tomorrow"},
                                                       {"hour": 72, "ja": "みっか", "en": "three days"}]})"));
  engine::Device::setLanguage(engine::Language::Japanese);
  // Loading the messages cancels reminders as well, so the record is emptied here to leave just
  // the calls made by the scheduling.
  side->java.clearCalls();
  user->scheduleUnuseNotification();
  EXPECT_EQ(side->callsTo(JavaMethods::cancelAllLocalNotification),
            (std::vector<engine::JavaCallRecord>{
                bridge_test::call(JavaMethods::cancelAllLocalNotification, {int32_t{1}, int32_t{10}})}));
  // Hours become seconds, 24 * 3600 = 86400 and 72 * 3600 = 259200, and the ids count up from 1.
  // They have to stay within the range 1 to 10 handed to the cancel call above.
  EXPECT_EQ(side->callsTo(JavaMethods::sendLocalNotification),
            (std::vector<engine::JavaCallRecord>{
                bridge_test::call(JavaMethods::sendLocalNotification,
                                  {86400.0f, int32_t{1}, std::string("あした")}),
                bridge_test::call(JavaMethods::sendLocalNotification,
                                  {259200.0f, int32_t{2}, std::string("みっか")})}));

  // Switching notifications off still lets the cancel run, so reminders planned earlier go away
  // and no new ones replace them.
  GameOptions::getInstance()->notificationEnabled = false;
  side->java.clearCalls();
  user->scheduleUnuseNotification();
  EXPECT_EQ(side->callsTo(JavaMethods::cancelAllLocalNotification).size(), 1u);
  EXPECT_TRUE(side->callsTo(JavaMethods::sendLocalNotification).empty());
}

TEST_F(GameUserLivesTest, NoMoreRemindersArePlannedThanACancelTakesBack) {
  std::string list;
  for (int i = 0; i < 12; ++i) list += (i ? "," : "") + std::string(R"({"hour": 1, "en": "r"})");
  user->loadNotification(parse(R"({"unuseMessages": [)" + list + "]}"));
  ASSERT_EQ(user->unuseMessages.size(), 12u);
  side->java.clearCalls();
  user->scheduleUnuseNotification();
  const auto sent = side->callsTo(JavaMethods::sendLocalNotification);
  // Of twelve messages ten are planned, with ids 1 to 10. An eleventh would lie outside the
  // cancelled range and could not be withdrawn later.
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent.back().args[1], engine::JavaValue(int32_t{10}));
}

TEST_F(GameUserLivesTest, AShorterReminderListLeavesTheStoredTailForTheNextStart) {
  user->loadNotification(parse(
      R"({"unuseMessages": [{"hour": 1, "en": "a"}, {"hour": 2, "en": "b"}, {"hour": 3, "en": "c"}]})"));
  side->java.clearCalls();
  user->loadNotification(parse(R"({"unuseMessages": [{"hour": 5, "en": "new"}]})"));
  ASSERT_EQ(user->unuseMessages.size(), 1u);
  EXPECT_EQ(side->callsTo(JavaMethods::cancelAllLocalNotification).size(), 1u) << "every update cancels";
  // Messages are stored under keys that carry their index. The shorter list overwrites index 0 and
  // leaves 1 and 2 in place, so memory holds one message while the next start reads back three:
  // "new", "b" and "c".
  EXPECT_EQ(store.getString("unuseMessage.en.1", ""), "b");
  EXPECT_EQ(store.getString("unuseMessage.en.2", ""), "c");
  user = GameUser::restart();
  ASSERT_EQ(user->unuseMessages.size(), 3u);
  EXPECT_EQ(user->unuseMessages[0].en, "new");
  EXPECT_FLOAT_EQ(user->unuseMessages[0].hour, 5);

  // A null object, or one without a list, changes nothing; a list member that is no object is skipped.
  side->java.clearCalls();
  user->loadNotification(picojson::value());
  EXPECT_TRUE(side->callsTo(JavaMethods::cancelAllLocalNotification).empty());
  user->loadNotification(parse(R"({"unuseMessages": "soon"})"));
  EXPECT_EQ(user->unuseMessages.size(), 3u);
  // The number 7 is dropped, but the object is kept although both of its members have the wrong
  // type: the hour falls back to 0 and the text to an empty string.
  user->loadNotification(parse(R"({"unuseMessages": [7, {"hour": "x", "en": 3}]})"));
  ASSERT_EQ(user->unuseMessages.size(), 1u);
  EXPECT_FLOAT_EQ(user->unuseMessages[0].hour, 0);
  EXPECT_EQ(user->unuseMessages[0].en, "");
}

}  // namespace
