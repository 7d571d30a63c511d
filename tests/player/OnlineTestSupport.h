// The player data's online tests: a real preference file, the packaged layouts, a running scene on
// the manual clock, and the local service with scripted replies on loopback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/player/GameUser.h"
#include "engine/device/Device.h"
#include "engine/net/HttpService.h"
#include "engine/net/UrlPolicy.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/ScriptedService.h"
#include "foundation/JavaSideTestSupport.h"
#include "support/TempFolder.h"

namespace online_test {

inline const std::string kUserId = "12345";
inline const std::string kRegisterPath = Constant::WAPI::WAPI_REG_USER;
inline const std::string kTimePath = Constant::WAPI::WAPI_GET_TIME;
inline const std::string kProfilePath = "/ranking/en/12345/profile_edit/";

/// A small picture as PNG bytes.
inline std::string pngBytes() {
  std::vector<uint8_t> pixels(4 * 4 * 4, 0xff);
  engine::Image* image = engine::Image::createWithPixels(4, 4, pixels);
  return image != nullptr ? image->encodePng(engine::PngAlpha::Drop) : std::string();
}

class OnlineTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The salts and keys of the example settings from the start; the service's root comes with it.
    ASSERT_TRUE(Constant::loadSettings(fixtures::ScopedLocalService::exampleSettingsPath()));
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({"resources"});
    files.setWritablePath(folder.file("writable/"));
    std::filesystem::create_directories(folder.file("writable"));
    store.clear();
    ASSERT_TRUE(store.open(prefsPath));
    engine::Device::setLanguage(engine::Language::English);
    LocalizedStrings::reset();
    engine::HttpService::instance().reset();
    engine::clearLogSecrets();
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    engine::Runtime::instance().runWithScene(engine::Scene::create());
    engine::Runtime::instance().step(bridge_test::kFrame);
  }
  void TearDown() override {
    service.settle();
    service.stop();
    engine::HttpService::instance().reset();
    MyHelpers::resetPopupsAndToasts();
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    store.clear();
    GameUser::restart();
    GameUser::sToday.clear();
    GameUser::sTime.clear();
    engine::clearLogSecrets();
    Constant::resetSettings();
    BridgeTest::TearDown();
  }

  /// Scripts a JSON reply for a path.
  void reply(const std::string& path, const std::string& body, int status = 200) {
    fixtures::ScriptedReply scripted;
    scripted.status = status;
    scripted.body = body;
    service.replies().set(path, scripted);
  }
  void reply(const std::string& path, fixtures::ScriptedReply scripted) {
    service.replies().set(path, scripted);
  }
  /// The registration and the server time answered as a working service does.
  void scriptWorkingService() {
    reply(kRegisterPath, R"({"ret":0,"userId":"12345"})");
    reply(kTimePath, R"({"ret":0,"date":"2014-05-06","time":"12:34:56"})");
  }
  void start() { ASSERT_TRUE(service.start()); }
  void settle() { service.settle(); }
  size_t sent(const std::string& path) { return service.replies().count(path); }

  /// An empty store on the test's file.
  void emptyStore() {
    store.clear();
    std::filesystem::remove(prefsPath);
    ASSERT_TRUE(store.open(prefsPath));
  }
  /// A player registered in an earlier run.
  void storeRegisteredId(const std::string& id = kUserId) {
    store.setString("userId", id);
    store.setString("digit", GameUser::userIdDigest(id));
  }
  /// Writes the store to its file and reads it back, as the next run of the app does.
  void nextRun() {
    ASSERT_TRUE(store.flush());
    store.clear();
    ASSERT_TRUE(store.open(prefsPath));
  }

  engine::testsupport::TempFolder folder;
  const std::string prefsPath = folder.file("UserDefault.plist");
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  fixtures::ScriptedService service;
};

}  // namespace online_test
