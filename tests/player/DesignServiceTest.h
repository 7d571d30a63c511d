// The shared set-up of the design download tests: the local service on loopback with the
// generated designs and a few scripted broken replies, a real temporary writable folder and
// preference file, and the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/LocalService.h"
#include "service/Routes.h"

namespace player_test {
namespace fs = std::filesystem;

// Only joins the path and does not look at the disk; SetUp is where a missing design folder is
// noticed.
inline std::string designFile(const std::string& name) {
  return service::designFolder() + "/resources/" + name;
}

inline std::string readFile(const std::string& path) {
  return engine::testsupport::readBytes(path);
}

// Scripted replies for the broken downloads, beside the service's own design routes.
inline void addBrokenDesignRoutes(service::RouteContext& context) {
  using service::Request;
  using service::Response;
  // Borrows the context by reference because it is used only while the routes are being added. The
  // inner handler runs later, once per request, so it holds its own copies of the status, type and
  // body.
  auto reply = [&context](const std::string& path, int status, const std::string& type, std::string body,
                          size_t sendOnly = 0) {
    service::routeGetAndPost(context.server, path,
                             [status, type, body, sendOnly](const Request&, Response& response) {
                               response.status = status;
                               response.contentType = type;
                               response.body = body;
                               // Zero means no limit, so the response keeps its own default and
                               // the whole body goes out.
                               if (sendOnly > 0) response.sendOnly = sendOnly;
                             });
  };
  const std::string png = readFile(designFile("card_back_5.png"));
  const std::string html = "<html><body>Service unavailable</body></html>";
  reply("/broken/missing.png", 404, "text/html", html);
  reply("/broken/html.png", 200, "text/html", html);
  // Here the body is the whole picture and sendOnly stops the sending halfway. The next route
  // makes half a picture the entire body, so that reply is complete and only its content is short.
  reply("/broken/cut.png", 200, "image/png", png, png.size() / 2);
  reply("/broken/half.png", 200, "image/png", png.substr(0, png.size() / 2));
  // A sheet whose frames lie outside its (much smaller) picture.
  reply("/broken/mismatch.plist", 200, "application/xml", readFile(designFile("card3.plist")));
  reply("/broken/mismatch.png", 200, "image/png", png);
  // Just the plist of this pair is bad. The picture beside it is a good one, so a failure comes
  // from the sheet's description.
  reply("/broken/htmlsheet.plist", 200, "text/html", html);
  reply("/broken/htmlsheet.png", 200, "image/png", png);
}

class DesignServiceTest : public ::testing::Test {
 protected:
  // A failed ASSERT ends SetUp and skips the test body, but TearDown still runs. The writable
  // folder and the store must be in place before GameUser::restart(), because a new GameUser reads
  // its lists back from the store.
  void SetUp() override {
    ASSERT_TRUE(service.started());
    ASSERT_TRUE(fs::exists(designFile("card_back_4.png"))) << "the generated designs are missing";
    engine::Clock::useManual(1.7e9);
    engine::Runtime::instance().reset();
    engine::HttpService::instance().reset();
    engine::Files::instance().setWritablePath(writable.path());
    store.clear();
    ASSERT_TRUE(store.open(writable.file("prefs.plist")));
    MyOSService::resetState();
    myosservice::state().oldDevice = false;
    GameUser::restart();
    contents()->checkFileContents();
  }
  // Outstanding answers are delivered first, while the service and the folder still exist. The
  // store is emptied before GameUser restarts, so the next object does not pick up this test's
  // entries.
  void TearDown() override {
    settle();
    engine::HttpService::instance().reset();
    engine::Runtime::instance().reset();
    store.clear();
    GameUser::restart();
    contents()->checkFileContents();
    MyHelpers::resetPopupsAndToasts();
    engine::Clock::useReal();
  }

  static ContentsManager* contents() { return ContentsManager::getInstance(); }

  // Steps frames until every request sent has had its answer delivered.
  static void settle() {
    // The limit keeps a lost answer from hanging the run: 400 waits of 50 ms are about 20 seconds.
    // Reaching it is not reported here, so the caller's own checks have to show it.
    for (int i = 0; i < 400 && engine::HttpService::instance().pendingCount() > 0; ++i) {
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      engine::Runtime::instance().step(0.025f);
    }
    engine::Runtime::instance().step(0.025f);
  }

  // Returns no value if the callback never ran, which is different from a reported false. The
  // callback writes to a local variable, so settle() has to deliver the answer before this
  // returns.
  std::optional<bool> fetchSpriteFrame(const std::string& kind, int n, const std::string& path) {
    std::optional<bool> answer;
    contents()->downloadSpriteFrame(kind, n, service.url(path), [&answer](bool ok) { answer = ok; });
    settle();
    return answer;
  }

  std::string writablePath(const std::string& name) const { return writable.file(name); }
  /// Leftovers of the fetches: names with ".part" in them.
  std::vector<std::string> partFiles() const {
    std::vector<std::string> parts;
    for (const std::string& name : writable.entries())
      if (name.find(".part") != std::string::npos) parts.push_back(name);
    return parts;
  }

  engine::testsupport::TempFolder writable;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  // Lives from before SetUp until after TearDown, so it can still answer while TearDown settles.
  fixtures::ScopedLocalService service{service::TestRoutes::Enabled, addBrokenDesignRoutes};
};

}  // namespace player_test
