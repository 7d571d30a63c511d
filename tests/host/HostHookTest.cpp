// The host's in-process hook: called after every frame, it ends a headless run when it answers
// false; answering true, the run goes on past the first game to the seconds of frames given.
#include "host/Host.h"

#include <gtest/gtest.h>

#include <string>

#include "host/EndToEnd.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

host::HostOptions hookedRun(const std::string& writable, double seconds) {
  host::HostOptions options;
  options.assetRoot = SOLITAIRE_ASSETS_DIR;
  options.settingsFile = std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json";
  options.writablePath = writable;
  options.fast = true;
  options.manualClock = true;
  options.seconds = seconds;
  return options;
}

TEST(HostHookTest, TheHookEndsTheRunWhenItSaysSoOrTheRunEndsAtTheSeconds) {
  engine::testsupport::TempFolder temp("host-hook");
  EXPECT_TRUE(inOwnProcess([&] {
    host::HostOptions options = hookedRun(temp.file("stopped"), 60);
    long calls = 0;
    options.eachFrame = [&calls](host::HostFrame& f) {
      ++calls;
      EXPECT_EQ(f.frames(), calls) << "called once after every frame";
      return calls < 5;
    };
    const host::HostReport report = host::runHost(options);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(report.frames, 5);
    EXPECT_FALSE(report.stoppedAtFirstGame);
  })) << "a hook answering false after five frames";

  EXPECT_TRUE(inOwnProcess([&] {
    // The first run as the driver takes it, the guidance's kind chosen; past its steps the hook
    // still answers true.
    Driver driver;
    for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
    double lastElapsed = 0;
    EXPECT_TRUE(driver.run(temp.file("timed"), "en", engine::Size(640, 1136), [&](host::HostOptions& o) {
      o.seconds = 12;
      auto inner = o.eachFrame;
      o.eachFrame = [inner, &lastElapsed](host::HostFrame& f) {
        lastElapsed = f.elapsed();
        inner(f);
        return true;
      };
    }));
    const host::HostReport& report = driver.report();
    EXPECT_TRUE(report.gamePlaying) << "the first game came to play within the seconds";
    EXPECT_FALSE(report.stoppedAtFirstGame) << "a hooked run goes on past the first game";
    EXPECT_NEAR(lastElapsed, 12.0, 0.1) << "seconds of frames on the manual clock";
  })) << "a hook that always goes on";
}

}  // namespace
}  // namespace host_e2e
