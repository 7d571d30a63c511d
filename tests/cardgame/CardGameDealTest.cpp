// Deal strings, the fixed interleave, and the deal choice against a real deal database: stored deal by
// position, the daily challenge, a random stored deal, the random fallback, the demonstration.
#include "CardGameTestFixture.h"
#include "Classes/cardgame/DemoPlayData.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "DatabaseTestFixture.h"

namespace cardtest {
namespace {

using Err = CardGame::DealStringError;

// The test deck in its plain order: "N" followed by 52 two-character cards, so 105 characters. A
// card is a suit digit and then a rank character, with the suits one after another and each
// running from 1 to D.
std::string fullDeck() {
  return cardgame_test::sampleDeal(0);
}

// One deal string with the error it must give. The name becomes the suffix of the generated test's
// name, so it must be unique and made of letters, digits or underscores.
struct ParseRow {
  const char* name;
  std::string deal;
  Err expected;
};

class DealStringTest : public ::testing::TestWithParam<ParseRow> {};

// Parsed as a single deck without jokers, which is why a fifth suit counts as bad here.
TEST_P(DealStringTest, AcceptsOnlyCompleteDecks) {
  EXPECT_EQ(CardGame::parseDealString(GetParam().deal, 1, false).error, GetParam().expected);
}

// Swaps the pair of one card, counted from 0, and keeps the length. The pairs start after the "N",
// so card 5 sits at characters 11 and 12. The deal comes in by value, so the caller's string stays
// as it was.
std::string withPair(std::string deal, size_t card, const std::string& pair) {
  deal.replace(1 + 2 * card, 2, pair);
  return deal;
}

// Each bad row breaks one rule and leaves the rest intact, so the error names that rule. The
// withPair rows stay 105 characters long and therefore get past the length check; RepeatedCard
// writes card 0's pair over card 5, where both characters are valid and only the repeat is wrong.
INSTANTIATE_TEST_SUITE_P(
    Rows, DealStringTest,
    ::testing::Values(ParseRow{"Complete", fullDeck(), Err::None}, ParseRow{"Empty", "", Err::Empty},
                      ParseRow{"NoLeadingN", "X" + fullDeck().substr(1), Err::NoLeadingN},
                      ParseRow{"OnlyN", "N", Err::WrongLength},
                      ParseRow{"TwoCards", "N1D35", Err::WrongLength},
                      ParseRow{"OneCharShort", fullDeck().substr(0, 104), Err::WrongLength},
                      ParseRow{"OneCardLong", fullDeck() + "11", Err::WrongLength},
                      ParseRow{"BadSuit", withPair(fullDeck(), 5, "71"), Err::BadSuit},
                      ParseRow{"JokerWithoutJokers", withPair(fullDeck(), 5, "41"), Err::BadSuit},
                      ParseRow{"BadRank", withPair(fullDeck(), 5, "0E"), Err::BadRank},
                      ParseRow{"BlankRank", withPair(fullDeck(), 5, "0 "), Err::BadRank},
                      ParseRow{"RepeatedCard", withPair(fullDeck(), 5, fullDeck().substr(1, 2)),
                               Err::RepeatedCard}),
    [](const ::testing::TestParamInfo<ParseRow>& row) { return std::string(row.param.name); });

TEST(DealStringReading, NamesCardsInOrderWithLettersForTenToKing) {
  // Overwrites the first two cards, characters 1 to 4, so the length stays right and the repeat is
  // what gets reported.
  const CardGame::DealParse parsed = CardGame::parseDealString("N1D35" + fullDeck().substr(5), 1, false);
  ASSERT_EQ(parsed.error, Err::RepeatedCard);  // 1D and 35 appear again further on
  const CardGame::DealParse deck = CardGame::parseDealString(fullDeck(), 1, false);
  ASSERT_TRUE(deck.ok());
  // A DealCard holds the number first and the suit second, the reverse of the string. Position 22
  // is 13 + 9, the tenth card of suit 1, written "1A" and read as {10, 1}.
  EXPECT_EQ(deck.cards.front(), (CardGame::DealCard{1, 0}));
  EXPECT_EQ(deck.cards[12], (CardGame::DealCard{13, 0}));
  EXPECT_EQ(deck.cards[22], (CardGame::DealCard{10, 1}));
  EXPECT_EQ(deck.cards.back(), (CardGame::DealCard{13, 3}));
  // The second deck is appended without its "N", since the letter opens the whole string and not
  // each deck. With two decks asked for, a card may appear twice.
  EXPECT_TRUE(CardGame::parseDealString(fullDeck() + fullDeck().substr(1), 2, false).ok());
}

// Ordering moves the cards out of the list passed in: on success that list ends empty, on a
// refused string the result is empty and the list keeps its 52 cards. The caller can then still
// shuffle the same cards another way.
TEST_F(CardGameTest, DealStringOrdersTheDeckOrLeavesItWhole) {
  TestTableGame* game = deal();
  CardList deck = game->allCards;
  const std::string reversed = [] {
    std::string d = "N";
    // Sample deal i opens with card i of the plain deck, so taking its first pair from 51 down to
    // 0 spells the deck backwards, starting with the king of suit 3.
    for (int i = 51; i >= 0; --i) d += cardgame_test::sampleDeal(i).substr(1, 2);
    return d;
  }();
  CardList ordered = game->createWinningDealsCardList(reversed, deck);
  ASSERT_EQ(ordered.size(), 52u);
  EXPECT_TRUE(deck.empty());
  EXPECT_EQ(ordered.front()->type, 3);
  EXPECT_EQ(ordered.front()->number, 13);
  CardList whole = game->allCards;
  EXPECT_TRUE(game->createWinningDealsCardList("N1D35", whole).empty());
  EXPECT_EQ(whole.size(), 52u);
}

TEST_F(CardGameTest, FixedInterleaveOfTenCards) {
  TestTableGame* game = deal();
  CardList ten(game->allCards.begin(), game->allCards.begin() + 10);
  // Copied first, because the shuffle empties the list it is given.
  const CardList original = ten;
  const CardList mixed = game->shuffleList00(ten);
  // For each place in the result, the place the card came from: the first card out is the third
  // card in. Every place from 0 to 9 appears once, so no card is lost or doubled.
  const int order[] = {2, 5, 9, 6, 4, 8, 7, 3, 1, 0};
  ASSERT_EQ(mixed.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mixed[i], original[order[i]]) << i;
  EXPECT_TRUE(ten.empty());
}

TEST(DailyChallenge, IndexFromTheDate) {
  // The fused single-precision multiply-add of the day number, truncated, modulo the deal count.
  EXPECT_EQ(static_cast<int>(std::fmaf(31.0f, 31.2f, 2024.0f)) % 1000, 991);
  // Worked through: 30 * 12 + 21 = 381, 381 * 31.2 + 2026 is about 13913.2, truncated to 13913,
  // which leaves 913.
  EXPECT_EQ(static_cast<int>(std::fmaf(30.0f * 12 + 21, 31.2f, 2026.0f)) % 1000, 913);
}

// The deal choice against a database of ten kind-5 deals (idx 1 to 10, idx 4 unlisted).
class DealChoiceTest : public cardgame_test::DatabaseTest {
 protected:
  // The seed is set before each test, so the deals drawn at random do not depend on which tests
  // ran earlier. A test that needs a particular draw seeds again itself.
  void SetUp() override {
    DatabaseTest::SetUp();
    registerCardFrames();
    engine::seedRandom(3);
    ASSERT_TRUE(installDatabase());
  }
  // The table goes first, while the database its game was dealt from is still set up.
  void TearDown() override {
    table.close();
    DatabaseTest::TearDown();
  }
  // Deals a new kind-5 game on a fresh controller. A dealIndex of 0 or more asks for a position
  // among the listed deals, -1 leaves the choice to the game. The previous table is closed first,
  // so tests keep an earlier deal as a string from order() and not as a game pointer.
  TestTableGame* dealKind5(int dealIndex) {
    table.close();
    auto* game = new TestTableGame(5);
    table.makeController(5, -1, dealIndex, game);
    logic->setup();
    return game;
  }
  // Writes the dealt cards back as a deal string, so a table can be compared with a stored deal
  // directly. Number 13 picks character 12, "D"; numbers outside 1 to 13 would read beside the
  // rank characters.
  std::string order(const TestTableGame& game) {
    std::string d = "N";
    for (const TCard* c : game.allCards) {
      d += static_cast<char>('0' + c->type);
      d += "123456789ABCD"[c->number - 1];
    }
    return d;
  }
  play_test::PlayTable table{1.7e9};
  // A reference to the table's own pointer, so it follows each controller that dealKind5 makes.
  Solitaire::GameLogic*& logic = table.logic;
};

TEST_F(DealChoiceTest, ChosenDealByPositionSetsIndexIdAndMarksItPlayed) {
  TestTableGame* game = dealKind5(4);  // the fifth listed deal: idx 6 (idx 4 is not listed)
  // The row with idx n holds sample deal n - 1, so idx 6 is sample deal 5.
  EXPECT_EQ(order(*game), cardgame_test::sampleDeal(5));
  EXPECT_EQ(game->dealIndexInPlay, 4);
  EXPECT_EQ(game->dealIdInPlay, 6);
  EXPECT_EQ(PlayScene::dealIndex, 4);
  EXPECT_EQ(PlayScene::dealId, 6);
  EXPECT_TRUE(db()->selectPlayedAndClearedFromId(5, 6).first);
}

// Only nine deals are listed, so position 500 names none. The game still gets a full table, and
// the index asked for is wiped from the controller as well, so 500 is not taken for the deal in
// play.
TEST_F(DealChoiceTest, ChosenDealPastTheEndFallsBackToARandomShuffle) {
  TestTableGame* game = dealKind5(500);
  EXPECT_EQ(game->allCards.size(), 52u);
  EXPECT_EQ(game->dealIndexInPlay, -1);
  EXPECT_EQ(PlayScene::dealIndex, -1);
  EXPECT_EQ(PlayScene::dealId, -1);
  EXPECT_EQ(logic->mDealIndex, -1);
}

// The id is the row's idx and starts at 1; the index is the place among the listed deals and
// starts at 0. They drift apart after the unlisted idx 4, so the index is looked up from the id
// and not derived by subtraction.
TEST_F(DealChoiceTest, RandomStoredDealGetsItsIndexAmongAllAndIsRemembered) {
  TestTableGame* game = dealKind5(-1);
  ASSERT_GE(game->dealIdInPlay, 1);
  EXPECT_EQ(game->dealIndexInPlay, db()->indexFromDealId(5, game->dealIdInPlay));
  EXPECT_EQ(PlayScene::dealId, game->dealIdInPlay);
  EXPECT_EQ(CardGame::sPrevWinningDealGameId, 5);
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("solitaireDeal.5"), game->dealIndexInPlay);
}

TEST_F(DealChoiceTest, DailyChallengeTakesTheDaysDeal) {
  // The flag is a request for one deal: it is set before the setup, which uses it and clears it,
  // so the next game is an ordinary one.
  PlayScene::dailyChallenge = true;
  const int daily = CardGame::getDailyChallengeDealIndex(5);
  ASSERT_GE(daily, 0);
  TestTableGame* game = dealKind5(-1);
  EXPECT_FALSE(PlayScene::dailyChallenge);
  EXPECT_EQ(logic->mDealIndex, daily);
  EXPECT_EQ(game->dealIndexInPlay, daily);
  EXPECT_EQ(CardGame::getDailyChallengeDealId(5), game->dealIdInPlay);
}

TEST_F(DealChoiceTest, WithoutStoredDealsTheShuffleIsRandomAndSeedable) {
  TestTableGame* first = dealKind5(-1);
  (void)first;
  // The seed is set right before each deal compared, because every deal draws from the same
  // generator and moves it on.
  engine::seedRandom(11);
  const std::string a = order(*dealKind5(-1 + 0 * 0));
  ASSERT_TRUE(db()->resetDB());
  // An unusable database counts no deal.
  cardgame_test::execSql(copyPath(), "DELETE FROM winning_data");
  engine::seedRandom(11);
  TestTableGame* random1 = dealKind5(-1);
  // With no stored deal left, equal seeds must give equal shuffles and seed 12 another one. The
  // order is kept as a string because the next deal closes this table.
  const std::string r1 = order(*random1);
  EXPECT_EQ(random1->dealIndexInPlay, -1);
  EXPECT_EQ(PlayScene::dealId, -1);
  EXPECT_EQ(CardGame::getDailyChallengeDealIndex(5), -1);
  engine::seedRandom(11);
  EXPECT_EQ(order(*dealKind5(-1)), r1);
  engine::seedRandom(12);
  EXPECT_NE(order(*dealKind5(-1)), r1);
  // The deal drawn while the database still had rows must itself be a complete deck.
  EXPECT_TRUE(CardGame::parseDealString(a, 1, false).ok());
}

// A replay's moves fit one order of cards only, so a deal string that cannot be read cancels the
// game instead of falling back to a shuffle or to the stored deal 2 asked for here.
TEST_F(DealChoiceTest, ReplayWithADamagedDealHasNoCards) {
  // The replay is handed over through these statics before the setup, which empties the deal
  // string even when it refuses it, so the next game does not find it.
  Solitaire::GameLogic::autoPlayDeal = "N1D35";
  Solitaire::GameLogic::autoPlayData = "2-0-0-3-0-0";
  auto* game = new TestTableGame(5);
  game->autoPlayMode = true;
  table.makeController(5, -1, 2, game);
  logic->setup();
  EXPECT_TRUE(game->allCards.empty());
  EXPECT_TRUE(Solitaire::GameLogic::autoPlayDeal.empty());
  EXPECT_TRUE(logic->isCanceledGame());
}

TEST_F(DealChoiceTest, ADailyDealThatCannotBeReadStoresNoIndex) {
  const std::string key = MyHelpers::formatString("solitaireDeal.%d", 5);
  // 42 cannot be an index among nine deals, so finding it unchanged at the end proves that nothing
  // was stored.
  MyUserDefault::getInstance()->setIntegerForKey(key, 42);
  ASSERT_GE(CardGame::getDailyChallengeDealIndex(5), 0);
  // The rows stay listed but their cards are cut short: "1D" and then a lone "3". The daily deal
  // can still be chosen, and fails only when its cards are read.
  ASSERT_TRUE(cardgame_test::execSql(copyPath(), "UPDATE winning_data SET cards = 'N1D3' WHERE game_id = 5"));
  PlayScene::dailyChallenge = true;
  TestTableGame* game = dealKind5(-1);
  EXPECT_EQ(game->allCards.size(), 52u);
  EXPECT_EQ(game->dealIndexInPlay, -1);
  EXPECT_EQ(PlayScene::dealIndex, -1);
  EXPECT_FALSE(PlayScene::dailyChallenge);
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey(key, -1), 42);
}

TEST_F(DealChoiceTest, ADailyDealThatIsTakenStoresItsIndex) {
  const std::string key = MyHelpers::formatString("solitaireDeal.%d", 5);
  // 42 again lies outside 0 to 8, so the daily index found afterwards must have been written by
  // this deal.
  MyUserDefault::getInstance()->setIntegerForKey(key, 42);
  const int daily = CardGame::getDailyChallengeDealIndex(5);
  ASSERT_GE(daily, 0);
  PlayScene::dailyChallenge = true;
  TestTableGame* game = dealKind5(-1);
  EXPECT_EQ(game->dealIndexInPlay, daily);
  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey(key, -1), daily);
}

TEST_F(DealChoiceTest, TheDailyIndexComesFromTheDateAndTheStoredDealCount) {
  // Nine listed kind-5 deals: v = int(fmaf(30 * month + day, 31.2, year)) modulo 9.
  EXPECT_EQ(CardGame::calcDailyChallengeDealIndex(5, 2024, 1, 1), 2991 % 9);
  // 21 December gives 381 and so 13913, which is 8 modulo 9; 1 January 2024 gives 31 and 2991,
  // which is 3. Kind 6 lists five deals, so the same 2991 gives 1 there.
  EXPECT_EQ(CardGame::calcDailyChallengeDealIndex(5, 2026, 12, 21), 13913 % 9);
  EXPECT_EQ(CardGame::calcDailyChallengeDealIndex(6, 2024, 1, 1), 2991 % 5);
  ASSERT_TRUE(cardgame_test::execSql(copyPath(), "DELETE FROM winning_data"));
  // With no deals there is nothing to take the remainder by, so the result is -1.
  EXPECT_EQ(CardGame::calcDailyChallengeDealIndex(5, 2024, 1, 1), -1);
}

// Rehearses the game's own draws: with the same seed, the first number modulo nine is the deal it
// picks, and the second is the one it picks when the first equals the deal remembered for this
// kind. This holds only while dealing draws no other random number before the choice.
TEST_F(DealChoiceTest, TheSameStoredDealDrawnAgainIsDrawnOnceMore) {
  engine::seedRandom(5);
  const int first = engine::randomInt() % 9;
  const int second = engine::randomInt() % 9;
  // If both draws gave the same deal, a second draw could not be told from the first.
  ASSERT_NE(first, second);
  engine::seedRandom(5);
  EXPECT_EQ(dealKind5(-1)->dealIndexInPlay, first);
  CardGame::sPrevWinningDealGameId = 5;
  CardGame::sPrevWinningDealIndex = first;
  engine::seedRandom(5);
  EXPECT_EQ(dealKind5(-1)->dealIndexInPlay, second);
  EXPECT_EQ(CardGame::sPrevWinningDealIndex, second);
}

// Every way a deal is chosen, with what it leaves behind: the cards, the deal index and id the game
// keeps, the ones the play screen keeps, the caption and the controller's deal index.
enum class Source { Position, Id, Daily, Demonstration, RandomFallback };

// What one way of choosing must leave behind. The rows are built before any database is installed,
// so the daily numbers cannot be written in them; -2 stands for them until the test has asked for
// them. -1 is a real expectation: no stored deal.
struct ChoiceRow {
  const char* name;
  Source source;
  int dealIndex;      // asked of the controller
  std::string cards;  // the expected order; empty: checked by the row's own rule
  int inPlayIndex;    // -2: the daily index of today
  int inPlayId;       // -2: the daily id of today
  int sceneIndex;
  int sceneId;
  std::string caption;  // "#daily": the daily index's caption
  int logicIndex;
};

class DealChoiceRowTest : public DealChoiceTest, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  // Unlike dealKind5, this opens a screen first, since the caption is checked on the play scene.
  // The demonstration runs as a replay, so both modes are switched on before the setup.
  TestTableGame* dealOnScreen(const ChoiceRow& row) {
    table.openScreen({320, 420});
    auto* game = new TestTableGame(5);
    game->demoMode = row.source == Source::Demonstration;
    game->autoPlayMode = game->demoMode;
    table.makeController(5, row.source == Source::Id ? 0 : -1, row.dealIndex, game);
    // Must be in place before the setup, which chooses the deal. It is set for every row, yet only
    // the Id row, with a stage of 0 and not -1, is dealt by it: idx 9, sample deal 8.
    logic->mStageDeal = 9;
    logic->setup();
    return game;
  }
};

TEST_P(DealChoiceRowTest, LeavesTheDealsIndexIdAndCaption) {
  const ChoiceRow& row = GetParam();
  if (row.source == Source::Daily) PlayScene::dailyChallenge = true;
  if (row.source == Source::RandomFallback) {
    // Emptied before the daily numbers are read and the game is dealt, so the choice finds no
    // stored deal.
    ASSERT_TRUE(cardgame_test::execSql(copyPath(), "DELETE FROM winning_data"));
  }
  // A deal played before leaves its numbers on the play screen; a new deal must not keep them.
  if (row.source != Source::Demonstration) PlayScene::dealIndex = PlayScene::dealId = 3;
  const int daily = CardGame::getDailyChallengeDealIndex(5);
  const int dailyId = CardGame::getDailyChallengeDealId(5);
  TestTableGame* game = dealOnScreen(row);
  ASSERT_EQ(game->allCards.size(), 52u);
  std::string expectedCards = row.cards;
  if (row.source == Source::Demonstration) {
    const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(5);
    ASSERT_EQ(demo.size(), 2u);
    expectedCards = demo[0];
  }
  // Steps over the unlisted idx 4: indexes 0 to 2 are idx 1 to 3 and so samples 0 to 2, while
  // index 3 is idx 5 and so sample 4.
  if (row.source == Source::Daily) expectedCards = cardgame_test::sampleDeal(daily < 3 ? daily : daily + 1);
  // The random fallback has no order to compare with; its rule is the full count of cards checked
  // above.
  if (!expectedCards.empty()) {
    EXPECT_EQ(order(*game), expectedCards);
  }
  EXPECT_EQ(game->dealIndexInPlay, row.inPlayIndex == -2 ? daily : row.inPlayIndex);
  EXPECT_EQ(game->dealIdInPlay, row.inPlayId == -2 ? dailyId : row.inPlayId);
  EXPECT_EQ(PlayScene::dealIndex, row.sceneIndex == -2 ? daily : row.sceneIndex);
  EXPECT_EQ(PlayScene::dealId, row.sceneId == -2 ? dailyId : row.sceneId);
  // The caption counts from 1 and is padded to four digits, so index 4 reads "#0005".
  const std::string caption =
      row.caption == "#daily" ? MyHelpers::formatString("#%04d", daily + 1) : row.caption;
  EXPECT_EQ(game->playScene()->mDealText, caption);
  EXPECT_EQ(logic->mDealIndex, row.logicIndex == -2 ? daily : row.logicIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DealChoiceRowTest,
    ::testing::Values(
        // The fifth listed deal is idx 6 (idx 4 is not listed).
        ChoiceRow{"ByPosition", Source::Position, 4, cardgame_test::sampleDeal(5), 4, 6, 4, 6, "#0005", 4},
        // A fixed stage names its deal by id (9 here); it shows no caption and keeps no index.
        ChoiceRow{"ById", Source::Id, -1, cardgame_test::sampleDeal(8), -1, 9, -1, -1, "", -1},
        ChoiceRow{"DailyChallenge", Source::Daily, -1, "", -2, -2, -2, -2, "#daily", -2},
        ChoiceRow{"Demonstration", Source::Demonstration, -1, "", -1, -1, -1, -1, "demo", -1},
        ChoiceRow{"RandomFallback", Source::RandomFallback, -1, "", -1, -1, -1, -1, "rand", -1}),
    [](const ::testing::TestParamInfo<ChoiceRow>& row) { return std::string(row.param.name); });

// A resumed game takes the saved game's own deal: it picks no other stored deal, marks none played,
// and leaves the deal numbers, the caption and the remembered deal those of the saved game.
TEST_F(DealChoiceTest, AResumedFreeDealTakesItsOwnDeal) {
  // Joins the ids of all played deals into one text, so a single comparison shows whether the
  // resumed game marked another.
  const char* const playedRows = "SELECT group_concat(idx) FROM winning_data WHERE played = 1";
  // Several seeds, because with one a fresh random choice might happen to hit the saved deal and
  // hide the mistake.
  for (const int seed : {3, 4, 5}) {
    SCOPED_TRACE(seed);
    ASSERT_TRUE(cardgame_test::execSql(copyPath(), "UPDATE winning_data SET played = 0"));
    engine::seedRandom(seed);
    TestTableGame* first = dealKind5(-1);
    logic->start();
    ASSERT_GE(first->dealIdInPlay, 1);
    const std::string cards = order(*first);
    engine::VarMap saved;
    first->saveGame(saved);
    ASSERT_FALSE(saved.empty());
    // The play screen's numbers are copied now, since setting up the second game could change
    // them.
    const int index = PlayScene::dealIndex;
    const int id = PlayScene::dealId;
    const std::optional<std::string> played = cardgame_test::queryText(copyPath(), playedRows);
    const int remembered = MyUserDefault::getInstance()->getIntegerForKey("solitaireDeal.5", -1);

    PlayScene* scene = table.openScreen({320, 420});
    // The saved game has to be on the scene before the setup, as that is where the deal is chosen;
    // restoreGame comes only after the start and would be too late to prevent another choice.
    scene->mSavedGame = saved;
    auto* resumed = new TestTableGame(5);
    table.makeController(5, -1, -1, resumed);
    logic->setup();
    logic->start();
    resumed->startGame();
    resumed->restoreGame(saved);
    ASSERT_FALSE(resumed->restoreRefused);
    EXPECT_EQ(order(*resumed), cards);
    EXPECT_EQ(cardgame_test::queryText(copyPath(), playedRows), played);
    EXPECT_EQ(PlayScene::dealIndex, index);
    EXPECT_EQ(PlayScene::dealId, id);
    EXPECT_EQ(resumed->dealIndexInPlay, index);
    EXPECT_EQ(resumed->dealIdInPlay, id);
    EXPECT_EQ(scene->mDealText, MyHelpers::formatString("#%04d", index + 1));
    EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("solitaireDeal.5", -1), remembered);
  }
}

// Seed, then deal: the random deal draws from the engine's shared mt19937, so a seed pins the order.
TEST_F(DealChoiceTest, ASeedPinsTheRandomDeal) {
  ASSERT_TRUE(cardgame_test::execSql(copyPath(), "DELETE FROM winning_data"));
  engine::seedRandom(2024);
  const std::string seeded = order(*dealKind5(-1));
  // The first ten cards of seed 2024, as the shared generator draws them.
  EXPECT_EQ(seeded.substr(0, 21), "N2C3507341A161D023A27");
  engine::seedRandom(2024);
  EXPECT_EQ(order(*dealKind5(-1)), seeded);
}

}  // namespace
}  // namespace cardtest
