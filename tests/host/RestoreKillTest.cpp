// The app killed (SIGKILL) at random points while it applies a restored backup and while it uploads
// a backup, many times: after each kill the app starts again on the same folder, and its play data
// is either all as before or all as restored, never a mix; the cloud copy is either the old backup or
// the new one, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <picojson.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/player/GameUser.h"
#include "engine/storage/KeyValueStore.h"
#include "host/EndToEnd.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 25;
constexpr const char* kCloudFile = "desktop-cloud-backup.json";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The write calls a process has made so far; -1 once it is gone or the count cannot be read.
long writeCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return -1;
}

/// The restored document: an identity, preferences the device lacks, and clear records of kind 6.
picojson::object restoredDocument(const std::vector<int>& deals) {
  std::string marks;
  for (int id : deals) marks += (marks.empty() ? "" : ",") + std::to_string(id) + "_1";
  return picojson::object{
      {"userId", picojson::value("12345")},
      {"digit", picojson::value(MyHelpers::createMD5(std::string("12345") + Constant::USER_ID_DIGEST_SALT))},
      {"game.playCount.6", picojson::value(33.0)},
      {"game.clearCount.6", picojson::value(21.0)},
      {"game.serialwinmax.6", picojson::value(4.0)},
      {"app.AppliId", picojson::value("49")},
      {"game.cleared.all.6", picojson::value(marks)},
      {"game.cleared.ym.202402", picojson::value("01=3,14=2")},
  };
}

/// What a restore changes, as the files hold it: the document's preferences and the database's
/// records of kind 6 and of February 2024.
std::string restoreView(const fs::path& folder) {
  return storedView(
      folder, {"userId", "digit", "game.playCount.6", "game.clearCount.6", "game.serialwinmax.6"},
      {"SELECT idx, played, cleared FROM winning_data WHERE game_id = 6 AND played = 1 ORDER BY idx",
       "SELECT cleared_date, cleared_count FROM cleared_counts WHERE cleared_date LIKE '202402%' "
       "ORDER BY cleared_date"});
}

/// A whole backup of the device before: an object with the app's id and the deal it cleared.
bool isNewCopy(const std::string& copy, const std::string& oldCopy) {
  picojson::value document;
  if (copy == oldCopy || !picojson::parse(document, copy).empty() || !document.is<picojson::object>())
    return false;
  const picojson::object& members = document.get<picojson::object>();
  auto text = [&members](const char* key) {
    auto found = members.find(key);
    return found != members.end() && found->second.is<std::string>() ? found->second.get<std::string>() : "";
  };
  return text("app.AppliId") == "49" && text("game.cleared.all.5").find("_1") != std::string::npos;
}

class RestoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (writeCalls(getpid()) < 0) GTEST_SKIP() << "this system does not count a process's write calls";
    // The digest salt of the settings the app runs with, for the restored identity.
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    template_ = fs::path(folder.path()) / "template";
    // The device before: the app has run once and cleared a deal of kind 5.
    ASSERT_TRUE(inOwnProcess([this] {
      Driver driver;
      for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
      driver.add({"the first game plays", [this](host::HostFrame&) {
                    if (playingScreen() == nullptr) return false;
                    DatabaseManager* db = DatabaseManager::getInstance();
                    int idx = -1;
                    bool played = false, cleared = false;
                    db->selectWinningDeals(5, 3, false, &idx, &played, &cleared);
                    db->updatePlayedAndClearedFromId(5, idx, true, true);
                    for (int deal : {0, 4, 9}) {
                      db->selectWinningDeals(6, deal, false, &idx, &played, &cleared);
                      deals.push_back(idx);
                    }
                    writeDeals();
                    return true;
                  }});
      EXPECT_TRUE(driver.run(template_.string()));
    }));
    std::ifstream in(template_ / "deals.txt");
    for (int id = 0; in >> id;) deals.push_back(id);
    ASSERT_EQ(deals.size(), 3u);
  }
  void TearDown() override { Constant::resetSettings(); }
  void writeDeals() const {
    std::ofstream out(template_ / "deals.txt");
    for (int id : deals) out << id << "\n";
  }

  /// A copy of the device before, to be run on.
  fs::path freshCopy(const std::string& name) const {
    const fs::path copy = fs::path(folder.path()) / name;
    fs::remove_all(copy);
    fs::copy(template_, copy, fs::copy_options::recursive);
    return copy;
  }

  /// The app started on the folder up to its first game, as a player would open it again.
  static void startApp(const fs::path& writable) {
    ASSERT_TRUE(inOwnProcess([writable] {
      Driver driver;
      driver.add({"the app starts and plays", [](host::HostFrame&) { return playingScreen() != nullptr; }});
      EXPECT_TRUE(driver.run(writable.string()));
    }));
  }

  /// Runs the app on the folder in a child process: once its first game plays, `work` runs between
  /// two marks written to a pipe, and the run goes on until `finished` says so. When `writes` is
  /// given, the child is killed once it has made that many write calls after the first mark;
  /// otherwise it finishes and the number of write calls the work took is answered.
  long runAndKill(const fs::path& writable, const std::function<void()>& work,
                  const std::function<bool()>& finished, std::optional<long> writes) {
    int marks[2];
    if (pipe(marks) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      close(marks[0]);
      Driver driver;
      bool started = false;
      driver.add({"the work", [&](host::HostFrame&) {
                    if (!started) {
                      if (playingScreen() == nullptr) return false;
                      started = true;
                      (void)!write(marks[1], "a", 1);
                      work();
                    }
                    if (!finished()) return false;
                    (void)!write(marks[1], "b", 1);
                    return true;
                  }});
      driver.run(writable.string());
      std::fflush(nullptr);
      _exit(0);
    }
    close(marks[1]);
    char mark = 0;
    long taken = -1;
    if (read(marks[0], &mark, 1) == 1) {
      const long base = writeCalls(child);
      if (writes) {
        // NOTE: no waiting on a clock: the kill point is counted in the child's own write calls.
        int status = 0;
        for (long now = base; now >= 0 && now < base + *writes;) {
          // A child that has ended (a zombie still shows its counts) is not waited for any longer.
          if (waitpid(child, &status, WNOHANG) == child) {
            close(marks[0]);
            return -1;
          }
          now = writeCalls(child);
        }
        kill(child, SIGKILL);
      } else if (read(marks[0], &mark, 1) == 1) {
        taken = writeCalls(child) - base;
      }
    }
    close(marks[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return taken;
  }

  engine::testsupport::TempFolder folder{"restore-kill"};
  fs::path template_;
  std::vector<int> deals;
};

TEST_F(RestoreKillTest, ARestoreKilledAnywhereLeavesAllTheOldDataOrAllTheNew) {
  const picojson::object document = restoredDocument(deals);
  bool applied = false;
  auto work = [&document, &applied] {
    GameUser::getInstance()->restoreJson = document;
    applied = GameUser::getInstance()->applyRestoreJson();
  };
  auto finished = [&applied] { return applied; };

  const fs::path before = freshCopy("before");
  startApp(before);
  const std::string oldView = restoreView(before);
  const fs::path after = freshCopy("after");
  const long writes = runAndKill(after, work, finished, std::nullopt);
  ASSERT_GT(writes, 0) << "the restore ran to its end";
  startApp(after);
  const std::string newView = restoreView(after);
  ASSERT_NE(oldView, newView);

  std::mt19937 random(20261228);
  int old = 0, restored = 0;
  for (int i = 0; i < kKills; ++i) {
    const long at = std::uniform_int_distribution<long>(0, writes)(random);
    SCOPED_TRACE("killed after " + std::to_string(at) + " of " + std::to_string(writes) + " write calls");
    const fs::path run = freshCopy("run");
    runAndKill(run, work, finished, at);
    startApp(run);
    const std::string view = restoreView(run);
    EXPECT_TRUE(view == oldView || view == newView) << view;
    EXPECT_FALSE(fs::exists(run / "restore.pending")) << "the start finished what was cut off";
    (view == oldView ? old : restored) += 1;
  }
  std::printf("restore killed %d times: %d left the old data, %d the restored data\n", kKills, old, restored);
}

TEST_F(RestoreKillTest, ABackupKilledAnywhereLeavesTheOldCloudCopyOrTheNewWholeAndTheDeviceAsItWas) {
  const std::string oldCopy = picojson::value(restoredDocument(deals)).serialize();
  bool uploaded = false;
  auto work = [&uploaded] {
    MyOSService::myUserDefault2json([&uploaded](bool ok, const std::string& text) {
      GameUser::uploadBackupStep(ok, text, "", [&uploaded](bool) { uploaded = true; });
    });
  };
  auto finished = [&uploaded] { return uploaded; };
  auto withOldCopy = [&](const std::string& name) {
    const fs::path copy = freshCopy(name);
    std::ofstream(copy / kCloudFile, std::ios::binary) << oldCopy;
    return copy;
  };

  const fs::path before = withOldCopy("before");
  startApp(before);
  const std::string deviceView = restoreView(before);
  const fs::path after = withOldCopy("after");
  const long writes = runAndKill(after, work, finished, std::nullopt);
  ASSERT_GT(writes, 0);
  // Each run deals its first game at random, so each new copy differs in the deals it marks played.
  ASSERT_TRUE(isNewCopy(fileText(after / kCloudFile), oldCopy))
      << fileText(after / kCloudFile).substr(0, 200);

  std::mt19937 random(20261229);
  for (int i = 0; i < kKills; ++i) {
    const long at = std::uniform_int_distribution<long>(0, writes)(random);
    SCOPED_TRACE("killed after " + std::to_string(at) + " of " + std::to_string(writes) + " write calls");
    const fs::path run = withOldCopy("run");
    runAndKill(run, work, finished, at);
    const std::string copy = fileText(run / kCloudFile);
    EXPECT_TRUE(copy == oldCopy || isNewCopy(copy, oldCopy)) << copy.substr(0, 200);
    startApp(run);
    EXPECT_EQ(restoreView(run), deviceView);
  }
}

}  // namespace
}  // namespace host_e2e
