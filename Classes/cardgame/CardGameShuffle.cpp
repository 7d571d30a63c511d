// Deal choice: the demonstration, a fetched replay, a stored solvable deal (daily challenge, chosen
// deal, fixed stage or one picked at random) or, without stored deals, a random shuffle; the deal
// string reader and the daily-challenge index.
#include "CardGame.h"

#include <cmath>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/screens/PlayScene.h"
#include "DatabaseManager.h"
#include "DemoPlayData.h"
#include "engine/base/Random.h"

namespace {
std::string dealCaption(int index) {
  return MyHelpers::formatString("#%04d", index + 1);
}

int rankOf(char c) {
  return c >= 'A' ? c - 55 : c - '0';
}
}  // namespace

// ---- The deal string ----

CardGame::DealParse CardGame::parseDealString(const std::string& deal, int decks, bool jokers) {
  DealParse result;
  const size_t perDeck = jokers ? 53 : 52;
  const size_t expected = perDeck * static_cast<size_t>(decks);
  if (deal.empty()) return {DealStringError::Empty, {}};
  if (deal[0] != 'N') return {DealStringError::NoLeadingN, {}};
  if (deal.size() != 1 + 2 * expected) return {DealStringError::WrongLength, {}};
  std::vector<int> seen(5 * 14, 0);
  for (size_t i = 2; i < deal.size(); i += 2) {
    const int suit = deal[i - 1] - '0';
    const char c = deal[i];
    if (suit < 0 || suit > 4 || (suit == 4 && !jokers)) return {DealStringError::BadSuit, {}};
    const bool rankOk = (c >= '1' && c <= '9') || (c >= 'A' && c <= 'D');
    if (!rankOk && suit != 4) return {DealStringError::BadRank, {}};
    const int number = suit == 4 ? -1 : rankOf(c);
    int& count = seen[static_cast<size_t>(suit * 14 + (suit == 4 ? 0 : number))];
    if (++count > decks) return {DealStringError::RepeatedCard, {}};
    result.cards.push_back({number, suit});
  }
  return result;
}

CardList CardGame::createWinningDealsCardList(const std::string& deal, CardList& deck) {
  // A deal string must name the whole deck: a short or damaged one would leave cards off the table.
  const DealParse parsed = parseDealString(deal, getNumDeck(), withJokers);
  if (!parsed.ok() || parsed.cards.size() != deck.size()) {
    MyHelpers::log("deal string refused (reason %d)", static_cast<int>(parsed.error));
    return {};
  }
  CardList working = deck;
  CardList result;
  for (const DealCard& named : parsed.cards) {
    TCard* card = findCard(working, named.number, named.suit);
    if (card == nullptr) return {};
    result.push_back(card);
  }
  deck.clear();
  return result;
}

TCard* CardGame::findCard(CardList& cards, int number, int suit) {
  for (auto it = cards.begin(); it != cards.end(); ++it) {
    TCard* card = *it;
    const bool match = suit == TCard::kJokerType ? card->type == TCard::kJokerType
                                                 : card->number == number && (suit < 0 || card->type == suit);
    if (match) {
      cards.erase(it);
      return card;
    }
  }
  return nullptr;
}

// ---- Shuffles ----

CardList CardGame::shuffleList00(CardList& cards) {
  CardList result;
  size_t p = 2;
  size_t t = 2;
  while (!cards.empty()) {
    const size_t n = cards.size();
    if (p >= n) p %= n;
    result.push_back(cards[p]);
    cards.erase(cards.begin() + static_cast<long>(p));
    p += t;
    t = t + 1 == 12 ? 0 : t + 1;
  }
  return result;
}

CardList CardGame::shuffleList(CardList& cards) {
  CardList result;
  while (!cards.empty()) {
    const size_t at = static_cast<size_t>(engine::randomInt()) % cards.size();
    result.push_back(cards[at]);
    cards.erase(cards.begin() + static_cast<long>(at));
  }
  return result;
}

// ---- Deal choice ----

void CardGame::setCaption(const std::string& caption) {
  PlayScene* scene = playScene();
  if (scene != nullptr) scene->mDealText = caption;
}

bool CardGame::takeDealCards(const std::string& deal) {
  CardList deck = allCards;
  CardList ordered = createWinningDealsCardList(deal, deck);
  if (ordered.empty()) return false;
  allCards = ordered;
  return true;
}

// The random deal: two fixed interleaves, then five passes that each take every card out at a
// position drawn from the engine's shared mt19937 (uniform over [0, 2147483647]); reseeding that
// generator (engine::seedRandom) replays the same deal.
void CardGame::shuffleAtRandom() {
  CardList cards = shuffleList00(allCards);
  cards = shuffleList00(cards);
  for (int i = 0; i < 5; ++i) cards = shuffleList(cards);
  allCards = cards;
}

void CardGame::randomDeal() {
  if (logic != nullptr) logic->mDealIndex = -1;
  dealIndexInPlay = -1;
  dealIdInPlay = -1;
  PlayScene::dealIndex = -1;
  PlayScene::dealId = -1;
  setCaption("rand");
  shuffleAtRandom();
}

// NOTE: a resumed game is dealt only to be laid out again by the restore, so it must choose no
// deal: another deal would be marked played and reported, and its numbers would replace the saved
// game's on the play screen, so that a clear would be recorded under the wrong deal.
bool CardGame::takeSavedDeal() {
  const PlayScene* scene = playScene();
  if (scene == nullptr || !scene->hasSavedGameToRestore()) return false;
  const engine::VarMap& saved = scene->mSavedGame;
  auto savedInt = [&saved](const char* key) {
    const engine::Var& value = MyHelpers::getValue(saved, key);
    return value.type() == engine::Var::Type::Int ? value.asInt() : -1;
  };
  const int index = savedInt("dealIndexInPlay");
  const int id = savedInt("dealIdInPlay");
  if (id >= 0 && takeDealCards(DatabaseManager::getInstance()->selectWinningDealsFromId(gameType, id))) {
    setCaption(index >= 0 ? dealCaption(index) : "");
  } else {
    setCaption("rand");
    shuffleAtRandom();
  }
  dealIndexInPlay = index;
  dealIdInPlay = id;
  dealClearedInPlay = MyHelpers::getValue(saved, "dealClearedInPlay").asBool();
  return true;
}

void CardGame::shuffleCards() {
  randomModeAtNoData = false;
  if (takeReplayDeal()) return;
  if (takeSavedDeal()) return;
  // The daily deal's index is remembered only once its deal has been taken.
  bool dailyDeal = false;
  if (PlayScene::dailyChallenge) {
    const int daily = getDailyChallengeDealIndex(gameType);
    PlayScene::dailyChallenge = false;
    if (logic != nullptr) logic->mDealIndex = daily;
    if (daily >= 0) {
      setCaption(dealCaption(daily));
      dailyDeal = true;
    }
  }
  dealClearedInPlay = false;
  dealIndexInPlay = -1;
  dealIdInPlay = -1;
  const int k = logic != nullptr ? logic->mDealIndex : -1;
  if (k >= 0) {
    takeChosenDeal(k, dailyDeal);
    return;
  }
  DatabaseManager* db = DatabaseManager::getInstance();
  auto* controller = logic;
  if (controller != nullptr && controller->mStageIndex >= 0) {
    if (takeDealCards(db->selectWinningDealsFromId(gameType, controller->mStageDeal))) {
      dealIdInPlay = controller->mStageDeal;
      PlayScene::dealIndex = -1;
      PlayScene::dealId = -1;
      return;
    }
    randomDeal();
    return;
  }
  bool unclearedOnly = true;
  int count = db->countWinningDeals(gameType, true, false);
  if (count < 1) {
    count = db->countWinningDeals(gameType, false, false);
    unclearedOnly = false;
  }
  if (count < 1) {
    randomDeal();
    return;
  }
  pickStoredDeal(count, unclearedOnly);
}

bool CardGame::takeReplayDeal() {
  if (demoMode) {
    const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(gameType);
    if (demo.size() != 2 || !takeDealCards(demo[0]) || !autoPlayManager.load(demo[1])) return false;
    replayListChecked = false;
    setCaption("demo");
    return true;
  }
  if (!autoPlayMode) return false;
  setCaption(dealCaption(PlayScene::dealIndex));
  const std::string deal = Solitaire::GameLogic::autoPlayDeal;
  const std::string moves = Solitaire::GameLogic::autoPlayData;
  Solitaire::GameLogic::autoPlayDeal.clear();
  Solitaire::GameLogic::autoPlayData.clear();
  // A replay from outside plays only when its deal and move list read completely.
  if (deal.empty() || !takeDealCards(deal) || !autoPlayManager.load(moves)) allCards.clear();
  replayListChecked = false;
  return true;
}

void CardGame::takeChosenDeal(int k, bool dailyDeal) {
  int id = -1;
  bool played = false;
  const std::string deal = DatabaseManager::getInstance()->selectWinningDeals(gameType, k, false, &id,
                                                                              &played, &dealClearedInPlay);
  if (deal.empty()) {
    MyHelpers::log("deal %d of kind %d is not in the deal database; a random deal is dealt", k, gameType);
  }
  if (!takeDealCards(deal)) {
    dealClearedInPlay = false;
    randomDeal();
    return;
  }
  dealIndexInPlay = k;
  dealIdInPlay = id;
  if (!played) updateDealPlayed(gameType, id);
  setCaption(dealCaption(k));
  PlayScene::dealIndex = dealIndexInPlay;
  PlayScene::dealId = dealIdInPlay;
  if (dailyDeal) {
    MyUserDefault::getInstance()->setIntegerForKey(MyHelpers::formatString("solitaireDeal.%d", gameType), k);
  }
}

void CardGame::pickStoredDeal(int count, bool unclearedOnly) {
  // The pick draws from the same shared generator as the shuffle.
  int i = engine::randomInt() % count;
  if (gameType == sPrevWinningDealGameId && i == sPrevWinningDealIndex) i = engine::randomInt() % count;
  DatabaseManager* db = DatabaseManager::getInstance();
  int id = -1;
  bool played = false;
  const std::string deal =
      db->selectWinningDeals(gameType, i, unclearedOnly, &id, &played, &dealClearedInPlay);
  if (!takeDealCards(deal)) {
    dealClearedInPlay = false;
    randomDeal();
    return;
  }
  dealIndexInPlay = db->indexFromDealId(gameType, id);
  if (!played) updateDealPlayed(gameType, id);
  sPrevWinningDealGameId = gameType;
  sPrevWinningDealIndex = i;
  setCaption(dealCaption(dealIndexInPlay));
  dealIdInPlay = id;
  PlayScene::dealIndex = dealIndexInPlay;
  PlayScene::dealId = id;
  MyUserDefault::getInstance()->setIntegerForKey(MyHelpers::formatString("solitaireDeal.%d", gameType),
                                                 PlayScene::dealIndex);
}

// ---- Daily challenge ----

int CardGame::calcDailyChallengeDealIndex(int kind, int year, int month, int day) {
  const int count = DatabaseManager::getInstance()->countWinningDeals(kind, false, false);
  // Without stored deals there is no daily deal: the caller plays a random one.
  if (count < 1) return -1;
  const int v =
      static_cast<int>(std::fmaf(static_cast<float>(30 * month + day), 31.2f, static_cast<float>(year)));
  return v % count;
}

int CardGame::getDailyChallengeDealIndex(int kind) {
  int year = 0;
  int month = 0;
  int day = 0;
  MyHelpers::getToday(&year, &month, &day);
  return calcDailyChallengeDealIndex(kind, year, month, day);
}

int CardGame::getDailyChallengeDealId(int kind) {
  const int index = getDailyChallengeDealIndex(kind);
  if (index < 0) return -1;
  int id = -1;
  bool played = false;
  bool clearedBefore = false;
  DatabaseManager::getInstance()->selectWinningDeals(kind, index, false, &id, &played, &clearedBefore);
  return id;
}
