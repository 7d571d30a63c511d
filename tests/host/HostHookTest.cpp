// The host's in-process hook: called after every frame, it ends a headless run when it answers
// false; answering true, the run goes on past the first game to the seconds of frames given.
#include "host/Host.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/player/GameUser.h"
#include "engine/net/HttpService.h"
#include "fixtures/ScriptedService.h"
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
    host::HostOptions options = hookedRun(temp.file("timed"), 12);
    // The first run's tutorial: a tap on each of its two pages.
    for (double at : {1.5, 2.0}) options.events.push_back({host::HostEvent::Kind::Tap, at, {160, 240}});
    // Then a registration, which the service answers.
    fixtures::ScriptedService service;
    fixtures::ScriptedReply registered;
    registered.body = R"({"ret":0,"userId":"12345"})";
    service.replies().set(Constant::WAPI::WAPI_REG_USER, registered);
    ASSERT_TRUE(service.startService());
    options.settingsFile = service.settingsFile();
    double lastElapsed = 0;
    bool tapped = false;
    bool startedAfresh = false;
    // The first-run guidance waits for a kind to be chosen before the first game plays.
    std::vector<Step> choose = chooseKindInFirstRun(0);
    std::size_t next = 0;
    options.eachFrame = [&](host::HostFrame& f) {
      lastElapsed = f.elapsed();
      // Frames on the manual clock outrun the loopback: a reply on its way is waited for.
      if (engine::HttpService::instance().pendingCount() > 0) {
        engine::HttpService::instance().waitForReply(std::chrono::milliseconds(200));
      }
      // The restore offer comes first: answered "start afresh" once it has slid in.
      if (auto* dialog = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
          !startedAfresh && dialog != nullptr && GameUser::sRestoreFlowCallback &&
          dialog->getNumberOfRunningActions() == 0) {
        startedAfresh = true;
        dialog->onClickButton(MyHelpers::findByTag(dialog, 1), engine::ButtonEvent::TouchUpInside);
      }
      if (NicknameScene* popup = NicknameScene::getInstance(); popup != nullptr && !tapped) {
        tapped = true;
        popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
      }
      if (next < choose.size() && choose[next].done(f)) ++next;
      return true;
    };
    const host::HostReport report = host::runHost(options);
    EXPECT_TRUE(report.gamePlaying) << "the first game came to play within the seconds";
    EXPECT_FALSE(report.stoppedAtFirstGame) << "a hooked run goes on past the first game";
    EXPECT_NEAR(lastElapsed, 12.0, 0.1) << "seconds of frames on the manual clock";
  })) << "a hook that always goes on";
}

}  // namespace
}  // namespace host_e2e
