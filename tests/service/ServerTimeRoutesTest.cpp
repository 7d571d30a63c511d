// The service's clock: a registered player gets the date and time; a bad key or bad fields get
// nothing but the refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <regex>

#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;
using routeclient::kWapiKey;

// Asks the service for its time and compares the answer with the test's own clock. The service
// runs in the same process, so both use one time zone and the local text can be turned back into a
// time and subtracted. Valid requests come from one form builder, and the refusal cases change or
// drop one field at a time to show which field caused the status.
constexpr const char* kPath = "/wapi_gamedata/getServerTime/";

class ServerTimeRoutesTest : public routeclient::RoutesTest {
 protected:
  Form form(const std::string& userId, const std::string& key = kWapiKey) {
    return {{"appli_id", "49"}, {"game_key", "2"}, {"access_key", key}, {"user_id", userId}};
  }
};

// Seconds between the reply's local date and time and now.
double secondsFromNow(const picojson::value& reply) {
  // Zeroed first, because strptime fills only the fields named in its format.
  std::tm parts{};
  const std::string text = reply.get("date").get<std::string>() + " " + reply.get("time").get<std::string>();
  // Text that does not parse counts as 1e9 seconds away, which fails the 5-second limit without a
  // separate check.
  if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &parts)) return 1e9;
  // A value of -1 lets mktime work out whether daylight saving applies; the zero left by the
  // initializer would shift the result by an hour in summer.
  parts.tm_isdst = -1;
  return std::fabs(std::difftime(std::mktime(&parts), std::time(nullptr)));
}

TEST_F(ServerTimeRoutesTest, ARegisteredPlayerGetsTheDateAndTime) {
  const std::string id = registerPlayer("Taro");
  const rawclient::Answer answer = post(kPath, form(id));
  ASSERT_EQ(answer.status, 200) << answer.body;
  const picojson::value reply = json(answer);
  EXPECT_EQ(reply.get("ret").get<double>(), 0);
  // The pattern is needed besides the parse, since strptime also accepts numbers without leading
  // zeros.
  EXPECT_TRUE(std::regex_match(reply.get("date").get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2})")));
  EXPECT_TRUE(std::regex_match(reply.get("time").get<std::string>(), std::regex(R"(\d{2}:\d{2}:\d{2})")));
  EXPECT_LE(secondsFromNow(reply), 5.0);
}

TEST_F(ServerTimeRoutesTest, AnIdNeverIssuedGetsTheTimeWithAnErrorCode) {
  const picojson::value reply = json(post(kPath, form("12345")));
  // An unknown but well-formed id is reported through ret, and the time is still given.
  EXPECT_EQ(reply.get("ret").get<double>(), 1);
  EXPECT_LE(secondsFromNow(reply), 5.0);
}

TEST_F(ServerTimeRoutesTest, AWrongKeyOrBadFieldsGetNoTime) {
  const std::string id = registerPlayer("Taro");
  struct Case {
    const char* why;
    Form form;
    int status;
  };
  // The last case sends user_id with an empty value, not without the field.
  const std::vector<Case> cases = {
      {"wrong key", form(id, "LoopWapiKey00002"), 403},
      {"no key", {{"appli_id", "49"}, {"game_key", "2"}, {"user_id", id}}, 400},
      {"another app",
       {{"appli_id", "48"}, {"game_key", "2"}, {"access_key", kWapiKey}, {"user_id", id}},
       400},
      {"game key not a number",
       {{"appli_id", "49"}, {"game_key", "x"}, {"access_key", kWapiKey}, {"user_id", id}},
       400},
      {"no user id", form(""), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const rawclient::Answer answer = post(kPath, c.form);
    EXPECT_EQ(answer.status, c.status);
    // The refusal must still be a JSON object, since picojson's get by name throws on anything
    // else; an absent date reads as null.
    EXPECT_TRUE(json(answer).get("date").is<picojson::null>()) << answer.body;
  }
  EXPECT_EQ(rows("users"), 1);
}

}  // namespace
