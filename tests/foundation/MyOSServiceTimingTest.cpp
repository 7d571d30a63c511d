// The backup notice throttle on the monotonic clock, the version cache and its own answer slot,
// the status bar cache and the native rectangle conversion.
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "JavaSideTestSupport.h"
#include "engine/core/Clock.h"

namespace {

using namespace bridge_test;
namespace M = JavaMethods;

// Moves the engine clock by hand and counts the calls that reach the fake Java side, which shows
// when the service asks Java and when it uses what it remembers. That memory is the time of the
// last backup notice, the version string and the status bar height. Version and export answers
// both arrive through answerString, so several tests pin down which of the two waiting requests
// gets a text. The tests that loop call resetState() first, or a round would be served from the
// memory of the one before.
class MyOSServiceTimingTest : public BridgeTest {
 protected:
  // Counts the notices that reached Java, not the calls of backupDataChanged().
  size_t notices() const { return side->callsTo(M::dataChanged).size(); }
};

// The attempts come at 0, 10, 29.9 and 30 s. A dropped attempt does not restart the wait,
// otherwise the one at 30 s would be dropped as well; exactly 30 s is enough.
TEST_F(MyOSServiceTimingTest, BackupNoticesAreDroppedWithin30Seconds) {
  MyOSService::backupDataChanged();  // the first of a run always passes
  EXPECT_EQ(notices(), 1u);
  engine::Clock::advance(10);
  MyOSService::backupDataChanged();  // dropped, not postponed
  EXPECT_EQ(notices(), 1u);
  engine::Clock::advance(19.9);
  MyOSService::backupDataChanged();
  EXPECT_EQ(notices(), 1u);
  engine::Clock::advance(0.1);  // 30 s after the first
  MyOSService::backupDataChanged();
  EXPECT_EQ(notices(), 2u);
  engine::Clock::advance(60);
  EXPECT_EQ(notices(), 2u);  // nothing was queued for later
}

// Measured on the wall clock the gap would be negative here, and notices would stay blocked for
// about a day.
TEST_F(MyOSServiceTimingTest, SettingTheDeviceClockBackDoesNotSilenceTheAgent) {
  MyOSService::backupDataChanged();
  engine::Clock::setManualWall(kWallStart - 86400);  // a day back
  engine::Clock::advance(30);
  MyOSService::backupDataChanged();
  EXPECT_EQ(notices(), 2u);
}

// The time is taken at the attempt, not at success. The attempt at 0 s reaches nobody, yet the one
// at 10 s is still dropped although the method is back; at 30 s the wait is over.
TEST_F(MyOSServiceTimingTest, TheNoticeTimeIsKeptEvenWhenTheAgentIsMissing) {
  side->remove(M::dataChanged);
  MyOSService::backupDataChanged();
  side->answerWith(M::dataChanged, JavaValue());
  engine::Clock::advance(10);
  MyOSService::backupDataChanged();
  EXPECT_EQ(notices(), 0u);
  engine::Clock::advance(20);
  MyOSService::backupDataChanged();
  EXPECT_EQ(notices(), 1u);
}

// The hook is not throttled: two calls at the same moment give two hook calls and one Java notice.
TEST_F(MyOSServiceTimingTest, TheHookHearsEveryNotice) {
  int heard = 0;
  MyOSService::setBackupDataChangedHook([&] { ++heard; });
  MyOSService::backupDataChanged();
  MyOSService::backupDataChanged();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(notices(), 1u);
}

// The slot must be filled before the Java call and the cache read after it, or the first call
// would return an empty string.
TEST_F(MyOSServiceTimingTest, AVersionAnsweredDuringTheCallIsCachedAtOnce) {
  side->answer(M::getAppVersionVoid, [](const std::vector<JavaValue>&) {
    MyOSService::answerString(true, "2.4.1");  // the Java side answers inside the call
    return JavaValue();
  });
  EXPECT_EQ(MyOSService::getAppVersion(), "2.4.1");
  EXPECT_EQ(MyOSService::getAppVersion(), "2.4.1");
  EXPECT_EQ(side->callsTo(M::getAppVersionVoid).size(), 1u);
}

// An empty result is not cached, so two calls make two requests. The late answer fills the cache,
// and the count stays at 2.
TEST_F(MyOSServiceTimingTest, AnUnansweredVersionIsEmptyAndAskedAgain) {
  EXPECT_EQ(MyOSService::getAppVersion(), "");
  EXPECT_EQ(MyOSService::getAppVersion(), "");
  EXPECT_EQ(side->callsTo(M::getAppVersionVoid).size(), 2u);
  MyOSService::answerString(false, "1.3");  // a late answer; its flag is not looked at
  EXPECT_EQ(MyOSService::getAppVersion(), "1.3");
  EXPECT_EQ(side->callsTo(M::getAppVersionVoid).size(), 2u);
}

// With one slot for both, the version request would overwrite the export callback. The export has
// to stay silent while "3.0" arrives and then get the JSON whole.
TEST_F(MyOSServiceTimingTest, AskingTheVersionNeverDropsAWaitingExport) {
  std::string exported;
  MyOSService::myUserDefault2json(
      [&](bool ok, const std::string& json) { exported = (ok ? "ok " : "ng ") + json; });
  side->answer(M::getAppVersionVoid, [](const std::vector<JavaValue>&) {
    MyOSService::answerString(true, "3.0");
    return JavaValue();
  });
  EXPECT_EQ(MyOSService::getAppVersion(), "3.0");
  EXPECT_EQ(exported, "");
  MyOSService::answerString(true, "{\"userId\":\"u\"}");
  EXPECT_EQ(exported, "ok {\"userId\":\"u\"}");
  EXPECT_EQ(MyOSService::getAppVersion(), "3.0");
}

// The text decides and not the order of arrival: "4.1" goes to the version, "NG" and a JSON
// object, even one with a leading space, to the export.
TEST_F(MyOSServiceTimingTest, LateAnswersOfBothKindsFindTheirSlots) {
  struct Order {
    const char* first;
    const char* second;
  };
  for (const Order& o : {Order{"4.1", "NG"}, Order{"NG", "4.1"}, Order{" {\"a\":1}", "4.1"}}) {
    MyOSService::resetState();
    std::string exported;
    MyOSService::myUserDefault2json([&](bool, const std::string& json) { exported = json; });
    EXPECT_EQ(MyOSService::getAppVersion(), "");  // not answered during the call
    MyOSService::answerString(true, o.first);
    MyOSService::answerString(true, o.second);
    EXPECT_EQ(MyOSService::getAppVersion(), "4.1") << o.first;
    EXPECT_NE(exported, "4.1") << o.first;
    EXPECT_FALSE(exported.empty()) << o.first;
  }
}

// For 768x1024 and a 320x480 design the scales are 2.4 and 2.133, and the smaller applies. The
// picture is 682.67 wide, which leaves 42.67 at each side; 50 points become 106.67, so the top is
// at 1024 - 106.67 = 917.33. The casts cut this to 42, 917, 682 and 106. A status bar of 24 moves
// only y, to 941.
TEST_F(MyOSServiceTimingTest, NativeRectanglesFollowTheShowAllPlacement) {
  struct Row {
    engine::Size frame, design;
    int statusBar;
    int x, y, w, h;
  };
  const Row rows[] = {
      {{640, 1136}, {320, 568}, 0, 0, 1036, 640, 100},  // same ratio, scale 2
      {{768, 1024}, {320, 480}, 0, 42, 917, 682, 106},  // wider frame: bands left and right
      {{768, 1024}, {320, 480}, 24, 42, 941, 682, 106},
      {{640, 1200}, {320, 480}, 0, 0, 980, 640, 100},  // taller frame: bands above and below
  };
  for (const Row& r : rows) {
    MyOSService::resetState();
    java().clearCalls();
    useView(r.frame, r.design);
    side->answerWith(M::getStatusbarHeight, int32_t{r.statusBar});
    const engine::Rect rect = MyOSService::convertScenePointSize2NativeRect({0, 0}, {320, 50});
    EXPECT_EQ(static_cast<int>(rect.origin.x), r.x) << r.frame.width << "x" << r.frame.height;
    EXPECT_EQ(static_cast<int>(rect.origin.y), r.y) << r.frame.width << "x" << r.frame.height;
    EXPECT_EQ(static_cast<int>(rect.size.width), r.w);
    EXPECT_EQ(static_cast<int>(rect.size.height), r.h);
    MyOSService::convertScenePointSize2NativeRect({0, 0}, {1, 1});
    EXPECT_EQ(side->callsTo(M::getStatusbarHeight).size(), 1u);  // asked once per run
  }
}

TEST_F(MyOSServiceTimingTest, LogLinesGoToTheJavaLogFromAnyThread) {
  foundation_test::LogCapture logs;
  MyOSService::log("from the game thread");
  // JNI requires a thread started by native code to be attached to the VM before it calls Java.
  // The worker does nothing about that, so it is left to log().
  std::thread worker([] { MyOSService::log("from a worker"); });
  // Joined before the call list is read, so the worker's line is in it and nothing is still
  // writing.
  worker.join();
  const std::vector<JavaCallRecord> calls = side->callsTo(M::log);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].args[0], JavaValue(std::string("from a worker")));
  EXPECT_FALSE(logs.contains("from a worker"));  // the Java side writes the platform log
  side->remove(M::log);
  MyOSService::log("no Java log");
  EXPECT_TRUE(logs.contains("no Java log"));
}

}  // namespace
