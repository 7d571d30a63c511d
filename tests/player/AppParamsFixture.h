// A registered-looking player on a real preference file and deal database, the packaged layouts and
// sheets, a running scene with a screen, the Java side recording its calls, and the local service
// in-process on loopback serving the app-parameter document the test writes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSServiceState.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/DealDatabaseFixture.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/net/HttpService.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "fixtures/LocalService.h"
#include "foundation/JavaSideTestSupport.h"
#include "service/AppParamRoutes.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace player_test {

inline constexpr const char* kServerDate = "2023-11-14";
inline constexpr const char* kServerTime = "22:13:20";

class AppParamsTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_TRUE(service.started());
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({"resources"});
    std::filesystem::create_directories(folder.file("writable"));
    files.setWritablePath(folder.file("writable/"));
    ASSERT_TRUE(useSettings(service.url("")));
    store.clear();
    ASSERT_TRUE(store.open(folder.file("UserDefault.plist")));
    ASSERT_TRUE(cardgame_test::writeDealDatabase(DatabaseManager::writablePath(5),
                                                 cardgame_test::listedDeals(5, 1, 3, 4001)));
    ASSERT_TRUE(DatabaseManager::getInstance()->setup());
    engine::Device::setLanguage(engine::Language::English);
    engine::Device::setPlatform(engine::Platform::Android);
    LocalizedStrings::reset();
    GameOptions::restart();
    engine::Audio::reset();
    MyHelpers::resetPopupsAndToasts();
    useView(engine::Size(640, 1136), engine::Size(320, 568));
    engine::Scene* scene = engine::Scene::create();
    engine::Runtime::instance().runWithScene(scene);
    screen = engine::createAutoreleased<MyBaseScene>();
    scene->addChild(screen);
    step();
    myosservice::state().appVersion = "1.9.9";
    GameUser::sToday = kServerDate;
    GameUser::sTime = kServerTime;
    GameUser::sPrevDay.clear();
    PlayScene::firstFlow = 0;
    user = GameUser::restart();
  }

  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    engine::HttpService::instance().reset();
    engine::Runtime::instance().reset();
    service::setAppParamFiles(example("app-params.json"), example("message_image.png"));
    GameUser::sToday.clear();
    GameUser::sTime.clear();
    GameUser::sPrevDay.clear();
    PlayScene::firstFlow = 0;
    store.clear();
    GameUser::restart();
    GameOptions::restart();
    engine::Device::setPlatform(engine::Platform::Linux);
    Constant::resetSettings();
    BridgeTest::TearDown();
  }

  static std::string example(const std::string& name) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/service/data/" + name;
  }

  /// The example settings with the service root moved to `root`.
  bool useSettings(const std::string& root) {
    std::ifstream in(fixtures::ScopedLocalService::exampleSettingsPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "http://127.0.0.1:8089";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + root.size())) {
      text.replace(at, from.size(), root);
    }
    const std::string path = folder.file("settings.json");
    std::ofstream(path) << text;
    return Constant::loadSettings(path);
  }

  /// The document the service hands out from now on.
  void serve(const std::string& document) {
    const std::string path = folder.file("params.json");
    std::ofstream(path, std::ios::binary) << document;
    service::setAppParamFiles(path, example("message_image.png"));
  }

  /// Fetches the document and lets every answer arrive.
  void fetch() {
    user->loadAppParams([this](bool ok) { answers.push_back(ok); });
    settle();
  }

  /// Steps frames until every request sent has been answered, then a quarter second more.
  static void settle() {
    engine::HttpService& http = engine::HttpService::instance();
    for (int i = 0; i < 400 && http.pendingCount() > 0; ++i) {
      http.waitForReply(std::chrono::milliseconds(50));
      step();
    }
    for (int i = 0; i < 10; ++i) step();
  }

  /// The popup on screen as the given class, or null.
  template <class T>
  static T* front() {
    return dynamic_cast<T*>(MyHelpers::frontPopup());
  }

  /// A device that applied a document already: the later documents' path.
  void notFirstDocument() { store.setInt("message.key.initialMessage", 1); }

  fixtures::ScopedLocalService service;
  engine::testsupport::FileRootsGuard fileRoots;
  engine::testsupport::TempFolder folder;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  MyBaseScene* screen = nullptr;
  GameUser* user = nullptr;
  std::vector<bool> answers;
};

}  // namespace player_test
