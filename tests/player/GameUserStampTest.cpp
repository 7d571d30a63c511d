// The daily check against the local service: the day stamped once per server day with the daily
// badge calendar on the first opening of a local date, the 4-hour spacing, the first-run guidance
// that puts it off, failures that show the network-error popup, and an unregistered player.
#include <gtest/gtest.h>

#include <string>

#include "AppParamsFixture.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/ErrorScene.h"
#include "engine/core/Clock.h"

namespace {

using player_test::AppParamsTest;

class GameUserStampTest : public AppParamsTest {
 protected:
  void SetUp() override {
    AppParamsTest::SetUp();
    user->userId = "12345";
    serve(R"({"life": {"initialLife": 5}})");
    serverDate(player_test::kServerDate);
  }
  /// The server time the service answers from now on (the check refreshes it before it stamps).
  void serverDate(const std::string& date) {
    ASSERT_TRUE(service.scriptReply(Constant::WAPI::WAPI_GET_TIME, 200,
                                    serverTimeReply(date, player_test::kServerTime)));
  }
  static std::string serverTimeReply(const std::string& date, const std::string& time) {
    return R"({"ret":0,"date":")" + date + R"(","time":")" + time + R"("})";
  }
  void check(bool refreshServerTime = false) {
    user->tryDailyPresentItem(nullptr, refreshServerTime);
    settle();
  }
  static std::string today() { return DatabaseManager::createClearedDateNow(); }
  static bool sent() { return engine::HttpService::instance().pendingCount() > 0; }
};

TEST_F(GameUserStampTest, TheDayIsStampedOncePerServerDayWithTheCalendarOnTheFirstOpening) {
  check();
  EXPECT_EQ(store.getString("daily.present.day", ""), player_test::kServerDate);
  EXPECT_EQ(DatabaseManager::getInstance()->countClearedWithDate(today()), 0) << "today's row is made";
  BadgeCalendarScene* calendar = front<BadgeCalendarScene>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->popupMode);
  EXPECT_EQ(user->life, 5) << "the document was applied";
  calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  settle();
  EXPECT_EQ(front<BadgeCalendarScene>(), nullptr);

  // At once again: held back by the spacing, nothing is asked.
  user->tryDailyPresentItem(nullptr, false);
  EXPECT_FALSE(sent());
  settle();

  // Four hours later the service is asked again, but the day is handled already.
  engine::Clock::advance(4 * 60 * 60);
  user->tryDailyPresentItem(nullptr, false);
  EXPECT_TRUE(sent());
  settle();
  EXPECT_EQ(front<BadgeCalendarScene>(), nullptr);

  // A new server date goes through at once and is stored; the local date changed meanwhile, so its
  // first opening shows the calendar.
  GameUser::sToday = "2023-11-15";
  serverDate("2023-11-15");
  check();
  EXPECT_EQ(store.getString("daily.present.day", ""), "2023-11-15");
  ASSERT_NE(front<BadgeCalendarScene>(), nullptr);
  front<BadgeCalendarScene>()->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  settle();

  // The next server date on the same local date: stored, no calendar.
  GameUser::sToday = "2023-11-16";
  serverDate("2023-11-16");
  check();
  EXPECT_EQ(store.getString("daily.present.day", ""), "2023-11-16");
  EXPECT_TRUE(MyHelpers::sPopups.empty());
}

TEST_F(GameUserStampTest, AFailedFetchShowsTheNetworkErrorAndStoresNoDay) {
  struct Case {
    const char* name;
    std::string document;
    std::string serverTime;
  };
  const Case cases[] = {
      {"a broken document",
       "{\"life\":", serverTimeReply(player_test::kServerDate, player_test::kServerTime)},
      {"no server date", "{}", R"({"ret":0,"time":"01:02:03"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user->lastDailyPresentTime = 0;
    GameUser::sPrevDay = "x";
    serve(c.document);
    ASSERT_TRUE(service.scriptReply(Constant::WAPI::WAPI_GET_TIME, 200, c.serverTime));
    user->tryDailyPresentItem(nullptr, false);
    engine::HttpService& http = engine::HttpService::instance();
    for (int i = 0; i < 400 && http.pendingCount() > 0; ++i) {
      http.waitForReply(std::chrono::milliseconds(50));
      step();
    }
    EXPECT_EQ(front<ErrorScene>(), nullptr) << "not before 0.2 s";
    settle();
    ErrorScene* error = front<ErrorScene>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(store.getString("daily.present.day", ""), "");
    error->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
    settle();
  }
}

TEST_F(GameUserStampTest, TheFirstRunGuidancePutsTheStampOffToTheNextCheck) {
  PlayScene::firstFlow = 1;
  check();
  EXPECT_EQ(store.getString("daily.present.day", ""), "");
  EXPECT_DOUBLE_EQ(user->lastDailyPresentTime, 0);
  EXPECT_EQ(GameUser::sPrevDay, "");
  EXPECT_EQ(front<BadgeCalendarScene>(), nullptr);
  PlayScene::firstFlow = 0;
  check();
  EXPECT_EQ(store.getString("daily.present.day", ""), player_test::kServerDate);
  EXPECT_NE(front<BadgeCalendarScene>(), nullptr);
}

TEST_F(GameUserStampTest, AnUnregisteredPlayerIsNeverChecked) {
  user->userId.clear();
  user->tryDailyPresentItem(nullptr, true);
  EXPECT_FALSE(sent());
  settle();
  EXPECT_FALSE(store.exists("message.key.initialMessage"));
  EXPECT_DOUBLE_EQ(user->lastDailyPresentTime, 0);
}

}  // namespace
