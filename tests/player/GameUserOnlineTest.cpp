// The player's identity and the online requests against the local service on loopback: one
// registration per player (across runs, calls in flight and a re-created player object), every bad
// registration reply, the server time, the ranking post and fetch with their fields, and the profile
// with its cached picture.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/screens/PlayScene.h"
#include "engine/json/JsonTree.h"
#include "player/OnlineTestSupport.h"
#include "support/LogCapture.h"

namespace online_test {
namespace {

using engine::testsupport::LogCapture;

class RegistrationTest : public OnlineTest {
 protected:
  /// Registers and answers the callback's outcomes in order.
  std::vector<bool> registerOnce(GameUser* user, const std::string& nickname = "Taro",
                                 const std::string& country = "JPN") {
    // The outcomes live in a shared vector because the reply comes in during settle(), after this
    // function has returned. The callback holds its own reference to it, and a test reads the
    // outcomes through answers().
    auto answers = std::make_shared<std::vector<bool>>();
    user->regUser(nickname, country, [answers](bool ok) { answers->push_back(ok); });
    mAnswers.push_back(answers);
    return {};
  }
  // The index counts the registerOnce() calls since the list was last emptied. Comparing the whole
  // vector with a single value also catches a callback that was called twice or not at all.
  std::vector<bool> answers(size_t call = 0) const { return *mAnswers.at(call); }

  std::vector<std::shared_ptr<std::vector<bool>>> mAnswers;
};

TEST_F(RegistrationTest, AFreshPlayerRegistersOnceKeepsTheIdAcrossRunsAndOpensTheFirstGame) {
  scriptWorkingService();
  start();
  GameUser* user = GameUser::restart();
  registerOnce(user);
  EXPECT_TRUE(store.getBool("need.tutorial")) << "set before the request leaves";
  settle();
  // The second settle() leaves room for the time request that follows the registration reply.
  settle();
  EXPECT_EQ(answers(), std::vector<bool>{true});
  EXPECT_EQ(GameUser::getInstance()->userId, kUserId);
  EXPECT_EQ(store.getString("userId"), kUserId);
  EXPECT_EQ(store.getString("digit"), GameUser::userIdDigest(kUserId));
  EXPECT_EQ(store.getString("digit").size(), 32u);
  const auto sentFields = service.replies().seen(kRegisterPath).at(0).form;
  // The names, the order and the spelling of the fields are fixed here as the service receives
  // them, "contry" included. The time request further down names its app field differently, so the
  // two are not interchangeable.
  EXPECT_EQ(sentFields, (engine::HttpFields{{"app_id", "49"}, {"nickname", "Taro"}, {"contry", "JPN"}}));
  EXPECT_EQ(side->callsTo(JavaMethods::savePreferenceString).at(0).args,
            (std::vector<engine::JavaValue>{std::string("rankingUserId"), kUserId}));
  EXPECT_EQ(GameUser::sToday, "2014-05-06") << "the own items brought the server time";
  EXPECT_FALSE(GameUser::getInstance()->ownItemsUnavailable);
  EXPECT_EQ(PlayScene::gameId2, Games::getGames().front());
  ASSERT_NE(PlayScene::getCurrentScene(), nullptr) << "the first game is open";

  // The next run reads the id back and never registers again, even when asked to.
  nextRun();
  user = GameUser::restart();
  EXPECT_EQ(user->userId, kUserId);
  registerOnce(user);
  settle();
  settle();
  EXPECT_EQ(answers(1), std::vector<bool>{true}) << "the steps after the registration ran again";
  // The count spans both runs: the second call answered true without sending another registration.
  EXPECT_EQ(sent(kRegisterPath), 1u);
}

TEST_F(RegistrationTest, CallsInFlightAndARecreatedPlayerObjectShareTheOneRegistration) {
  fixtures::ScriptedReply slow;
  slow.body = R"({"ret":0,"userId":"12345"})";
  // The delay keeps the first request under way while the two further calls and the re-creation of
  // the player happen.
  slow.delay = std::chrono::milliseconds(150);
  reply(kRegisterPath, slow);
  reply(kTimePath, R"({"ret":2,"date":"2014-05-06","time":"12:34:56"})");
  start();
  registerOnce(GameUser::restart());
  registerOnce(GameUser::getInstance());
  // A restore (or any re-creation) while the request is on its way.
  registerOnce(GameUser::restart());
  EXPECT_TRUE(GameUser::isRegistering());
  settle();
  settle();
  EXPECT_EQ(sent(kRegisterPath), 1u);
  for (size_t call = 0; call < 3; ++call) EXPECT_EQ(answers(call), std::vector<bool>{true}) << call;
  EXPECT_EQ(GameUser::getInstance()->userId, kUserId) << "the live object took the answer";
  EXPECT_FALSE(GameUser::isRegistering());
}

TEST_F(RegistrationTest, EveryBadReplyAnswersFalseStoresNothingAndIsLogged) {
  struct Case {
    const char* name;
    std::optional<fixtures::ScriptedReply> reply;  // none: no service at all
  };
  auto json = [](const std::string& body, int status = 200) {
    fixtures::ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
  };
  // The body is a complete, valid success reply, so cutting it short is the one reason for this
  // case to fail. The status 500 case uses the same body for the same purpose.
  fixtures::ScriptedReply truncated = json(R"({"ret":0,"userId":"12345"})");
  truncated.sendOnly = 10;
  // An id of 4000 digits is well-formed JSON of the right type, so its length alone has to get it
  // refused. The value is kept in a variable so that the end of the loop can check it stays out of
  // the log.
  const std::string longId(4000, '7');
  const std::vector<Case> cases = {
      {"no service", std::nullopt},
      {"status 500", json(R"({"ret":0,"userId":"12345"})", 500)},
      {"garbage", json("<html>busy</html>")},
      {"truncated", truncated},
      {"ret 1", json(R"({"ret":1,"userId":"12345"})")},
      {"no ret", json(R"({"userId":"12345"})")},
      {"no user id", json(R"({"ret":0})")},
      {"empty user id", json(R"({"ret":0,"userId":""})")},
      {"user id of the wrong type", json(R"({"ret":0,"userId":{"id":1}})")},
      {"huge user id", json(R"({"ret":0,"userId":")" + longId + R"("})")},
      {"not an object", json(R"([0,"12345"])")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    // With the store emptied for every case, an id or digest found afterwards would come from this
    // reply, and the tutorial flag is known to have been set by this attempt.
    emptyStore();
    // answers() reads index 0, which would otherwise still be the first case's outcome.
    mAnswers.clear();
    if (c.reply) {
      reply(kRegisterPath, *c.reply);
      start();
    } else {
      ASSERT_TRUE(service.startOffline());
    }
    // The capture has to exist before the request is made in order to see its log lines.
    LogCapture log;
    registerOnce(GameUser::restart());
    settle();
    EXPECT_EQ(answers(), std::vector<bool>{false});
    EXPECT_TRUE(GameUser::getInstance()->userId.empty());
    EXPECT_FALSE(store.exists("userId"));
    EXPECT_FALSE(store.exists("digit"));
    // The flag is set before sending and is not taken back when the registration fails.
    EXPECT_TRUE(store.getBool("need.tutorial"));
    EXPECT_TRUE(log.has("registration")) << log.text();
    EXPECT_FALSE(log.has(longId));
  }
}

TEST_F(RegistrationTest, AnEmptyCountrySendsOnlyTheAppAndTheNickname) {
  scriptWorkingService();
  start();
  registerOnce(GameUser::restart(), "Hanako", "");
  settle();
  // An empty country leaves its field out altogether. The profile edit behaves differently and
  // sends a placeholder for it.
  EXPECT_EQ(service.replies().seen(kRegisterPath).at(0).form,
            (engine::HttpFields{{"app_id", "49"}, {"nickname", "Hanako"}}));
}

TEST_F(RegistrationTest, AStoredIdIsTakenOnlyWithItsDigest) {
  struct Case {
    const char* name;
    std::optional<std::string> digit;
    bool accepted;
  };
  // The digest must be the one computed from the stored id. A missing key and an empty value are
  // separate cases, and both are refused. A refusal shows up as an empty userId on the new player,
  // while the store is left untouched.
  const std::vector<Case> cases = {
      {"its own digest", GameUser::userIdDigest(kUserId), true},
      {"no digest", std::nullopt, false},
      {"empty digest", std::string(), false},
      {"another id's digest", GameUser::userIdDigest("54321"), false},
      {"upper-case digest", std::string("ABC"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyStore();
    store.setString("userId", kUserId);
    if (c.digit) store.setString("digit", *c.digit);
    EXPECT_EQ(GameUser::restart()->userId, c.accepted ? kUserId : "");
    EXPECT_EQ(store.getString("userId"), kUserId) << "the stored values stay as they were";
  }
}

TEST_F(RegistrationTest, ARestoreTakesUpTheStoredIdAndHandsItToTheJavaSide) {
  GameUser* user = GameUser::restart();
  ASSERT_TRUE(user->userId.empty());
  // The id is written after the player was created, so the object does not know it yet.
  // restoreUser() reads it into the same object without a restart().
  storeRegisteredId("67890");
  user->life = 4;
  user->restoreUser();
  EXPECT_EQ(user->userId, "67890");
  // The 4 lives held before the restore are dropped to 0 and do not carry over to the restored
  // player.
  EXPECT_EQ(user->life, 0);
  // back() picks the latest call. The Java side is given both the id and the agreement flag, under
  // separate keys.
  EXPECT_EQ(side->callsTo(JavaMethods::savePreferenceString).back().args,
            (std::vector<engine::JavaValue>{std::string("rankingUserId"), std::string("67890")}));
  EXPECT_EQ(side->callsTo(JavaMethods::savePreferenceBool).back().args,
            (std::vector<engine::JavaValue>{std::string("rankingAgreement"), true}));
}

TEST_F(RegistrationTest, RequestLogLinesNeverShowTheUserId) {
  storeRegisteredId();
  reply("/ranking/en/12345/362/5/leader_board_f/", R"({"rankings":[]})");
  start();
  LogCapture log;
  // A null callback is accepted: the request is still sent, as the count below shows.
  GameUser::restart()->getRanking(362, nullptr, 0, true);
  settle();
  EXPECT_EQ(sent("/ranking/en/12345/362/5/leader_board_f/"), 1u);
  // The id is part of the request path, so it is masked in the log line alone. The service still
  // receives the real path, as the count above confirms.
  EXPECT_TRUE(log.has("/ranking/en/***/362/")) << log.text();
  EXPECT_FALSE(log.has(kUserId)) << log.text();
}

// ---- Server time ----

TEST_F(OnlineTest, TheServerTimeAnswersByItsRetAndKeepsTheLastReadDate) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    bool ok;
    std::string today;
  };
  // The result and the date are judged separately. ret 0 and ret 2 count as success, yet a status
  // 200 reply with a readable body replaces the date even when ret says otherwise. A missing date
  // then leaves it empty, whereas a failed status or an unreadable body leaves the old one.
  const std::vector<Case> cases = {
      {"ret 0", R"({"ret":0,"date":"2014-05-06","time":"12:34:56"})", 200, true, "2014-05-06"},
      {"ret 2", R"({"ret":2,"date":"2014-05-07","time":"01:02:03"})", 200, true, "2014-05-07"},
      {"ret 1 with a date", R"({"ret":1,"date":"2014-05-08","time":"01:02:03"})", 200, false, "2014-05-08"},
      {"no date", R"({"ret":0,"time":"01:02:03"})", 200, true, ""},
      {"status 500 keeps the last", R"({"ret":0,"date":"1999-01-01"})", 500, false, "2014-05-06"},
      {"garbage keeps the last", "not json", 200, false, "2014-05-06"},
      {"missing ret", R"({"date":"2014-05-09"})", 200, false, "2014-05-09"},
  };
  storeRegisteredId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    // Every case starts from the same earlier date, so keeping it can be told apart from taking a
    // new one.
    GameUser::sToday = "2014-05-06";
    reply(kTimePath, c.body, c.status);
    start();
    GameUser* user = GameUser::restart();
    engine::Clock::advance(10);
    std::vector<bool> answers;
    user->updateServerTime([&answers](bool ok) { answers.push_back(ok); });
    settle();
    EXPECT_EQ(answers, std::vector<bool>{c.ok});
    EXPECT_EQ(GameUser::sToday, c.today);
  }
  // The replies are cleared in every pass, so this is the request of the last case.
  const auto fields = service.replies().seen(kTimePath).at(0).form;
  EXPECT_EQ(fields, (engine::HttpFields{{"appli_id", "49"},
                                        {"game_key", "2"},
                                        {"access_key", Constant::WAPI::ACCESS_KEY},
                                        {"user_id", kUserId}}));
}

TEST_F(OnlineTest, LivesComeBackByTheServiceTimeOfEachSync) {
  auto at = [](const char* time) {
    return static_cast<int64_t>(MyHelpers::strDateTimeTo19700101Sec(std::string("2014-05-06 ") + time));
  };
  // Scripting the same path again replaces the earlier reply, so the service's clock can be moved
  // on without restarting it.
  auto serviceTime = [this](int ret, const char* time) {
    reply(kTimePath, "{\"ret\":" + std::to_string(ret) + R"(,"date":"2014-05-06","time":")" + time + "\"}");
  };
  storeRegisteredId();
  serviceTime(0, "12:34:56");
  start();
  GameUser* user = GameUser::restart();
  user->life = 2;
  user->maxLife = 10;
  user->recoverMaxLife = 5;
  user->lifeRecoverySec = 900;
  // The period began 40 minutes before the service's time: two whole periods have passed.
  user->lifeRecoveryStartTime = at("11:54:56");
  bool called = false;
  user->recoveryLife([&called](bool) { called = true; });
  settle();
  EXPECT_FALSE(called) << "the recovery's own callback is never called";
  EXPECT_EQ(user->life, 4);
  EXPECT_EQ(store.getInt("life", -1), 4);
  EXPECT_EQ(user->lifeRecoveryStartTime, at("12:34:56")) << "the next period starts at the service's time";

  struct Sync {
    int ret;
    const char* time;
    int life;
  };
  // Counted from 12:34:56, the first sync is at 899 s and the next two at 904 s. With ret 2 the
  // player's lives stay at 4. With ret 0 one life is added and the start moves to 12:50:00. At
  // 23:00:00 the lives are at the limit and that start is left alone.
  const Sync syncs[] = {
      {0, "12:49:55", 4},  // a second short of a period
      {2, "12:50:00", 4},  // the time only: no recovery on this answer
      {0, "12:50:00", 5},  // a whole period
      {0, "23:00:00", 5},  // at the limit nothing more comes back
  };
  for (const Sync& sync : syncs) {
    SCOPED_TRACE(std::string(sync.time) + " ret " + std::to_string(sync.ret));
    serviceTime(sync.ret, sync.time);
    user->recoveryLife(nullptr);
    settle();
    EXPECT_EQ(user->life, sync.life);
  }
  // The first life lost at the limit starts its own period: it does not come back before a whole one.
  EXPECT_EQ(user->lifeRecoveryStartTime, at("12:50:00"));
  // Dropping from 5 to 4 replaces the old start of 12:50:00. If it were kept, more than ten hours
  // would have passed by the next sync and the life would return at once.
  user->addLife(nullptr, -1);
  EXPECT_EQ(user->lifeRecoveryStartTime, at("23:00:00"));
  serviceTime(0, "23:10:00");
  user->recoveryLife(nullptr);
  settle();
  EXPECT_EQ(user->life, 4);
  // 600 s of the new period have passed at 23:10:00, so 900 - 600 = 300 s remain. One second of
  // tolerance is allowed.
  EXPECT_NEAR(user->getRecoveryLifeSec(), 300, 1);
}

TEST_F(OnlineTest, AnUnregisteredPlayerAsksNoServerTimeAndIsNeverAnswered) {
  reply(kTimePath, R"({"ret":0})");
  start();
  bool called = false;
  GameUser::restart()->updateServerTime([&called](bool) { called = true; });
  settle();
  // The silence is part of the contract: without an id neither true nor false is reported, so a
  // caller must not wait for this callback. Fetching the own items does answer false in that
  // situation.
  EXPECT_FALSE(called);
  EXPECT_EQ(sent(kTimePath), 0u);
}

// ---- Ranking ----

TEST_F(OnlineTest, RankingPostsAndFetchesSendTheirFieldsInOrderToTheBoardPath) {
  storeRegisteredId();
  const std::string board = "/ranking/en/12345/362/5/leader_board_f/";
  // A key other than zero selects this second path, and zero selects the plain one. Both are
  // scripted because the calls below use both.
  const std::string keyed = "/ranking/en/12345/362/5/leader_board_f_key/";
  reply(board, R"({"count":{"count":3}})");
  reply(keyed, R"({"count":{"count":3}})");
  start();
  GameUser* user = GameUser::restart();
  const std::string key = Constant::RANKING::ACCESS_KEY;
  std::vector<bool> oks;
  // One flag stands for both conditions, a successful answer and a parsed tree.
  auto record = [&oks](bool ok, const engine::JsonNode* root) { oks.push_back(ok && root != nullptr); };
  user->registRanking(362, 83.0, record, 0, 0, 0);
  // Waiting after every call fixes the order of arrival, which the indexes into the recorded
  // requests depend on.
  settle();
  user->registRanking(362, 83.5, record, 7, 12, 3);
  settle();
  user->registRanking(362, 83.45, record, 7, 0, 0);
  settle();
  user->getRanking(362, record, 0, true);
  settle();
  user->getRanking(362, record, 7, false);
  settle();
  EXPECT_EQ(oks, std::vector<bool>(5, true));
  const auto plain = service.replies().seen(board);
  const auto withKey = service.replies().seen(keyed);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(withKey.size(), 3u);
  // Zero values and a zero key are left out of the form, and a whole score is written without
  // decimals. 83.5 below gets six digits instead.
  EXPECT_EQ(plain[0].form, (engine::HttpFields{{"reg", "1"}, {"access_key", key}, {"score", "83"}}));
  EXPECT_EQ(withKey[0].form, (engine::HttpFields{{"reg", "1"},
                                                 {"access_key", key},
                                                 {"score", "83.500000"},
                                                 {"value", "12"},
                                                 {"value2", "3"},
                                                 {"key", "7"}}));
  // The nearest float to 83.45 is slightly smaller, and six decimals make it 83.449997. Keeping
  // the score as a double would print 83.450000 and change what is sent.
  EXPECT_EQ(withKey[1].field("score"), "83.449997") << "the float's digits, as the board always had";
  EXPECT_EQ(plain[1].form, (engine::HttpFields{{"dummy", "2"}}));
  // The last argument of getRanking() decides this field: true leaves no_best_rank out, false
  // sends it as 1.
  EXPECT_EQ(withKey[2].form, (engine::HttpFields{{"dummy", "2"}, {"key", "7"}, {"no_best_rank", "1"}}));
}

TEST_F(OnlineTest, ARankingReplyCountsOnlyWithStatus200AndAJsonBody) {
  storeRegisteredId();
  const std::string board = "/ranking/en/12345/362/5/leader_board_f/";
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool ok;
    bool tree;
  };
  const std::vector<Case> cases = {
      {"404 with JSON", 404, R"({"error":1})", false, true},
      {"200 garbage", 200, "<<<", false, false},
      {"200 JSON", 200, R"({"rankings":[]})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    reply(board, c.body, c.status);
    start();
    // Just the presence of the tree is remembered, not the pointer, so the test does not depend on
    // how long the tree lives after the callback.
    std::optional<std::pair<bool, bool>> got;
    GameUser::restart()->getRanking(
        362, [&got](bool ok, const engine::JsonNode* root) { got = std::make_pair(ok, root != nullptr); }, 0,
        true);
    settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, c.ok);
    EXPECT_EQ(got->second, c.tree);
  }
}

TEST_F(OnlineTest, TheRankingPathCarriesTheLanguageAndAnEncodedUserId) {
  ASSERT_TRUE(service.startOffline());
  const std::string root = Constant::RANKING::BASE_URL;
  GameUser* user = GameUser::restart();
  user->userId = "12345";
  EXPECT_EQ(user->rankingUrl(362, 7), root + "/ranking/en/12345/362/5/leader_board_f_key/");
  engine::Device::setLanguage(engine::Language::Japanese);
  EXPECT_EQ(user->rankingUrl(362, 0), root + "/ranking/ja/12345/362/5/leader_board_f/");
  // A language without a board of its own falls back to the English path.
  engine::Device::setLanguage(engine::Language::Other);
  EXPECT_EQ(user->rankingUrl(362, 0), root + "/ranking/en/12345/362/5/leader_board_f/");
  // An id that could change the path stays one segment.
  user->userId = "../x/?y";
  // The slashes and the question mark are percent-encoded as %2f and %3f while the dots stay, so
  // the id can neither add path segments nor begin a query.
  EXPECT_EQ(user->rankingUrl(362, 0), root + "/ranking/en/..%2fx%2f%3fy/362/5/leader_board_f/");
  user->userId.clear();
  // An empty id is not refused here; it leaves an empty segment between two slashes.
  EXPECT_EQ(user->rankingUrl(362, 0), root + "/ranking/en//362/5/leader_board_f/");
}

// ---- Profile ----

class ProfileTest : public OnlineTest {
 protected:
  struct Answer {
    bool ok = false;
    std::string nickname, country, path;
  };
  // The result stays empty if the callback is not called, so the tests can tell silence from a
  // failed answer. The callback writes to a local variable and therefore has to run before this
  // function returns. The two settles cover the profile request and the picture request that may
  // follow it.
  std::optional<Answer> askImage() {
    std::optional<Answer> got;
    GameUser::getInstance()->getUserProfileImage(
        [&got](bool ok, const std::string& n, const std::string& c, const std::string& p) {
          got = Answer{ok, n, c, p};
        });
    settle();
    settle();
    return got;
  }
  void profileWithImage(const std::string& image) {
    reply(kProfilePath,
          R"({"user":{"User":{"nickname":"Taro","country_name":"JPN","image_url":")" + image + R"("}}})");
  }
  std::string imageFile() const { return MyHelpers::getWritablePath() + GameUser::USER_IMAGE_FILE; }
};

TEST_F(ProfileTest, AFreshCacheAnswersWithoutARequestAndAnHourLaterTheProfileIsReadAgain) {
  storeRegisteredId();
  profileWithImage(Constant::RANKING::USER_DEF_IMAGE);
  start();
  GameUser::restart();
  std::optional<Answer> first = askImage();
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->ok);
  EXPECT_EQ(first->nickname, "Taro");
  EXPECT_EQ(first->path, "") << "the default picture is no file";
  // The flag lets a later cached answer know that there is no picture file to point to.
  EXPECT_TRUE(store.getBool("user.defImage"));
  EXPECT_EQ(sent(kProfilePath), 1u);
  EXPECT_EQ(sent(Constant::RANKING::USER_DEF_IMAGE), 0u) << "no download of the default picture";

  engine::Clock::advance(3599);
  ASSERT_TRUE(askImage().has_value());
  EXPECT_EQ(sent(kProfilePath), 1u) << "fresh for 3599 s";
  // One more second brings the age to exactly 3600 s, which already counts as stale, so the cache
  // holds for strictly less than an hour.
  engine::Clock::advance(1);
  ASSERT_TRUE(askImage().has_value());
  EXPECT_EQ(sent(kProfilePath), 2u) << "stale at 3600 s";
}

TEST_F(ProfileTest, APictureIsTakenOnlyWhenItDownloadsAndDecodes) {
  struct Case {
    const char* name;
    std::string imageUrl;
    int status;
    std::string body;
    bool ok;
  };
  const std::string png = pngBytes();
  ASSERT_FALSE(png.empty());
  // Each failing case breaks one condition and keeps the others good: the 404 carries a real
  // picture, and the page of text is served as image/png, so only decoding can expose it. In
  // "@other.host/u1.png", joined straight to a base address, the part before the @ would become
  // user information and the rest another host.
  const std::vector<Case> cases = {
      {"a picture", "/img/u1.png", 200, png, true},
      {"status 404", "/img/u1.png", 404, png, false},
      {"not an image", "/img/u1.png", 200, "<html>nope</html>", false},
      {"a path that leaves the root", "@other.host/u1.png", 200, png, false},
      {"no path", "", 200, png, false},
  };
  storeRegisteredId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.stop();
    service.replies().clear();
    // Known content is put in place so that a failed download can be seen to leave it alone.
    std::ofstream(imageFile(), std::ios::binary) << "old picture";
    // A time of 0 makes the cache stale, so the profile is requested and not answered from the
    // store.
    store.setDouble(GameUser::USER_IMAGE_PREV_TIME_KEY, 0);
    profileWithImage(c.imageUrl);
    fixtures::ScriptedReply picture;
    picture.status = c.status;
    picture.body = c.body;
    picture.contentType = "image/png";
    reply("/img/u1.png", picture);
    start();
    GameUser::restart();
    std::optional<Answer> got = askImage();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ok, c.ok);
    EXPECT_EQ(got->nickname, "Taro") << "the names just read come back either way";
    EXPECT_EQ(got->path, c.ok ? imageFile() : "");
    std::ifstream in(imageFile(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, c.ok ? png : "old picture") << "a failed picture leaves the old file";
    // After a failure the time stays 0, so the next request tries again instead of waiting out the
    // hour.
    EXPECT_EQ(store.getDouble(GameUser::USER_IMAGE_PREV_TIME_KEY) > 0, c.ok)
        << "the cache renews on success only";
    if (c.imageUrl.empty() || c.imageUrl.front() != '/') {
      EXPECT_EQ(sent("/img/u1.png"), 0u);
    }
  }
}

TEST_F(ProfileTest, BadProfileRepliesCountAsFailedReads) {
  storeRegisteredId();
  // The shapes go wrong at different depths: no object at the top, no user, an empty inner User, a
  // string in place of the user, and no JSON at all. An empty inner User counts as a failure too,
  // not as a profile with blank names.
  for (const std::string& body :
       {std::string("[]"), std::string("{}"), std::string(R"({"user":{"User":{}}})"),
        std::string(R"({"user":"Taro"})"), std::string("garbage")}) {
    SCOPED_TRACE(body);
    service.stop();
    service.replies().clear();
    reply(kProfilePath, body);
    start();
    std::optional<bool> got;
    GameUser::restart()->getUserProfile(kUserId, [&got](bool ok, const picojson::object&) { got = ok; });
    settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(*got);
  }
}

TEST_F(ProfileTest, AnEditSendsItsFieldsAndMakesTheCacheStale) {
  storeRegisteredId();
  // This time makes the cached picture look fresh. Without the reset done by the edit, askImage()
  // would answer from the cache.
  store.setDouble(GameUser::USER_IMAGE_PREV_TIME_KEY, bridge_test::kWallStart);
  store.setBool("user.defImage", true);
  profileWithImage(Constant::RANKING::USER_DEF_IMAGE);
  start();
  std::optional<bool> edited;
  GameUser::restart()->updateUserProfile("Jiro", "", [&edited](bool ok) { edited = ok; });
  settle();
  ASSERT_TRUE(edited.has_value());
  EXPECT_TRUE(*edited);
  // The empty country is sent as "---" and not left out.
  EXPECT_EQ(service.replies().seen(kProfilePath).at(0).form,
            (engine::HttpFields{{"json", "1"}, {"edit", "1"}, {"nickname", "Jiro"}, {"country", "---"}}));
  EXPECT_EQ(store.getDouble(GameUser::USER_IMAGE_PREV_TIME_KEY), 0.0);
  askImage();
  // Edits and reads go to the same path, so the two requests are the edit and the read that
  // follows it.
  EXPECT_EQ(sent(kProfilePath), 2u) << "the next picture request reads the profile again";
}

}  // namespace
}  // namespace online_test
