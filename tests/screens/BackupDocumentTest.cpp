// The backup document: composed from the exported preferences and the database's clear records,
// read back from the platform's download, checked as a whole and applied all or none; a restore cut
// off at the last run is completed at the next start.
#include <gtest/gtest.h>
#include <picojson.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "PackagedDeals.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/JavaSideTestSupport.h"

namespace cardtest {
namespace {

// Drives the backup round trip of GameUser against a real preference file, a real deal database
// and a scripted Java side. The upload half goes from an exported text through uploadBackupStep to
// the arguments of the platform's upload call. The restore half goes from a text through
// parseRestoreText into restoreJson, and from there through applyRestoreJson into the two stores.
// The tests share the store singleton, GameUser and PlayScene's static state, so the fixture
// rebuilds them around each test. Refusals are judged by the bytes of both files, and an
// interrupted restore by a journal file the test writes itself.
constexpr int kKind = Games::GAME_TYPE_PYRAMID2;

// Reads in binary so that two results can be compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class BackupDocumentTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    // The base fixture's table is closed before the packaged deal database takes its place.
    table.close();
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    ASSERT_TRUE(usePackagedDeals());
    // The store is a process-wide singleton, so what an earlier test left in it is cleared before
    // it is bound to this test's own file.
    store.clear();
    ASSERT_TRUE(store.open(prefsPath));
    ASSERT_TRUE(store.flush());
    PlayScene::resetStaticState();
    MyOSService::resetState();
    side = std::make_unique<bridge_test::JavaSide>();
    // The platform's preference file is the engine's store, as on the desktop.
    side->answer(JavaMethods::isExistKeyMyUserDefault, [this](const std::vector<engine::JavaValue>& a) {
      return engine::JavaValue(store.exists(std::get<std::string>(a[0])));
    });
    // Connected after the Java side can answer, because the lookup goes through the existence call
    // answered above.
    MyOSService::connectPreferenceKeyLookup();
    GameUser::restart();
  }
  void TearDown() override {
    // The scripted answer captures this fixture, so the Java side goes first, and the key lookup
    // that led to it is taken out before the singletons restart.
    side.reset();
    MyOSService::resetState();
    MyUserDefault::setExistKeyLookup({});
    GameUser::getInstance()->restoreJson.clear();
    store.clear();
    GameUser::restart();
    Constant::resetSettings();
    CardGameTest::TearDown();
  }
  static DatabaseManager* db() { return DatabaseManager::getInstance(); }
  // Turns a deal index into the database's own id, which is what the clear records carry; -1 stays
  // when the query writes no id.
  static int idOf(int deal) {
    int id = -1;
    bool played = false, cleared = false;
    db()->selectWinningDeals(kKind, deal, false, &id, &played, &cleared);
    return id;
  }
  static std::string digestOf(const std::string& id) {
    // The digest covers the id followed directly by the salt, so a document's "digit" fits one
    // userId and no other text will do in its place.
    return MyHelpers::createMD5(id + Constant::USER_ID_DIGEST_SALT);
  }
  /// A backup of user 12345 with two preferences and one clear record.
  static picojson::object goodDocument() {
    // The values are picked for what they become: 12.75 must lose its fraction, selectGame 1 must
    // choose the second kind, "<id>_1" must read back as that id cleared, and "01=3" under 202402
    // must read back as three clears on 20240201.
    return picojson::object{
        {"userId", picojson::value("12345")},
        {"digit", picojson::value(digestOf("12345"))},
        {"options.soundEnabled", picojson::value(false)},
        {"game.playCount.5", picojson::value(12.75)},
        {"selectGame", picojson::value(1.0)},
        {"app.AppliId", picojson::value("49")},
        {"game.cleared.all.6", picojson::value(MyHelpers::formatString("%d_1", idOf(2)))},
        {"game.cleared.ym.202402", picojson::value("01=3")},
    };
  }
  /// Both stores' files as bytes, to tell that nothing was written.
  std::pair<std::string, std::string> dataFiles() const {
    // Both are read from disk, so a change still held in memory does not show; flush the store
    // before taking a snapshot to compare with.
    return {fileBytes(prefsPath), fileBytes(DatabaseManager::writablePath(0))};
  }
  // Replaces whatever document was loaded before. After success restoreJson is empty; after a
  // refusal it still holds the document.
  bool apply(const picojson::object& document) {
    GameUser::getInstance()->restoreJson = document;
    return GameUser::getInstance()->applyRestoreJson();
  }
  // The name has to match the one finishPendingRestore looks for, since one test creates this file
  // by hand.
  std::string journal() const { return writable.file("restore.pending"); }

  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  const std::string prefsPath = writable.file("UserDefault.xml");
  std::unique_ptr<bridge_test::JavaSide> side;
};

TEST_F(BackupDocumentTest, TheUploadComposesTheExportAndTheClearRecordsOrFailsWithoutUploading) {
  // One cleared deal in the database gives the composed document a record that cannot have come
  // from the exported text.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, idOf(3), true, true));
  const struct {
    const char* exported;
    bool uploads;
  } cases[] = {{"NG", false},
               {"[1,2]", false},
               {"{\"options.", false},
               {"{}", true},
               {"{\"options.soundEnabled\":false}", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exported);
    // Calls from the previous case are forgotten, so the count below belongs to this export alone.
    side->java.clearCalls();
    // Three states: -1 means the callback has not run, 0 that it got false, 1 that it got true.
    int answered = -1;
    GameUser::uploadBackupStep(true, c.exported, "/tmp/cover.png", [&](bool ok) { answered = ok; });
    const auto uploads = side->callsTo(JavaMethods::backupGoogle);
    if (!c.uploads) {
      // A refused export answers at once through the callback, because no platform call follows
      // that could answer later.
      EXPECT_EQ(answered, 0);
      EXPECT_TRUE(uploads.empty());
      continue;
    }
    EXPECT_EQ(answered, -1) << "the platform answers when the upload is over";
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(uploads[0].args[0]), "/tmp/cover.png");
    picojson::value sent;
    ASSERT_TRUE(picojson::parse(sent, std::get<std::string>(uploads[0].args[1])).empty());
    const picojson::object& members = sent.get<picojson::object>();
    // Present even when the export is "{}", so the composing step adds it rather than the
    // platform's export.
    EXPECT_EQ(members.at("app.AppliId").get<std::string>(), "49");
    EXPECT_EQ(members.at("game.cleared.all.6").get<std::string>(), MyHelpers::formatString("%d_1", idOf(3)));
    // "{}" has two characters and carries no preference, so 0 is expected; the longer export holds
    // the sound option, so 1 is.
    EXPECT_EQ(members.count("options.soundEnabled"), std::string(c.exported).size() > 2 ? 1u : 0u);
  }
}

TEST_F(BackupDocumentTest, TheDownloadFillsTheDocumentOnlyFromAnObjectText) {
  const struct {
    bool ok;
    const char* text;
    bool read;
  } cases[] = {{true, "{\"userId\":\"7\"}", true},
               {false, "{\"userId\":\"7\"}", false},
               {true, "[]", false},
               {true, "{\"userId\":\"7\"", false},
               {true, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The marker shows whether a refused text leaves the earlier document alone: "before" must
    // survive a refusal, while "userId" must be there after a good read.
    GameUser::getInstance()->restoreJson = {{"before", picojson::value(true)}};
    int answered = -1;
    GameUser::parseRestoreText(c.ok, c.text, [&](bool ok) { answered = ok; });
    EXPECT_EQ(answered, c.read ? 1 : 0);
    const picojson::object& kept = GameUser::getInstance()->restoreJson;
    EXPECT_EQ(kept.count(c.read ? "userId" : "before"), 1u);
  }
}

// A number beyond the double range makes the JSON parser throw: both readers answer false instead.
TEST_F(BackupDocumentTest, ANumberOutOfRangeInTheExportOrTheDownloadIsARefusalNotACrash) {
  // Starts at -1 so that a callback which never runs is told apart from an answer of false.
  int uploaded = -1;
  GameUser::uploadBackupStep(true, R"({"game.playCount.5":1e999})", "/tmp/cover.png",
                             [&](bool ok) { uploaded = ok; });
  EXPECT_EQ(uploaded, 0);
  EXPECT_TRUE(side->callsTo(JavaMethods::backupGoogle).empty());
  int read = -1;
  GameUser::parseRestoreText(true, R"({"userId":"7","game.playCount.5":1e999})", [&](bool ok) { read = ok; });
  EXPECT_EQ(read, 0);
}

TEST_F(BackupDocumentTest, AnAppliedDocumentFillsWhatTheDeviceLacksAndTakesOverTheIdentity) {
  // The device holds false and the document will say true, so the value found afterwards tells
  // which side won.
  store.setBool("review.shown", false);
  // A different identity is already on the device; unlike the other keys it holds, these two must
  // be overwritten.
  store.setString("userId", "999");
  store.setString("digit", "stale");
  // Setting and then removing leaves the key absent although it once had a value, and absence is
  // what lets the document's value in.
  store.setInt("game.playCount.5", 4);
  store.remove("game.playCount.5");
  store.setBool("options.soundEnabled", true);
  store.remove("options.soundEnabled");
  picojson::object document = goodDocument();
  document["review.shown"] = picojson::value(true);
  ASSERT_TRUE(apply(document));

  EXPECT_FALSE(store.getBool("options.soundEnabled", true)) << "absent on the device: written";
  EXPECT_FALSE(store.getBool("review.shown", true)) << "held by the device: kept";
  EXPECT_EQ(store.getInt("game.playCount.5", 0), 12) << "a fraction is dropped";
  EXPECT_EQ(store.getString("userId"), "12345") << "the identity is taken over";
  EXPECT_EQ(store.getString("digit"), digestOf("12345"));
  EXPECT_FALSE(store.exists("game.cleared.all.6")) << "clear records never reach the store";
  EXPECT_FALSE(store.exists("game.cleared.ym.202402"));
  EXPECT_EQ(db()->selectPlayedDealClearedAll(kKind),
            (std::vector<DatabaseManager::IdCleared>{{idOf(2), true}}));
  EXPECT_EQ(db()->getClearedWithDates("20240201", "20240229"),
            (std::vector<DatabaseManager::DateCount>{{"20240201", 3}}));
  EXPECT_EQ(GameUser::getInstance()->userId, "12345") << "the re-created player data holds it";
  EXPECT_TRUE(GameUser::getInstance()->restoreJson.empty());
  // The static choice of the play screen follows the restored selectGame without a restart: 1 in
  // the document becomes GAME_TYPE_PYRAMID2.
  EXPECT_EQ(PlayScene::gameId, 13);
  EXPECT_EQ(PlayScene::gameId2, Games::GAME_TYPE_PYRAMID2);
  EXPECT_EQ(side->callsTo(JavaMethods::savePreferenceString).size(), 1u) << "the ranking's user id";
  EXPECT_FALSE(std::filesystem::exists(journal()));
  // The flush reached the file: the next run reads the restored data.
  store.clear();
  ASSERT_TRUE(store.open(prefsPath));
  EXPECT_EQ(store.getString("userId"), "12345");
}

TEST_F(BackupDocumentTest, AKindChoiceBeyondTheOfferedKindsFallsBackToTheFirst) {
  picojson::object document = goodDocument();
  // A number of the right type but out of range is corrected to 0 and the rest is still applied,
  // whereas a wrong type refuses the whole document.
  document["selectGame"] = picojson::value(7.0);
  ASSERT_TRUE(apply(document));
  EXPECT_EQ(store.getInt("selectGame", -1), 0);
  EXPECT_EQ(PlayScene::gameId2, Games::getGames()[0]);
}

// A document the app would not have written is refused whole: neither store changes by one byte.
TEST_F(BackupDocumentTest, ADocumentWithAnythingWrongIsRefusedWholeAndChangesNothing) {
  const struct {
    const char* what;
    const char* key;
    picojson::value value;
  } cases[] = {
      {"a key outside the backed-up ones", "ad.banner", picojson::value("on")},
      {"a key outside the backed-up ones", "card.url.0", picojson::value("http://elsewhere/x.png")},
      {"a wrong type", "options.soundEnabled", picojson::value("no")},
      {"a wrong type", "selectGame", picojson::value("1")},
      {"a wrong type", "game.playCount.5", picojson::value(picojson::array())},
      {"an identity without its digest", "digit", picojson::value("0123")},
      {"an identity of the wrong type", "userId", picojson::value(12345.0)},
      {"a clear record that does not read", "game.cleared.ym.202402", picojson::value("1=3")},
  };
  // Both stores get content of their own first, so a partial write or a reset would show in the
  // bytes.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kKind, idOf(9), true, false));
  store.setBool("options.ranking", true);
  // Without the flush the option would exist in memory only, and a later write of the file could
  // look like a change made by the refused document.
  ASSERT_TRUE(store.flush());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.key);
    const auto before = dataFiles();
    picojson::object document = goodDocument();
    // Replaces a member of the good document or adds one, so each case has a single fault. The
    // added keys make nine members instead of eight, which is why the size is compared with this
    // document's own.
    document[c.key] = c.value;
    EXPECT_FALSE(apply(document));
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(GameUser::getInstance()->restoreJson.size(), document.size()) << "kept for another try";
    // No journal may stay behind, or the next start would try to apply the refused document.
    EXPECT_FALSE(std::filesystem::exists(journal()));
  }
}

TEST_F(BackupDocumentTest, ARestoreCutOffAfterItsJournalIsCompletedAtTheNextStart) {
  const std::string text = picojson::value(goodDocument()).serialize();
  {
    // Stands for a run that ended after writing the journal and before touching the stores. The
    // inner scope closes the stream, so the whole text is on disk before it is read.
    std::ofstream out(journal(), std::ios::binary);
    out << text;
  }
  // True means a pending document was found and applied; the journal goes with it, which makes the
  // second call below answer false.
  EXPECT_TRUE(GameUser::finishPendingRestore());
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_EQ(GameUser::getInstance()->userId, "12345");
  EXPECT_FALSE(store.getBool("options.soundEnabled", true));
  EXPECT_EQ(db()->selectPlayedDealClearedAll(kKind).size(), 1u);
  EXPECT_FALSE(GameUser::finishPendingRestore()) << "nothing is pending any more";

  // A journal that does not read is dropped without touching the data.
  {
    std::ofstream out(journal(), std::ios::binary);
    // Half of the text is an object without its closing brace, as a write cut short would leave
    // it.
    out << text.substr(0, text.size() / 2);
  }
  // Taken after the broken journal is written; the journal is not one of the two compared files,
  // so only a change to the data would count.
  const auto before = dataFiles();
  EXPECT_FALSE(GameUser::finishPendingRestore());
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_EQ(dataFiles(), before);
}

}  // namespace
}  // namespace cardtest
