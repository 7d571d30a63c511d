// The preference store on a real file: typed round trips, the 64-bit text form, and exactly one
// backup notice per write or flush, given after the value is stored.
#include "Classes/foundation/MyUserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "Classes/foundation/MyOSService.h"
#include "FoundationTestSupport.h"
#include "PreferenceFixture.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using foundation_test::TempDir;
using EntryType = engine::KeyValueStore::EntryType;

// The store's own behaviour, without the platform's key lookup.
class MyUserDefaultTest : public foundation_test::PreferenceFixture {
 protected:
  // The lookup is removed after the base set-up, so none is active whatever that installed. Tests
  // that need one set their own.
  void SetUp() override {
    PreferenceFixture::SetUp();
    MyUserDefault::setExistKeyLookup(nullptr);
  }
};

TEST_F(MyUserDefaultTest, OneInstanceForTheWholeRun) {
  EXPECT_EQ(MyUserDefault::getInstance(), prefs);
  EXPECT_NE(prefs, nullptr);
}

TEST_F(MyUserDefaultTest, AbsentKeysGiveTheDefaults) {
  EXPECT_FALSE(prefs->getBoolForKey("absent"));
  EXPECT_TRUE(prefs->getBoolForKey("absent", true));
  EXPECT_EQ(prefs->getIntegerForKey("absent"), 0);
  EXPECT_EQ(prefs->getIntegerForKey("absent", -3), -3);
  EXPECT_EQ(prefs->getFloatForKey("absent"), 0.0f);
  EXPECT_EQ(prefs->getFloatForKey("absent", 2.5f), 2.5f);
  EXPECT_EQ(prefs->getDoubleForKey("absent"), 0.0);
  EXPECT_EQ(prefs->getDoubleForKey("absent", 0.125), 0.125);
  EXPECT_EQ(prefs->getStringForKey("absent"), "");
  EXPECT_EQ(prefs->getStringForKey("absent", "fallback"), "fallback");
  EXPECT_EQ(prefs->getLongLongForKey("absent", 7), 7);
}

// Each probe runs inside the notice, so a setter that notified first would leave storedAtNotice
// false. The probes check the entry type beside the value, which shows that a 64-bit number lands
// in a String entry. A count of exactly one also catches a setter that is built on another one and
// adds a second notice.
TEST_F(MyUserDefaultTest, EachWriteNotifiesTheBackupOnceAfterStoring) {
  struct Case {
    const char* name;
    std::function<void(MyUserDefault*)> write;
    std::function<bool()> stored;
  };
  engine::KeyValueStore& s = store;
  const Case cases[] = {
      {"bool", [](MyUserDefault* p) { p->setBoolForKey("options.soundEnabled", true); },
       [&s] {
         return s.typeOf("options.soundEnabled") == EntryType::Bool && s.getBool("options.soundEnabled");
       }},
      {"int", [](MyUserDefault* p) { p->setIntegerForKey("game.clearCount.5", 42); },
       [&s] {
         return s.typeOf("game.clearCount.5") == EntryType::Int && s.getInt("game.clearCount.5") == 42;
       }},
      {"float", [](MyUserDefault* p) { p->setFloatForKey("options.speed", 0.75f); },
       [&s] {
         // 0.75 has an exact binary form, as has the half in the double row, so comparing with ==
         // is right.
         return s.typeOf("options.speed") == EntryType::Float && s.getFloat("options.speed") == 0.75f;
       }},
      {"double", [](MyUserDefault* p) { p->setDoubleForKey("play.lastTime", 1704132245.5); },
       [&s] {
         return s.typeOf("play.lastTime") == EntryType::Double &&
                s.getDouble("play.lastTime") == 1704132245.5;
       }},
      {"string", [](MyUserDefault* p) { p->setStringForKey("userId", "u-123"); },
       [&s] { return s.typeOf("userId") == EntryType::String && s.getString("userId") == "u-123"; }},
      {"long long", [](MyUserDefault* p) { p->setLongLongForKey("app.big", -5); },
       [&s] { return s.typeOf("app.big") == EntryType::String && s.getString("app.big") == "-5"; }},
  };
  for (const Case& c : cases) {
    notices = 0;
    bool storedAtNotice = false;
    onNotice = [&] { storedAtNotice = c.stored(); };
    c.write(prefs);
    EXPECT_EQ(notices, 1) << c.name;
    EXPECT_TRUE(storedAtNotice) << c.name << ": the notice must come after the value is stored";
  }
}

// The file must not exist before the call, so its presence during the notice can only come from
// this flush.
TEST_F(MyUserDefaultTest, SynchronizeFlushesThenNotifiesOnce) {
  prefs->setIntegerForKey("game.clearCount.6", 9);
  notices = 0;
  bool fileAtNotice = false;
  onNotice = [&] { fileAtNotice = std::filesystem::exists(path); };
  ASSERT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(prefs->synchronize());
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(fileAtNotice) << "the notice must come after the flush";
}

// The folder goes away after the store was opened in it, so opening succeeds and only the flush
// fails. The caller gets false and the log an error line, but the notice does not depend on
// success.
TEST_F(MyUserDefaultTest, AFailedFlushIsReportedAndLogged) {
  TempDir other;
  const std::string folderPath = other.file("prefs");
  std::filesystem::create_directories(folderPath);
  // Takes the store off the fixture's file before it is opened on the one in the doomed folder.
  store.clear();
  ASSERT_TRUE(store.open(folderPath + "/UserDefault.plist"));
  prefs->setIntegerForKey("game.clearCount.5", 3);
  std::filesystem::remove_all(folderPath);  // nowhere to write the file any more
  notices = 0;
  foundation_test::LogCapture logs;
  EXPECT_FALSE(prefs->synchronize());
  EXPECT_EQ(notices, 1) << "the backup agent is still told once";
  bool logged = false;
  for (const auto& line : logs.lines()) {
    if (line.tag == "MyUserDefault" && line.priority == engine::LogPriority::Error) logged = true;
  }
  EXPECT_TRUE(logged);
}

// After clear() the store has no file to write to. That has to come back as false and a log line,
// not as an empty success.
TEST_F(MyUserDefaultTest, SynchronizeWithoutAnOpenStoreIsAFailure) {
  store.clear();
  foundation_test::LogCapture logs;
  EXPECT_FALSE(prefs->synchronize());
  EXPECT_TRUE(logs.contains("not written"));
}

// The entry is a string, and it is read through every typed getter, with and without a default
// where both forms exist. A read that converted the entry and wrote it back would show up as a
// notice.
TEST_F(MyUserDefaultTest, ReadsAndNonWritingCallsNotifyNothing) {
  prefs->setStringForKey("userId", "u-1");
  notices = 0;
  prefs->getBoolForKey("userId");
  prefs->getBoolForKey("userId", true);
  prefs->getIntegerForKey("userId");
  prefs->getIntegerForKey("userId", 1);
  prefs->getFloatForKey("userId");
  prefs->getFloatForKey("userId", 1);
  prefs->getDoubleForKey("userId");
  prefs->getDoubleForKey("userId", 1);
  prefs->getStringForKey("userId");
  prefs->getStringForKey("userId", "d");
  prefs->getLongLongForKey("userId", 1);
  prefs->isExistKey("userId");
  prefs->saveLocal();
  prefs->saveCloud();
  EXPECT_FALSE(prefs->isCloudEnabled());
  EXPECT_EQ(notices, 0);
  EXPECT_FALSE(std::filesystem::exists(path)) << "saveLocal and saveCloud must not flush";
}

// Values that were only set are gone after reopen(), so a caller who needs them in the next run
// has to call synchronize().
TEST_F(MyUserDefaultTest, SettersDoNotFlushByThemselves) {
  prefs->setBoolForKey("options.soundEnabled", true);
  prefs->setStringForKey("userId", "u-9");
  reopen();
  EXPECT_FALSE(store.exists("options.soundEnabled"));
  EXPECT_FALSE(store.exists("userId"));
}

// The values are ones a file format easily damages: 0.1f has no exact binary form, the double
// needs 16 digits, the string holds quotes, markup characters and multibyte text, and LLONG_MIN is
// the lowest 64-bit number. The comparisons are exact, so a writer with too few digits fails.
TEST_F(MyUserDefaultTest, ValuesSurviveTheNextRunAfterSynchronize) {
  prefs->setBoolForKey("options.soundEnabled", true);
  prefs->setIntegerForKey("game.clearCount.5", -17);
  prefs->setFloatForKey("options.speed", 0.1f);
  prefs->setDoubleForKey("play.lastTime", 1704132245.123456);
  prefs->setStringForKey("userId", "ユーザー \"1\" <&>");
  prefs->setLongLongForKey("app.big", LLONG_MIN);
  prefs->synchronize();
  reopen();
  EXPECT_TRUE(prefs->getBoolForKey("options.soundEnabled"));
  EXPECT_EQ(prefs->getIntegerForKey("game.clearCount.5"), -17);
  EXPECT_EQ(prefs->getFloatForKey("options.speed"), 0.1f);
  EXPECT_EQ(prefs->getDoubleForKey("play.lastTime"), 1704132245.123456);
  EXPECT_EQ(prefs->getStringForKey("userId"), "ユーザー \"1\" <&>");
  EXPECT_EQ(prefs->getLongLongForKey("app.big", 0), LLONG_MIN);
}

// LLONG_MIN is the delicate row: its magnitude does not fit a long long, so code that negates
// first and then prints would overflow. The read default 7 is none of the row values, so a
// fallback cannot pass as a successful read.
TEST_F(MyUserDefaultTest, LongLongIsStoredAsItsDecimalText) {
  struct Case {
    long long value;
    const char* text;
  };
  for (Case c : {Case{-5, "-5"}, Case{0, "0"}, Case{42, "42"}, Case{LLONG_MAX, "9223372036854775807"},
                 Case{LLONG_MIN, "-9223372036854775808"}}) {
    prefs->setLongLongForKey("app.big", c.value);
    EXPECT_EQ(store.typeOf("app.big"), EntryType::String);
    EXPECT_EQ(store.getString("app.big"), c.text);
    EXPECT_EQ(prefs->getLongLongForKey("app.big", 7), c.value);
  }
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is not a
// digit: "-0012abc" gives -12. Text without digits gives 0 and not the default. Only the exact
// text "x" gives the default 7; "X" and "x1" count as ordinary text and give 0.
TEST_F(MyUserDefaultTest, LongLongReadsTextLikeADecimalParser) {
  struct Case {
    const char* stored;
    long long expected;
  };
  const Case cases[] = {
      {"x", 7},  // the read default itself: indistinguishable from an absent key
      {" 42", 42}, {"+8", 8}, {"-0012abc", -12}, {"abc", 0}, {"", 0}, {"X", 0}, {"x1", 0},
  };
  for (const Case& c : cases) {
    // Written straight to the store, because setLongLongForKey() stores plain decimal text and
    // could not produce these rows.
    store.setString("app.big", c.stored);
    EXPECT_EQ(prefs->getLongLongForKey("app.big", 7), c.expected) << "\"" << c.stored << "\"";
  }
}

// No lookup and a lookup that returns nullopt are treated alike: the key counts as absent although
// the store holds it.
TEST_F(MyUserDefaultTest, ExistKeyIsFalseWithoutThePlatformMethod) {
  store.setString("userId", "u-1");
  EXPECT_FALSE(prefs->isExistKey("userId"));
  MyUserDefault::setExistKeyLookup([](const std::string&) { return std::optional<bool>(); });
  EXPECT_FALSE(prefs->isExistKey("userId"));
}

// The lookup decides, not the preference class. The recorded list shows one question per
// isExistKey() call with the key unchanged, and none from the write.
TEST_F(MyUserDefaultTest, ExistKeyAsksThePlatform) {
  std::vector<std::string> asked;
  MyUserDefault::setExistKeyLookup([&](const std::string& key) {
    asked.push_back(key);
    return std::optional<bool>(engine::KeyValueStore::instance().exists(key));
  });
  prefs->setStringForKey("userId", "u-1");
  EXPECT_TRUE(prefs->isExistKey("userId"));
  EXPECT_FALSE(prefs->isExistKey("digit"));
  EXPECT_EQ(asked, (std::vector<std::string>{"userId", "digit"}));
}

}  // namespace
