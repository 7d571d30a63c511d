// Registration of a new player: an id per accepted request, stored with its nickname and country;
// every refusal stores nothing; no log line holds a whole id.
#include <gtest/gtest.h>

#include <set>

#include "support/LogCapture.h"
#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;
using routeclient::kWapiKey;

// Sends registration forms to the service and compares the JSON reply, the users table and the
// captured log. The accepted path looks up the returned id in the database to tie the reply to its
// row. The refusal path runs a table of forms and counts rows once at the end, so a single stored
// refusal fails the test. The route is the same one that registerPlayer posts to for the other
// route tests.
constexpr const char* kPath = "/rest/wapi/ranking/@regist_user/";

class RegistrationRoutesTest : public routeclient::RoutesTest {};

TEST_F(RegistrationRoutesTest, EachRegistrationGetsItsOwnIdStoredWithItsFields) {
  // Capturing starts before the first request, so the lines of both registrations are included.
  engine::testsupport::LogCapture logs;
  // The form field is spelled contry while the database column is country; the route takes this
  // spelling, as the stored JPN below shows.
  const rawclient::Answer answer = post(kPath, {{"app_id", "49"}, {"nickname", "Taro"}, {"contry", "JPN"}});
  ASSERT_EQ(answer.status, 200) << answer.body;
  const picojson::value reply = json(answer);
  EXPECT_EQ(reply.get("ret").get<double>(), 0);
  const std::string id = reply.get("userId").get<std::string>();
  EXPECT_EQ(id.size(), 10u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;

  // An empty country makes registerPlayer leave the field out, and the row must then hold '---'.
  const std::string other = registerPlayer("名無し", "");
  ASSERT_FALSE(other.empty());
  EXPECT_NE(other, id);
  EXPECT_EQ(rows("users"), 2);
  EXPECT_EQ(
      number("SELECT COUNT(*) FROM users WHERE user_id = ? AND nickname = 'Taro' AND country = 'JPN'", {id}),
      1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM users WHERE user_id = ? AND country = '---'", {other}), 1);

  const std::string logged = logs.text();
  // This shows that the capture works; without it, an empty log would pass the two checks that
  // follow.
  EXPECT_NE(logged.find("registered a player"), std::string::npos) << logged;
  EXPECT_EQ(logged.find(id), std::string::npos) << "a user id is never logged whole";
  EXPECT_EQ(logged.find(other), std::string::npos);
}

TEST_F(RegistrationRoutesTest, BadOrMissingFieldsAreRefusedAndStoreNothing) {
  struct Case {
    const char* why;
    Form form;
  };
  // Leaving out contry is allowed, so the forms without it must be refused for their other fields.
  // The broken UTF-8 is the first two bytes of a three-byte character.
  const std::vector<Case> cases = {
      {"another app", {{"app_id", "48"}, {"nickname", "Taro"}}},
      {"no app id", {{"nickname", "Taro"}}},
      {"no nickname", {{"app_id", "49"}}},
      {"empty nickname", {{"app_id", "49"}, {"nickname", ""}}},
      {"17 characters", {{"app_id", "49"}, {"nickname", "ABCDEFGHIJKLMNOPQ"}}},
      {"control character", {{"app_id", "49"}, {"nickname", "Ta\nro"}}},
      {"broken UTF-8", {{"app_id", "49"}, {"nickname", "Ta\xE3\x81"}}},
      {"lower-case country", {{"app_id", "49"}, {"nickname", "Taro"}, {"contry", "jpn"}}},
      {"two-letter country", {{"app_id", "49"}, {"nickname", "Taro"}, {"contry", "JP"}}},
      {"oversized nickname", {{"app_id", "49"}, {"nickname", std::string(1 << 20, 'a')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const rawclient::Answer answer = post(kPath, c.form);
    EXPECT_EQ(answer.status, 400);
    // The body repeats the refusal: ret is 1 here and 0 when a player is registered.
    EXPECT_EQ(json(answer).get("ret").get<double>(), 1);
  }
  EXPECT_EQ(rows("users"), 0);
}

TEST_F(RegistrationRoutesTest, SixteenCharactersOfAnyScriptAreANickname) {
  // The limit counts characters, not bytes: these 16 characters take 48 bytes in UTF-8. One more
  // character is refused, which leaves one row.
  EXPECT_FALSE(registerPlayer("ソリティアソリティアソリティア名", "").empty());
  EXPECT_TRUE(registerPlayer("ソリティアソリティアソリティア名無", "").empty()) << "17 characters";
  EXPECT_EQ(rows("users"), 1);
}

}  // namespace
