// The local service on loopback: a ranking post and a board read, with 1 and 32 clients at once.
// Reports requests per second (items_per_second) and the 99th-percentile answer time (p99_ms).
#include <benchmark/benchmark.h>
#include <picojson.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/LocalService.h"
#include "tests/service/RawClient.h"

namespace {

// Equals the largest client count registered below, so each concurrent client posts under its own
// player id.
constexpr int kPlayers = 32;
constexpr int kRequestsPerClient = 25;
constexpr const char* kRankingKey = "0123456789abcdef";

std::string form(const std::string& path, const std::string& body) {
  // Content-Length is the body's size in bytes, 13 for "dummy=2&key=7", and the empty line ends
  // the headers.
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string boardPath(const std::string& id) {
  return "/ranking/en/" + id + "/362/5/leader_board_f_key/";
}

// The service in a temporary folder, with players registered and a board of 1000 entries.
class Service {
 public:
  // If the folder cannot be made, mPort stays 0 and mIds stays empty; runClients tests the port
  // before asking for an id.
  Service() {
    // mkdtemp overwrites the X's in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "service-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    mFolder = pattern;
    mService.setRankingAccessKey(kRankingKey);
    mPort = mService.start(0, mFolder + "/service.sqlite");
    // Each turn registers a user and then posts one score under the id from the answer, so the
    // order matters. Scores run from 60 to 1091, and only the first 32 ids are kept for the
    // clients.
    for (int i = 0; i < kPlayers + 1000 && mPort != 0; ++i) {
      const rawclient::Answer answer = rawclient::exchange(
          mPort, form("/rest/wapi/ranking/@regist_user/", "app_id=49&nickname=P" + std::to_string(i)));
      picojson::value reply;
      picojson::parse(reply, answer.body);
      const std::string id =
          reply.get("userId").is<std::string>() ? reply.get("userId").get<std::string>() : "";
      if (i < kPlayers) mIds.push_back(id);
      rawclient::exchange(mPort, form(boardPath(id), "reg=1&access_key=" + std::string(kRankingKey) +
                                                         "&score=" + std::to_string(60 + i) + "&key=7"));
    }
  }
  ~Service() {
    // The service stops before its folder, which holds the database, is removed. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    mService.stop();
    std::error_code ignored;
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ignored);
  }
  int port() const { return mPort; }
  const std::string& id(int client) const { return mIds[static_cast<size_t>(client) % mIds.size()]; }

 private:
  std::string mFolder;
  service::LocalService mService{service::TestRoutes::Disabled};
  int mPort = 0;
  std::vector<std::string> mIds;
};

Service& sharedService() {
  // Built on the first call and kept until the program exits, so all runs share one board and the
  // slow filling happens once, before the timed loop.
  static Service service;
  return service;
}

// One round: each client thread sends its requests one after another; latencies of all are kept.
template <typename MakeRequest>
void runClients(benchmark::State& state, MakeRequest makeRequest) {
  Service& service = sharedService();
  if (service.port() == 0) {
    state.SkipWithError("the service did not start");
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  std::vector<double> latencies;
  std::mutex mutex;
  long long failures = 0;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      // The client number is copied because the loop goes on changing it; the rest can be captured
      // by reference since the threads are joined within the same iteration.
      threads.emplace_back([&, c] {
        // Each thread collects its own times and takes the lock once, after its last request, so
        // waiting for the mutex never enters a latency.
        std::vector<double> mine;
        long long failed = 0;
        for (int r = 0; r < kRequestsPerClient; ++r) {
          const auto start = std::chrono::steady_clock::now();
          const rawclient::Answer answer = rawclient::exchange(service.port(), makeRequest(service, c, r));
          mine.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          // An answer other than 200 counts as failed, but its time still goes into the latencies.
          failed += answer.status != 200;
        }
        std::lock_guard<std::mutex> lock(mutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
        failures += failed;
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  std::sort(latencies.begin(), latencies.end());
  state.SetItemsProcessed(static_cast<int64_t>(latencies.size()));
  // With 800 sorted samples this picks index 792; with 25 it picks index 24, the slowest. The
  // index stays below the size for any non-empty list.
  if (!latencies.empty()) state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
  state.counters["failed"] = static_cast<double>(failures);
}

void BM_RankingPost(benchmark::State& state) {
  runClients(state, [](const Service& service, int client, int round) {
    // Client 3 in round 7 sends 33.17; the part after the point starts at 10, so it has two
    // digits.
    const std::string score = std::to_string(30 + client) + "." + std::to_string(10 + round % 90);
    return form(boardPath(service.id(client)), "reg=1&access_key=" + std::string(kRankingKey) +
                                                   "&score=" + score + "&value=120&value2=40&key=7");
  });
}

void BM_BoardRead(benchmark::State& state) {
  runClients(state, [](const Service& service, int client, int) {
    return form(boardPath(service.id(client)), "dummy=2&key=7");
  });
}

// The requests run in other threads while the benchmark's own thread waits in join, so rates are
// based on wall-clock time instead of that thread's CPU time.
BENCHMARK(BM_RankingPost)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardRead)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
