// The clear records of the packaged deal database in the backup document and back, and the start
// links that open a given deal of a given kind.
#include "Classes/screens/PlayScene.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "PackagedDeals.h"
#include "cardgame/CardGameTestFixture.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "support/LogCapture.h"

namespace cardtest {
namespace {

using Document = std::map<std::string, picojson::value>;

// Every test starts on a fresh copy of the packaged database with an empty scene running, so there
// is no play screen until a link starts one. The tests write records or links through the real
// classes and then read the database, the backup document or PlayScene's static state.
class PlaySceneBackupTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    table.close();
    ASSERT_TRUE(usePackagedDeals()) << "the packaged deal database is copied";
    PlayScene::resetStaticState();
    MyOSService::resetState();
    // Test dates are built from today's year, because what a backup carries depends on the current
    // date.
    MyHelpers::getToday(&year, &month, &day);
    engine::Runtime::instance().runWithScene(engine::Scene::create());
  }
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    CardGameTest::TearDown();
  }
  static DatabaseManager* db() { return DatabaseManager::getInstance(); }
  // Turns a kind and a zero-based deal index into the database id that the played and cleared
  // flags are stored under. The id comes back through an out parameter; -1 remains if the select
  // sets nothing.
  static int idOf(int kind, int deal) {
    int id = -1;
    bool played = false, cleared = false;
    db()->selectWinningDeals(kind, deal, false, &id, &played, &cleared);
    return id;
  }
  // Zero-padded to eight digits, as the database takes its dates: 2024, 3, 5 becomes "20240305".
  static std::string date(int y, int m, int d) { return MyHelpers::formatString("%04d%02d%02d", y, m, d); }
  static Document members(const picojson::value& document) {
    const picojson::object& object = document.get<picojson::object>();
    return Document(object.begin(), object.end());
  }
  /// What a backup would carry now: the records of the database.
  static Document records() {
    // Starts as an empty object, since a default picojson value is null and has no members to add
    // to.
    picojson::value document{picojson::object()};
    EXPECT_TRUE(PlayScene::addBackup(document));
    return members(document);
  }
  int year = 0, month = 0, day = 0;
};

TEST_F(PlaySceneBackupTest, TheBackupCarriesPlayedDealsPerKindAndTheDaysOfThirtySixMonths) {
  const int kind = Games::GAME_TYPE_PYRAMID2;
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kind, idOf(kind, 3), true, true));
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kind, idOf(kind, 1), true, false));
  // The last two dates are neighbours on either side of the limit: 1 January two years back is
  // still carried, the day before it is not.
  ASSERT_TRUE(db()->insertClearedWithDates({{date(year, 3, 5), 2},
                                            {date(year, 3, 17), 1},
                                            {date(year, 4, 2), 4},
                                            {date(year - 2, 1, 1), 7},
                                            {date(year - 3, 12, 31), 9}}));
  picojson::value document{picojson::object{{"options.soundEnabled", picojson::value(false)}}};
  ASSERT_TRUE(PlayScene::addBackup(document));
  const Document got = members(document);

  EXPECT_EQ(got.count("game.cleared.all.5"), 0u) << "no played deal of that kind, no entry";
  ASSERT_EQ(got.count("game.cleared.all.6"), 1u);
  // Each played deal is id_flag, 1 for cleared and 0 for only played. The list does not follow the
  // order of the updates: deal 3 was written first but stands second.
  EXPECT_EQ(got.at("game.cleared.all.6").get<std::string>(),
            MyHelpers::formatString("%d_0,%d_1", idOf(kind, 1), idOf(kind, 3)));
  const std::string march = MyHelpers::formatString("game.cleared.ym.%04d03", year);
  const std::string april = MyHelpers::formatString("game.cleared.ym.%04d04", year);
  // Before April at least one of these two months is still to come, so their entries are looked at
  // only from April on.
  if (month >= 4) {
    EXPECT_EQ(got.at(march).get<std::string>(), "05=2,17=1");
    EXPECT_EQ(got.at(april).get<std::string>(), "02=4");
  }
  EXPECT_EQ(got.at(MyHelpers::formatString("game.cleared.ym.%04d01", year - 2)).get<std::string>(), "01=7");
  EXPECT_EQ(got.count(MyHelpers::formatString("game.cleared.ym.%04d12", year - 3)), 0u)
      << "older than the 36 months";
  EXPECT_EQ(got.at("app.AppliId").get<std::string>(), "49");
  EXPECT_FALSE(got.at("options.soundEnabled").get<bool>()) << "what was in the document stays";
}

// Backs up, wipes, restores and backs up again. Comparing whole documents also catches an extra
// record, not just a lost one.
TEST_F(PlaySceneBackupTest, RestoredRecordsMatchTheBackedUpOnesOnAFreshDatabase) {
  const int kind = Games::GAME_TYPE_PYRAMID;
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kind, idOf(kind, 0), true, true));
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kind, idOf(kind, 7), true, false));
  ASSERT_TRUE(db()->insertClearedWithDates({{date(year, 1, 5), 2}, {date(year, 1, 17), 1}}));
  const Document backup = records();
  ASSERT_TRUE(db()->resetDB());
  // Proves the wipe worked; otherwise the comparison below would pass even if the restore wrote
  // nothing.
  ASSERT_TRUE(db()->selectPlayedDealClearedAll(kind).empty());

  ASSERT_TRUE(PlayScene::restoreDB(backup));
  EXPECT_EQ(records(), backup);
  // The second restore must set the day counts, not add to them: the 2 of 5 January stays 2 and
  // does not become 4.
  ASSERT_TRUE(PlayScene::restoreDB(backup)) << "a repeated restore is harmless";
  EXPECT_EQ(records(), backup);
}

TEST_F(PlaySceneBackupTest, ARestoredMonthWithATrailingSeparatorWritesItsDaysOnly) {
  // The last comma leaves an empty piece, which is skipped rather than refused as an unreadable
  // day. The option beside it is no clear record and does not disturb the restore.
  ASSERT_TRUE(PlayScene::restoreDB({{"game.cleared.ym.202403", picojson::value("05=2,17=1,")},
                                    {"options.soundEnabled", picojson::value(true)}}));
  EXPECT_EQ(db()->getClearedWithDates("20240301", "20240331"),
            (std::vector<DatabaseManager::DateCount>{{"20240305", 2}, {"20240317", 1}}));
}

// A record that does not read refuses the whole set: nothing of the good records is written either.
TEST_F(PlaySceneBackupTest, ARecordThatDoesNotReadRefusesAllOfThem) {
  // In order: a day without two digits, month 13, a month key with a digit too many, day 32, a
  // negative count, a number where text belongs, a flag other than 0 or 1, a missing flag, a kind
  // that is no number, and an id beyond the range of a 32-bit int.
  const struct {
    const char* key;
    picojson::value value;
  } cases[] = {
      {"game.cleared.ym.202403", picojson::value("5=2")},
      {"game.cleared.ym.202413", picojson::value("05=2")},
      {"game.cleared.ym.2024031", picojson::value("05=2")},
      {"game.cleared.ym.202403", picojson::value("32=1")},
      {"game.cleared.ym.202403", picojson::value("05=-1")},
      {"game.cleared.ym.202403", picojson::value(3.0)},
      {"game.cleared.all.6", picojson::value("12_2")},
      {"game.cleared.all.6", picojson::value("12")},
      {"game.cleared.all.x", picojson::value("12_1")},
      {"game.cleared.all.6", picojson::value("99999999999_1")},
  };
  const int kind = Games::GAME_TYPE_PYRAMID;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.serialize());
    // Two good records go with each bad one. A map keeps only the first of two equal keys, so a
    // new row must not reuse either good key, or its bad value would silently drop out.
    const Document document{
        {"game.cleared.all.5", picojson::value(MyHelpers::formatString("%d_1", idOf(kind, 2)))},
        {"game.cleared.ym.202402", picojson::value("01=1")},
        {c.key, c.value}};
    EXPECT_FALSE(PlayScene::checkClearRecords(document));
    EXPECT_FALSE(PlayScene::restoreDB(document));
    // These are the places the two good records would have gone to, so empty results show that the
    // refusal came before any write.
    EXPECT_TRUE(db()->selectPlayedDealClearedAll(kind).empty());
    EXPECT_TRUE(db()->getClearedWithDates("20240101", "20241231").empty());
  }
}

struct LinkCase {
  const char* link;
  std::optional<int> kind;  // the kind started, or nothing
  // Zero-based, while the link's d counts from 1: d=12 gives 11. Not read when no kind is
  // expected.
  int deal;
};

TEST_F(PlaySceneBackupTest, AStartLinkStartsItsDealOnTheNextFrameAndBadLinksNothing) {
  // g and d may come in either order and after a scheme and host. d runs from 1 to 1000, so d=1000
  // is index 999 and d=1001 is refused. An unknown kind number falls back to the first offered
  // kind, but a missing or negative one is refused.
  const LinkCase cases[] = {
      {"g=6&d=1", Games::GAME_TYPE_PYRAMID2, 0},
      {"g=5&d=1000", Games::GAME_TYPE_PYRAMID, 999},
      {"solitaire://open?d=12&g=6", Games::GAME_TYPE_PYRAMID2, 11},
      {"g=99&d=3", Games::GAME_TYPE_PYRAMID, 2},  // not offered: the first offered kind
      {"g=6&d=0", std::nullopt, 0},
      {"d=5", std::nullopt, 0},
      {"g=6", std::nullopt, 0},
      {"g=6&d=1001", std::nullopt, 0},
      {"g=-6&d=1", std::nullopt, 0},
      {"g=6&d=1x", std::nullopt, 0},
      {"g=6&d=99999999999999", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.link);
    PlayScene::resetStaticState();
    run(0.05);
    PlayScene* const before = PlayScene::getCurrentScene();
    engine::testsupport::LogCapture log;
    // The answer is 0 for good and bad links alike, so only the current screen and the log tell
    // them apart.
    EXPECT_EQ(PlayScene::openedURL(c.link), 0);
    EXPECT_EQ(PlayScene::getCurrentScene(), before) << "nothing starts before the next frame";
    run(0.5);
    PlayScene* play = PlayScene::getCurrentScene();
    if (!c.kind) {
      EXPECT_EQ(play, before);
      EXPECT_TRUE(log.contains("ignored")) << log.text();
      continue;
    }
    ASSERT_NE(play, nullptr);
    EXPECT_NE(play, before) << "a new play screen";
    EXPECT_EQ(PlayScene::gameId2, *c.kind);
    EXPECT_EQ(PlayScene::dealIndex, c.deal);
    MyUserDefault* prefs = MyUserDefault::getInstance();
    EXPECT_EQ(prefs->getIntegerForKey("solitaireDeal." + std::to_string(*c.kind), -1), c.deal);
    // selectGame holds 0 or 1 here, not the kind numbers 5 and 6 used in links and keys. The
    // default of -1 matches neither, so a missing write fails.
    EXPECT_EQ(prefs->getIntegerForKey("selectGame", -1), *c.kind == Games::GAME_TYPE_PYRAMID ? 0 : 1);
  }
}

TEST_F(PlaySceneBackupTest, ALinkToADealClearedTodayAsksFirst) {
  const int kind = Games::GAME_TYPE_PYRAMID2;
  // Index 4 is the deal that the links below call d=5.
  ASSERT_TRUE(db()->updatePlayedAndClearedFromId(kind, idOf(kind, 4), true, true));
  run(0.05);
  engine::Scene* before = engine::Runtime::instance().runningScene();
  PlayScene::openedURL("g=6&d=5");
  run(0.1);
  ASSERT_TRUE(static_cast<bool>(MyOSService::sAlertCallbackFunc)) << "the retry question is asked";
  MyOSService::answerAlert(false);
  run(0.5);
  EXPECT_EQ(engine::Runtime::instance().runningScene(), before) << "no leaves the screen as it was";
  EXPECT_EQ(PlayScene::getCurrentScene(), nullptr);

  // The same link again after a no: the refusal is not remembered, and the question comes up once
  // more.
  PlayScene::openedURL("g=6&d=5");
  run(0.1);
  ASSERT_TRUE(static_cast<bool>(MyOSService::sAlertCallbackFunc));
  MyOSService::answerAlert(true);
  run(0.1);
  EXPECT_EQ(PlayScene::getCurrentScene(), nullptr) << "the start waits 0.2 s";
  run(0.5);
  ASSERT_NE(PlayScene::getCurrentScene(), nullptr);
  EXPECT_EQ(PlayScene::dealIndex, 4);
}

}  // namespace
}  // namespace cardtest
