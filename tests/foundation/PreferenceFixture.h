// A fixture for helpers that write preferences: the real store on a file in a temporary folder,
// the platform's key lookup answered by that store, and the backup notices counted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "FoundationTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace foundation_test {

class PreferenceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store.clear();
    ASSERT_TRUE(store.open(path));
    // NOTE: the platform side answers "is the key there" from the same store on the phone.
    MyUserDefault::setExistKeyLookup([this](const std::string& key) { return store.exists(key); });
    MyOSService::setBackupDataChangedHook([this] {
      ++notices;
      if (onNotice) onNotice();
    });
  }
  void TearDown() override {
    MyOSService::setBackupDataChangedHook(nullptr);
    MyUserDefault::setExistKeyLookup(nullptr);
    store.clear();
  }

  /// Opens the store on its file again, as the next run of the app would.
  void reopen() {
    store.clear();
    ASSERT_TRUE(store.open(path));
  }

  TempDir folder;
  const std::string path = folder.file("UserDefault.plist");
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  MyUserDefault* prefs = MyUserDefault::getInstance();
  int notices = 0;
  /// Runs at each backup notice, after it is counted.
  std::function<void()> onNotice;
};

}  // namespace foundation_test
