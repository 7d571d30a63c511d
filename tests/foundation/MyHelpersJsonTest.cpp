// The JSON-to-preferences import on the real store, nested object paths, and the web-reply readers.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <climits>
#include <memory>
#include <string>

#include "PreferenceFixture.h"
#include "engine/json/JsonTree.h"
#include "engine/json/JsonValue.h"

namespace {

using EntryType = engine::KeyValueStore::EntryType;
using foundation_test::LogCapture;

// Uses EXPECT because the fatal ASSERT forms need a function returning void. Text that is not an
// object yields an empty one, so get is not called on the wrong type.
picojson::object parseObject(const std::string& text) {
  picojson::value value;
  EXPECT_TRUE(engine::parseJsonValue(text, value, "test text")) << text;
  if (!value.is<picojson::object>()) return picojson::object();
  return value.get<picojson::object>();
}

// Adds nothing to the preference fixture; it gives these tests their own suite name.
class JsonImportTest : public foundation_test::PreferenceFixture {};

TEST_F(JsonImportTest, WritesEachTypeAsTheStoreKeepsIt) {
  picojson::object object = parseObject(
      R"({"options.soundEnabled": true, "game.clearCount.5": 2.9, "game.loss": -2.9, "big": 1e12,
          "small": -1e12, "userName": "Ann", "nothing": null, "list": [1, 2], "inner": {"a": 1}})");
  // Six of the nine members are written: one bool, four numbers and one string. Null, the array
  // and the nested object are passed over without a count.
  EXPECT_EQ(MyHelpers::json2MyUserDefault(object, false), 6);
  EXPECT_EQ(store.typeOf("options.soundEnabled"), EntryType::Bool);
  EXPECT_TRUE(store.getBool("options.soundEnabled"));
  EXPECT_EQ(store.typeOf("game.clearCount.5"), EntryType::Int);
  // Fractions are cut toward zero, so 2.9 becomes 2 and -2.9 becomes -2. Numbers beyond the int
  // range stop at its ends, as 1e12 does at INT_MAX.
  EXPECT_EQ(store.getInt("game.clearCount.5"), 2);
  EXPECT_EQ(store.getInt("game.loss"), -2);
  EXPECT_EQ(store.getInt("big"), INT_MAX);
  EXPECT_EQ(store.getInt("small"), INT_MIN);
  EXPECT_EQ(store.typeOf("userName"), EntryType::String);
  EXPECT_EQ(store.getString("userName"), "Ann");
  for (const char* skipped : {"nothing", "list", "inner"}) EXPECT_FALSE(store.exists(skipped)) << skipped;
  // Flushed: the next run of the app reads the same values.
  reopen();
  EXPECT_EQ(store.getInt("game.clearCount.5"), 2);
  EXPECT_EQ(store.getString("userName"), "Ann");
}

TEST_F(JsonImportTest, WithoutOverwriteExistingKeysStay) {
  store.setInt("play.count", 7);
  picojson::object object = parseObject(R"({"play.count": 99, "play.new": 3})");
  // The result counts writes and not members: play.count already exists and is kept, so only
  // play.new counts.
  EXPECT_EQ(MyHelpers::json2MyUserDefault(object, false), 1);
  EXPECT_EQ(store.getInt("play.count"), 7);
  EXPECT_EQ(store.getInt("play.new"), 3);

  // With overwriting on, both keys count, even though play.new receives the 3 it already holds.
  EXPECT_EQ(MyHelpers::json2MyUserDefault(object, true), 2);
  EXPECT_EQ(store.getInt("play.count"), 99);
}

TEST_F(JsonImportTest, AnEmptyObjectStillFlushes) {
  // Written but not flushed here, so the value can only come back after reopening if the import
  // flushes although it has nothing to write.
  store.setInt("pending", 1);
  EXPECT_EQ(MyHelpers::json2MyUserDefault(picojson::object(), false), 0);
  reopen();
  EXPECT_EQ(store.getInt("pending"), 1) << "synchronize ran";
}

TEST_F(JsonImportTest, RestoreRulesWriteOnlyRestorableKeysWithTheirOwnType) {
  // Both keys get values that differ from the import, so that a wrong write would show. The import
  // runs with overwriting on, which leaves the rules as the only reason for them to stay.
  store.setBool("options.soundEnabled", false);
  store.setDouble("play.totalTime", 1.5);
  picojson::object object = parseObject(R"({
      "options.soundEnabled": "yes",
      "play.totalTime": 120.25,
      "selectGame": 5,
      "Solitaire_5.1": 300,
      "game.cleared.all.5": "1_1,2_0",
      "game.cleared.ym.202401": "05=3",
      "ad.banner": "x",
      "card.url.1": "http://elsewhere.example/card.png",
      "userIdentity": "looks like userId but is a longer key",
      "userId": "u-1"
  })");
  LogCapture log;
  // Only selectGame, Solitaire_5.1 and userId pass. The others fail on the key itself or, like
  // options.soundEnabled with its text value, on the type. userIdentity shows that userId must
  // match as a whole key and not as a prefix.
  int written = MyHelpers::json2MyUserDefault(object, true, MyHelpers::restoreImportRules());
  EXPECT_EQ(written, 3);
  EXPECT_EQ(store.typeOf("options.soundEnabled"), EntryType::Bool) << "a string never replaces a bool";
  EXPECT_FALSE(store.getBool("options.soundEnabled"));
  EXPECT_DOUBLE_EQ(store.getDouble("play.totalTime"), 1.5) << "the system stores nothing under it";
  EXPECT_EQ(store.getInt("selectGame"), 5);
  EXPECT_EQ(store.getInt("Solitaire_5.1"), 300);
  EXPECT_EQ(store.getString("userId"), "u-1");
  for (const char* refused :
       {"game.cleared.all.5", "game.cleared.ym.202401", "ad.banner", "card.url.1", "userIdentity"}) {
    EXPECT_FALSE(store.exists(refused)) << refused;
  }
  // One line names the refused keys, never their values.
  EXPECT_TRUE(log.contains("ad.banner"));
  // A restorable key refused for its type is named in the log just like a key that is not
  // restorable.
  EXPECT_TRUE(log.contains("options.soundEnabled"));
  EXPECT_FALSE(log.contains("elsewhere.example"));
  EXPECT_FALSE(log.contains("yes"));
}

// On a fresh install the store holds nothing, so the type must come from the keys themselves.
TEST_F(JsonImportTest, RestoreOnAnEmptyStoreUsesEachKeysOwnType) {
  // The expected type also decides the rest of the row: None means that no write is counted and
  // the key must appear in the log, while another type means exactly one write.
  struct Case {
    const char* key;
    const char* json;
    EntryType stored;  // None: refused
  };
  // Several keys appear more than once with different JSON types, which shows that the key fixes
  // the type: options.cardNo takes 3 but neither "3" nor true. Numbered families need a complete
  // number at the end, so solitaireDeal.6 passes while "solitaireDeal." and "solitaireDeal.6x" do
  // not. The number may be negative, as in game.win.-1.
  const Case cases[] = {
      {"options.soundEnabled", "\"yes\"", EntryType::None},
      {"options.soundEnabled", "1", EntryType::None},
      {"options.ghost", "true", EntryType::Bool},
      {"options.cardNo", "3", EntryType::Int},
      {"options.cardNo", "\"3\"", EntryType::None},
      {"options.cardNo", "true", EntryType::None},
      {"options.volume", "0.5", EntryType::None},
      {"rankingUserId", "\"u-9\"", EntryType::String},
      {"rankingAgreement", "true", EntryType::Bool},
      {"ranking", "1", EntryType::None},
      {"digit", "\"abc\"", EntryType::String},
      {"digit", "42", EntryType::None},
      {"shared", "true", EntryType::Bool},
      {"selectGame", "1", EntryType::Int},
      {"campaign.campaign", "true", EntryType::Bool},
      {"campaign.topLogo", "\"logo.png\"", EntryType::String},
      {"campaign.back.anc", "false", EntryType::Bool},
      {"solitaire.maxStageIndex", "4", EntryType::Int},
      {"solitaireDeal.6", "12", EntryType::Int},
      {"solitaireDeal.", "12", EntryType::None},
      {"solitaireDeal.6x", "12", EntryType::None},
      {"solitaire_stage_3.2", "900", EntryType::Int},
      {"daily.present.day", "\"2024-01-02\"", EntryType::String},
      {"message.key.initialMessage", "2", EntryType::Int},
      {"message.key.", "2", EntryType::None},
      {"unlockedCardBackCount", "2", EntryType::Int},
      {"app.allClearCount", "7", EntryType::Int},
      {"app.AppliId", "\"49\"", EntryType::String},
      {"game.clearTotalTime.5", "12.75", EntryType::Int},
      {"game.win.-1", "true", EntryType::Bool},
      {"game.win.5", "\"true\"", EntryType::None},
      {"game.serialwinmax.6", "4", EntryType::Int},
      {"game.unknown.5", "4", EntryType::None},
      {"review.shown", "true", EntryType::Bool},
      {"setting.select", "1", EntryType::Int},
      {"Solitaire_6.3", "120", EntryType::Int},
      {"Solitaire_6", "120", EntryType::None},
      {"Sol.op.stockLocate", "2", EntryType::Int},
      {"Sol.op.ngAnime", "false", EntryType::Bool},
      {"Sol.op.other", "false", EntryType::None},
      {"dcontents", "1", EntryType::None},
  };
  for (const Case& c : cases) {
    // The store is emptied before each row. Overwriting is off, so a value left by an earlier row
    // with the same key would block the write and spoil both the type and the count.
    for (const std::string& key : store.keys()) store.remove(key);
    LogCapture log;
    // The json field is pasted in unquoted, so a row that means a string has to carry its own
    // escaped quotes.
    picojson::object object = parseObject(std::string("{\"") + c.key + "\": " + c.json + "}");
    int written = MyHelpers::json2MyUserDefault(object, false, MyHelpers::restoreImportRules());
    EXPECT_EQ(store.typeOf(c.key), c.stored) << c.key << " = " << c.json;
    EXPECT_EQ(written, c.stored == EntryType::None ? 0 : 1) << c.key;
    if (c.stored == EntryType::None) {
      EXPECT_TRUE(log.contains(c.key)) << "refusal logged: " << c.key;
    }
  }
}

// The table above checks only the stored type; here the values show that the fraction is cut
// toward zero, 12.75 to 12 and -2.5 to -2.
TEST_F(JsonImportTest, RestoreStoresNumbersOfIntKeysAsInts) {
  picojson::object object = parseObject(R"({"game.clearTotalTime.5": 12.75, "options.backgroundNo": -2.5})");
  EXPECT_EQ(MyHelpers::json2MyUserDefault(object, false, MyHelpers::restoreImportRules()), 2);
  EXPECT_EQ(store.getInt("game.clearTotalTime.5"), 12);
  EXPECT_EQ(store.getInt("options.backgroundNo"), -2);
}

TEST_F(JsonImportTest, SecretValuesAreNeverLogged) {
  // An int is stored first, so the incoming string meets a key whose stored type differs from its
  // own.
  store.setInt("userId", 1);
  picojson::object object =
      parseObject(R"({"userId": "secret-id-4711", "digit": 42, "ad.key": "secret-key"})");
  LogCapture log;
  MyHelpers::json2MyUserDefault(object, true, MyHelpers::restoreImportRules());
  // Every captured line is searched, whatever its wording, because a value could leak through a
  // message about a write as well as through one about a refusal.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("4711"), std::string::npos) << line.text;
  }
}

TEST(PicojsonGetObjectTest, FollowsObjectMembersOnly) {
  // The path is split at slashes and each step must lead to an object. "user/User" reaches the
  // innermost one; a number, a string, a missing name or an empty path gives an empty object
  // instead of an error.
  picojson::object reply = parseObject(R"({"user": {"User": {"nickname": "Ann"}, "n": 3}, "a": {"b": 5}})");
  picojson::object user = MyHelpers::picojsonGetObject(reply, "user/User");
  // Checked first because operator[] on the map would insert a null value for a missing name, and
  // reading that as a string would fail.
  ASSERT_EQ(user.count("nickname"), 1u);
  EXPECT_EQ(user["nickname"].get<std::string>(), "Ann");
  // The two members are User and n: the size counts direct members, not the nested ones.
  EXPECT_EQ(MyHelpers::picojsonGetObject(reply, "user").size(), 2u);
  EXPECT_TRUE(MyHelpers::picojsonGetObject(reply, "a/b").empty()) << "b is a number";
  EXPECT_TRUE(MyHelpers::picojsonGetObject(reply, "user/Missing").empty());
  EXPECT_TRUE(MyHelpers::picojsonGetObject(reply, "user/User/nickname").empty());
  EXPECT_TRUE(MyHelpers::picojsonGetObject(reply, "").empty());
  EXPECT_TRUE(MyHelpers::picojsonGetObject(picojson::object(), "user").empty());
}

// The caller owns the parsed tree. In the calls below the temporary lives until the end of the
// full expression, so the raw pointer from get stays valid while the reader runs.
std::unique_ptr<engine::JsonNode> tree(const std::string& text) {
  auto root = engine::JsonTree::parse(text, "test text");
  EXPECT_NE(root, nullptr) << text;
  return root;
}

TEST(JsonReplyReaderTest, IntReadsNumbersAndLeadingDigits) {
  struct Case {
    const char* json;
    int expected;
  };
  // The tree keeps repeated names in order, and the first one that can be read as a number wins: 2
  // before 3, but 7 after the unreadable "abc". Bools, null and arrays are passed over, and -1 is
  // the caller's fallback. Fractions are cut toward zero and values too large for an int stop at
  // INT_MAX.
  const Case cases[] = {
      {R"({"n": 5})", 5},
      {R"({"n": 5.9})", 5},
      {R"({"n": -3.7})", -3},
      {R"({"n": "42abc"})", 42},
      {R"({"n": " -8"})", -8},
      {R"({"n": "abc", "n": 7})", 7},  // an unparsable string lets the walk go on
      {R"({"n": "x", "n": "12"})", 12},
      {R"({"n": true})", -1},
      {R"({"n": null, "n": [1]})", -1},
      {R"({"m": 4})", -1},
      {R"({})", -1},
      {R"({"n": 1e20})", INT_MAX},
      {R"({"n": "99999999999"})", INT_MAX},
      {R"({"n": 2, "n": 3})", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MyHelpers::Json_getInt(tree(c.json).get(), "n", -1), c.expected) << c.json;
  // Without a node there is nothing to walk, so the fallback comes back.
  EXPECT_EQ(MyHelpers::Json_getInt(nullptr, "n", -1), -1);
}

TEST(JsonReplyReaderTest, DoubleReadsNumbersClockTextsAndFloats) {
  struct Case {
    const char* json;
    double expected;
  };
  // A colon selects the clock reading: 1:02:03.5 is 3600 + 120 + 3.5 = 3723.5. That choice is
  // final, so "a:b" gives 0 and not the fallback, while "abc" lets the walk go on to 4. The texts
  // "nan" and "inf" do not count as numbers, and a trailing unit as in "7.25s" is ignored.
  const Case cases[] = {
      {R"({"t": "1:02:03.5"})", 3723.5}, {R"({"t": 0.1})", static_cast<double>(0.1f)},  // single precision
      {R"({"t": "2.5"})", 2.5},          {R"({"t": "7.25s"})", 7.25},
      {R"({"t": "a:b"})", 0.0},  // a clock text answers, even when it does not read
      {R"({"t": "abc", "t": 4})", 4.0},  {R"({"t": "nan", "t": "inf"})", -1.0},
      {R"({"t": false})", -1.0},         {R"({})", -1.0},
  };
  for (const Case& c : cases) {
    // The comparison allows only a few units in the last place, which is tight enough to tell 0.1f
    // widened to double from 0.1 itself.
    EXPECT_DOUBLE_EQ(MyHelpers::Json_getDouble(tree(c.json).get(), "t", -1.0), c.expected) << c.json;
  }
  EXPECT_DOUBLE_EQ(MyHelpers::Json_getDouble(nullptr, "t", -1.0), -1.0);
}

}  // namespace
