// Many players at once on loopback: 200 threads register, post clears and read boards together.
// Every post must be stored exactly once, every board read must be ordered and agree with the posts,
// and the 99th-percentile answer time is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "service/RouteHelpers.h"
#include "tests/service/RouteClient.h"

namespace {

using routeclient::Form;
using routeclient::kRankingKey;

// Runs one thread per player against a single service, then checks the stored result after they
// have all finished. Each thread registers, then alternates posting a score and reading its board,
// and records faults and latencies in its own Player. The main thread joins them, reports the
// faults and works out the percentiles. It then recomputes from the recorded scores what the
// tables and each board should hold. The scores are chosen so that no two posts are equal, which
// lets each be found by value.
constexpr int kPlayers = 200;
constexpr int kPostsEach = 3;
constexpr int kKeys = 5;

// Written by one thread and read by the main thread only after the join, so it needs no lock.
struct Player {
  std::string id;
  int key = 0;
  std::vector<double> scores;
  std::vector<std::string> faults;
  std::vector<double> latencies;
};

// A time only this player posts, so that each post can be found again.
double scoreOf(int player, int post) {
  // Player 0 posts 330, 230 and 130 seconds; player 199 posts 379.75, 279.75 and 179.75. Players
  // spread over less than 50 seconds while rounds are 100 apart, so no times coincide, and each
  // post beats the player's last. Quarter seconds also survive printing with two decimals. Raising
  // kPlayers to more than 400 would let rounds overlap.
  return 30.0 + player * 0.25 + (kPostsEach - post) * 100.0;
}

std::string boardPath(const std::string& id) {
  return "/ranking/en/" + id + "/362/5/leader_board_f_key/";
}

// "hh:mm:ss.xx" as seconds.
double secondsOf(const std::string& text) {
  // "00:02:10.00" gives 0, 2 and 10.00, which is 130 seconds.
  return std::stod(text.substr(0, 2)) * 3600 + std::stod(text.substr(3, 2)) * 60 + std::stod(text.substr(6));
}

// The checks a board read must pass on its own: ordered, places from 1, and the own best no worse
// than what this player has posted so far.
void checkBoard(const picojson::value& reply, double ownBest, Player& player) {
  const picojson::value& top = reply.get("rankings");
  if (!top.is<picojson::array>()) return player.faults.push_back("no rankings");
  double last = 0;
  for (const picojson::value& entry : top.get<picojson::array>()) {
    const picojson::value& score = entry.get("ranks").get("score");
    if (!score.is<std::string>()) return player.faults.push_back("entry without score");
    const double seconds = secondsOf(score.get<std::string>());
    // Equal neighbours pass; only a faster time after a slower one is a fault.
    if (seconds < last) player.faults.push_back("board out of order");
    last = seconds;
  }
  const picojson::value& mine = reply.get("myBest").get("ranks").get("score");
  if (!mine.is<std::string>()) return player.faults.push_back("no own best after a post");
  const std::string text = mine.get<std::string>();
  // The reply has two decimals, so rounding can move a time by up to 0.005; the limit is just
  // above that.
  if (std::abs(secondsOf(text) - ownBest) > 0.006)
    player.faults.push_back("own best " + text + " is not the posted best");
  if (reply.get("count").get("count").get<double>() < 1) player.faults.push_back("empty count");
}

class ServiceLoadLongTest : public routeclient::RoutesTest {
 protected:
  rawclient::Answer timed(Player& player, const std::string& path, const Form& form) {
    // A steady clock is not moved by changes to the system time. The measured span covers
    // connecting, sending and reading until the service closes the connection.
    const auto start = std::chrono::steady_clock::now();
    rawclient::Answer answer = post(path, form);
    player.latencies.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (answer.status != 200) player.faults.push_back(path + " answered " + std::to_string(answer.status));
    return answer;
  }

  void play(int index, Player& player) {
    // Keys run from 1 to 5, so index 7 gets key 3, and 200 players make 40 on each board. Zero is
    // avoided because the _key path is used throughout.
    player.key = 1 + index % kKeys;
    const rawclient::Answer registered = timed(player, "/rest/wapi/ranking/@regist_user/",
                                               {{"app_id", "49"}, {"nickname", "P" + std::to_string(index)}});
    const picojson::value reply = json(registered);
    const picojson::value& id = reply.get("userId");
    if (!id.is<std::string>()) return player.faults.push_back("not registered");
    player.id = id.get<std::string>();
    double best = 1e9;
    for (int post = 0; post < kPostsEach; ++post) {
      const double score = scoreOf(index, post);
      char text[32];
      std::snprintf(text, sizeof(text), "%.2f", score);
      player.scores.push_back(score);
      best = std::min(best, score);
      timed(
          player, boardPath(player.id),
          {{"reg", "1"}, {"access_key", kRankingKey}, {"score", text}, {"key", std::to_string(player.key)}});
      // The read starts only after the post was answered, so it must already show that post as the
      // player's best, however many others are writing.
      checkBoard(
          json(timed(player, boardPath(player.id), {{"dummy", "2"}, {"key", std::to_string(player.key)}})),
          best, player);
    }
  }
};

TEST_F(ServiceLoadLongTest, TwoHundredPlayersPostAndReadBoardsAtOnce) {
  // Sized before any thread starts and not resized later, so the references that the threads hold
  // stay valid.
  std::vector<Player> players(kPlayers);
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) threads.emplace_back([this, i, &players] { play(i, players[i]); });
  // Nothing in players may be read before this loop ends.
  for (std::thread& thread : threads) thread.join();

  std::vector<double> latencies;
  for (const Player& player : players) {
    for (const std::string& fault : player.faults) ADD_FAILURE() << fault;
    latencies.insert(latencies.end(), player.latencies.begin(), player.latencies.end());
  }
  std::sort(latencies.begin(), latencies.end());
  ASSERT_FALSE(latencies.empty());
  // With all players registered there are 200 × 7 = 1400 requests, so p99 is the entry at index
  // 1386. The min keeps the index inside the list.
  const double p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  std::printf("service load: %zu requests from %d players, p50 %.2f ms, p99 %.2f ms\n", latencies.size(),
              kPlayers, latencies[latencies.size() / 2], p99);

  EXPECT_EQ(rows("users"), kPlayers);
  EXPECT_EQ(rows("ranking_posts"), kPlayers * kPostsEach);
  for (int i = 0; i < kPlayers; ++i) {
    for (double score : players[i].scores) {
      // Exactly one row: 0 means a lost post and 2 a post stored twice. The tolerance of 0.001 is
      // far below the 0.25 between neighbouring scores.
      EXPECT_EQ(
          number(
              "SELECT COUNT(*) FROM ranking_posts WHERE user_id = ? AND key = ? AND abs(score - ?) < 0.001",
              {players[i].id, static_cast<long long>(players[i].key), score}),
          1)
          << "player " << i << " score " << score;
    }
  }
  // Each board: as many entries as players posting to it, top entries the lowest bests in order.
  for (int key = 1; key <= kKeys; ++key) {
    std::vector<double> bests;
    for (const Player& player : players) {
      if (player.key == key) bests.push_back(*std::min_element(player.scores.begin(), player.scores.end()));
    }
    std::sort(bests.begin(), bests.end());
    // An empty user id reads the board without an own best; the count and the top entries are
    // enough here.
    const picojson::value board = json(post(boardPath(""), {{"dummy", "2"}, {"key", std::to_string(key)}}));
    EXPECT_EQ(board.get("count").get("count").get<double>(), static_cast<double>(bests.size()))
        << "key " << key;
    const picojson::array& top = board.get("rankings").get<picojson::array>();
    // A fatal check, because the loop below uses the same index in bests. A board shows at most
    // ten of its 40 entries.
    ASSERT_EQ(top.size(), std::min<size_t>(10, bests.size()));
    for (size_t i = 0; i < top.size(); ++i) {
      // For key 1 the entries belong to players 0, 5, 10 and so on up to 45, with bests from 130
      // to 141.25 seconds.
      EXPECT_EQ(top[i].get("ranks").get("score").get<std::string>(), service::timeText(bests[i]))
          << "key " << key;
    }
  }
}

}  // namespace
