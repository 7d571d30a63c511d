// The native start hook reads the packaged settings before it creates the application object, and
// leaves the settings a host has read already alone.
#include "Classes/app/NativeStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "engine/resources/Files.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The root is pasted into the JSON as it stands, so it must hold no quote or backslash. The access
// key is the same in every file made here, which lets a test look for it in the log.
std::string settingsWithRoot(const std::string& root) {
  return "{\"service\": {\"root\": \"" + root + "\"}, \"keys\": {\"wapiAccessKey\": \"LoopWapiKey00001\"}}";
}

// The application factory is swapped for one that only records, so each test can tell what was
// already in place at the moment the hook asked for the application object.
class NativeStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::instance().setAssetRoot(assets.path());
    engine::Files::instance().setWritablePath(writable.path());
    // Settings are static and outlive a test. Left over from an earlier one, they would count as
    // read already and the hook would pass over this test's file.
    Constant::resetSettings();
    // Records what the application object would see when it is created.
    setApplicationFactory([this] {
      ++created;
      // Copied at creation time, so settings read too late would show up as an empty root.
      rootAtCreation = Constant::WAPI::BASE_URL_HTTP;
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    resetApplicationFactory();
    Constant::resetSettings();
  }

  engine::testsupport::TempFolder assets{"native-start"};
  engine::testsupport::TempFolder writable{"native-start-writable"};
  engine::testsupport::LogCapture logs;
  int created = 0;
  std::string rootAtCreation;
  // Declared last and therefore destroyed first, while both temporary folders still exist.
  engine::testsupport::FileRootsGuard mFileRoots;
};

TEST_F(NativeStartTest, ReadsThePackagedSettingsBeforeTheApplicationExists) {
  assets.write(Constant::PACKAGED_SETTINGS_FILE, settingsWithRoot("https://games.example.com"));
  nativeStartHook(nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rootAtCreation, "https://games.example.com");
  EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "LoopWapiKey00001");
  // The key is loaded but must not be written to the log.
  EXPECT_FALSE(logs.contains("LoopWapiKey00001"));
}

TEST_F(NativeStartTest, KeepsTheSettingsTheHostReadFirst) {
  const std::string hostFile = assets.write("host/settings.json", settingsWithRoot("http://127.0.0.1:8089"));
  Constant::loadSettings(hostFile);  // a partial file: the root is what matters here
  ASSERT_EQ(Constant::WAPI::BASE_URL_HTTP, "http://127.0.0.1:8089");
  // A different root from the host's, so a second read by the hook would change the recorded
  // value.
  assets.write(Constant::PACKAGED_SETTINGS_FILE, settingsWithRoot("https://games.example.com"));
  nativeStartHook(nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rootAtCreation, "http://127.0.0.1:8089");
}

TEST_F(NativeStartTest, AMissingSettingsFileIsLoggedAndTheAppStillStarts) {
  nativeStartHook(nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rootAtCreation, "");
  EXPECT_TRUE(logs.contains("no packaged settings file"));
  // A failed read still counts as read.
  EXPECT_TRUE(Constant::settingsRead());
}

TEST_F(NativeStartTest, AFileThatIsNotJsonLeavesEveryValueEmpty) {
  assets.write(Constant::PACKAGED_SETTINGS_FILE, "{ not json");
  nativeStartHook(nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rootAtCreation, "");
  EXPECT_TRUE(logs.contains("not a JSON object"));
}

// 1e999 is past the largest double, about 1.8e308. The root ahead of it is well formed, yet it
// stays empty too: one bad number refuses the whole file.
TEST_F(NativeStartTest, ANumberBeyondTheDoubleRangeIsRefusedAndTheAppStillStarts) {
  assets.write(Constant::PACKAGED_SETTINGS_FILE,
               "{\"service\": {\"root\": \"https://games.example.com\"}, \"limit\": 1e999}");
  EXPECT_NO_THROW(nativeStartHook(nullptr));
  EXPECT_EQ(created, 1);
  EXPECT_EQ(rootAtCreation, "");
  EXPECT_TRUE(logs.contains("number out of range"));
  EXPECT_TRUE(logs.contains("not a JSON object"));
}

TEST_F(NativeStartTest, StaleTemporaryFilesOfTheWritableFolderAreRemovedBeforeTheApplicationExists) {
  assets.write(Constant::PACKAGED_SETTINGS_FILE, settingsWithRoot("https://games.example.com"));
  writable.write("UserDefault.xml", "prefs");
  writable.write("UserDefault.xml.tmp-a1B2c3", "half");
  writable.write("save.plist.tmp-ZZ9zz9", "half");
  // Five characters follow ".tmp-" here, against six in the two names above, so this file is not
  // taken for a stale one and must survive.
  writable.write("notes.tmp-short", "theirs");
  std::vector<std::string> atCreation;
  // Replaces the fixture's factory, so the folder is listed at the moment of creation and a later
  // clean-up would fail the test.
  setApplicationFactory([&] { atCreation = writable.entries(); });
  nativeStartHook(nullptr);
  EXPECT_EQ(atCreation, (std::vector<std::string>{"UserDefault.xml", "notes.tmp-short"}));
  EXPECT_EQ(engine::testsupport::readBytes(writable.file("UserDefault.xml")), "prefs");
  EXPECT_TRUE(logs.contains("removed 2 stale temporary file(s)"));
}

}  // namespace
