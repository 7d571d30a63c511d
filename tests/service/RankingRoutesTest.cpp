// The online ranking: posts stored once each, the best time per player on each board and key, boards
// read back in order with the player's own place; refusals store nothing.
#include <gtest/gtest.h>

#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;
using routeclient::kWapiKey;

// Posts clear times to the leader board routes and reads the boards back as JSON, comparing them
// with rows counted in the database. One path serves both actions: a form with reg stores a score
// and answers the board, and a form with dummy only reads it. The helpers keep path and form in
// step, since a key above 0 needs both the _key path and a key field. Tests register players
// first, and the order of their posts matters where times are equal.
class RankingRoutesTest : public routeclient::RoutesTest {
 protected:
  // Key 7 gives /362/5/leader_board_f_key/ and key 0 gives /362/5/leader_board_f/. Key 0 therefore
  // stands for the board without a key and is never sent as a field.
  static std::string boardPath(const std::string& userId, int key, const std::string& lang = "en") {
    return "/ranking/" + lang + "/" + userId + "/362/5/leader_board_f" + (key > 0 ? "_key" : "") + "/";
  }
  // The extra fields go in ahead of key. The access key is a parameter so that a refusal test can
  // send a wrong one.
  rawclient::Answer postScore(const std::string& userId, const std::string& score, int key, Form extra = {},
                              const std::string& accessKey = kRankingKey) {
    Form form{{"reg", "1"}, {"access_key", accessKey}, {"score", score}};
    form.insert(form.end(), extra.begin(), extra.end());
    if (key > 0) form.push_back({"key", std::to_string(key)});
    return post(boardPath(userId, key), form);
  }
  // With hasBest false the form carries no_best_rank, which asks for the board without the
  // player's own entry.
  picojson::value board(const std::string& userId, int key, bool hasBest = true) {
    Form form{{"dummy", "2"}};
    if (key > 0) form.push_back({"key", std::to_string(key)});
    if (!hasBest) form.push_back({"no_best_rank", "1"});
    return json(post(boardPath(userId, key), form));
  }
  // Numbers and strings both come back as text, so a place sent as 1 compares equal to "1". An
  // absent member gives "null", which keeps it distinct from a member that is present but empty.
  static std::string ranks(const picojson::value& entry, const char* member) {
    const picojson::value& value = entry.get("ranks").get(member);
    return value.is<std::string>() ? value.get<std::string>() : value.to_str();
  }
};

TEST_F(RankingRoutesTest, BoardsListTheBestTimeOfEachPlayerInOrder) {
  const std::string taro = registerPlayer("Taro");
  const std::string hana = registerPlayer("Hana");
  const std::string ken = registerPlayer("Ken");
  ASSERT_EQ(postScore(taro, "83.500000", 7, {{"value", "12"}, {"value2", "3"}}).status, 200);
  ASSERT_EQ(postScore(hana, "61", 7).status, 200);
  ASSERT_EQ(postScore(ken, "83.500000", 7).status, 200);
  ASSERT_EQ(postScore(taro, "90", 7).status, 200) << "a slower time is kept as a post only";
  ASSERT_EQ(postScore(taro, "40.25", 0).status, 200) << "another key is another board";
  // All five posts are kept, including Taro's slower 90.
  EXPECT_EQ(rows("ranking_posts"), 5);

  const picojson::value reply = board(taro, 7);
  // Of the five posts, the slower one adds no entry and the one without a key belongs elsewhere,
  // leaving one entry for each of three players.
  EXPECT_EQ(reply.get("count").get("count").get<double>(), 3);
  const picojson::array& top = reply.get("rankings").get<picojson::array>();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(ranks(top[0], "user_nickname"), "Hana");
  EXPECT_EQ(ranks(top[0], "score"), "00:01:01.00");
  EXPECT_EQ(ranks(top[0], "ranking"), "1");
  EXPECT_EQ(ranks(top[1], "user_nickname"), "Taro") << "an equal time: the earlier post first";
  EXPECT_EQ(ranks(top[1], "ranking"), "2");
  EXPECT_EQ(ranks(top[2], "ranking"), "2") << "equal times share a place";
  // These values came with the 83.5 post; the later 90 sent none, so they would be lost if a
  // slower post replaced the best entry.
  EXPECT_EQ(ranks(top[1], "value"), "12");
  EXPECT_EQ(ranks(top[1], "value2"), "3");
  // Ken sent no value, and the reply must hold an empty string, not leave the member out.
  EXPECT_EQ(ranks(top[2], "value"), "");
  EXPECT_EQ(ranks(top[0], "image_url"), "/common/img/appicon/user_def_halvanis.png");
  // 83.5 seconds is 1 minute and 23.50 seconds.
  EXPECT_EQ(ranks(reply.get("myBest"), "score"), "00:01:23.50");
  EXPECT_EQ(ranks(reply.get("myBest"), "ranking"), "2");

  const picojson::value other = board(taro, 0);
  EXPECT_EQ(other.get("count").get("count").get<double>(), 1);
  EXPECT_EQ(ranks(other.get("myBest"), "score"), "00:00:40.25");
}

TEST_F(RankingRoutesTest, APostAnswersTheBoardWithThePlayersPlace) {
  const std::string taro = registerPlayer("Taro");
  // The reply to the post is read directly, with no separate board request, so it must already
  // count the score just stored.
  const picojson::value reply = json(postScore(taro, "83", 0));
  EXPECT_EQ(ranks(reply.get("myBest"), "ranking"), "1");
  EXPECT_EQ(ranks(reply.get("myBest"), "score"), "00:01:23.00");
  EXPECT_EQ(reply.get("count").get("count").get<double>(), 1);
}

TEST_F(RankingRoutesTest, AReadWithoutOwnBestOrUserIdListsOnlyTheTop) {
  const std::string taro = registerPlayer("Taro");
  ASSERT_EQ(postScore(taro, "83", 7).status, 200);
  EXPECT_TRUE(board(taro, 7, false).get("myBest").is<picojson::null>());
  // An empty id leaves two slashes in a row in the path, and the read must still be accepted.
  const picojson::value anonymous = board("", 7);
  EXPECT_TRUE(anonymous.get("myBest").is<picojson::null>());
  EXPECT_EQ(anonymous.get("rankings").get<picojson::array>().size(), 1u);
  // Nobody has posted under key 8: the board is an empty array with count 0, not an error or a
  // null.
  const picojson::value empty = board(taro, 8);
  EXPECT_EQ(empty.get("count").get("count").get<double>(), 0);
  EXPECT_TRUE(empty.get("rankings").get<picojson::array>().empty());
}

TEST_F(RankingRoutesTest, RefusedPostsStoreNothing) {
  const std::string taro = registerPlayer("Taro");
  struct Case {
    const char* why;
    rawclient::Answer answer;
    int status;
  };
  // The requests are sent while this list is being built, so all of them are done before the first
  // check below. A wrong access key gives 403 but an absent one 400. "8e1" would be 80 to a parser
  // that accepts exponents and must be refused. An empty user id may read a board but may not post
  // to one.
  const std::vector<Case> cases = {
      {"wrong key", postScore(taro, "83", 7, {}, "0123456789abcdee"), 403},
      {"no key", post(boardPath(taro, 0), {{"reg", "1"}, {"score", "83"}}), 400},
      {"score not a number", postScore(taro, "8e1", 7), 400},
      {"negative score", postScore(taro, "-83", 7), 400},
      {"zero score", postScore(taro, "0", 7), 400},
      {"no score", post(boardPath(taro, 0), {{"reg", "1"}, {"access_key", kRankingKey}}), 400},
      {"value 0", postScore(taro, "83", 7, {{"value", "0"}}), 400},
      {"value2 not a number", postScore(taro, "83", 7, {{"value2", "x"}}), 400},
      {"key without _key path",
       post(boardPath(taro, 0), {{"reg", "1"}, {"access_key", kRankingKey}, {"score", "83"}, {"key", "7"}}),
       400},
      {"_key path without key",
       post(boardPath(taro, 7), {{"reg", "1"}, {"access_key", kRankingKey}, {"score", "83"}}), 400},
      {"neither post nor read", post(boardPath(taro, 0), {{"access_key", kRankingKey}, {"score", "83"}}),
       400},
      {"unknown player", postScore("12345", "83", 7), 404},
      {"unregistered player", postScore("", "83", 7), 404},
      {"oversized score", postScore(taro, std::string(1 << 20, '9'), 7), 400},
      {"another language", post("/ranking/fr/" + taro + "/362/5/leader_board_f/", {{"dummy", "2"}}), 400},
      {"board not a number", post("/ranking/en/" + taro + "/x/5/leader_board_f/", {{"dummy", "2"}}), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.answer.status, c.status) << c.answer.body;
  }
  EXPECT_EQ(rows("ranking_posts"), 0);
  // The best times are a table of their own, so a refused post has to be absent from both.
  EXPECT_EQ(rows("ranking_best"), 0);
}

}  // namespace
