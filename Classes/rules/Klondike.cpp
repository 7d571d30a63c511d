// Klondike: the kind, the deal, the column rule, scoring and the end tests.
#include "Classes/rules/Klondike.h"

#include "Classes/controller/GameKinds.h"
#include "Classes/foundation/SolitaireOptions.h"

namespace {

// The kind's rules from the kind table; kind 0's for a kind the table gives none.
KlondikeRules::Kind rulesOf(int kindNumber) {
  const Solitaire::GameKind* row = Solitaire::GameKinds::find(kindNumber);
  return row != nullptr && row->klondike != nullptr ? *row->klondike : KlondikeRules::kDrawOne;
}

TableauCard cardValue(const TCard* c) {
  return {c->number, c->type, c->isOpen()};
}

}  // namespace

Klondike::Klondike(int kindNumber) : KlondikeBase(kindNumber), mKind(rulesOf(kindNumber)) {
  // The game may draw from the stock by itself once the waste runs empty.
  autoOpenStock = true;
  showThreeLeftoverOpen = SolitaireOptions::getInstance()->showThreeLeftoverOpen;
  shuffleCount = mKind.columns();
  alignmentCount = mKind.foundations();
  shuffleLists.assign(std::size_t(shuffleCount), {});
  alignmentLists.assign(std::size_t(alignmentCount), {});
}

Klondike::~Klondike() = default;

void Klondike::startGame() {
  KlondikeBase::startGame();
  if (mKind.redeals != KlondikeRules::kUnlimitedRedeals) restLeftover = mKind.redeals;
  scoreDisplay.mode = 1;
  // The display starts below zero; a game saved before its first move must store its real score.
  scoreDisplay.setScorePoint(scorePoint);
}

void Klondike::applyOptions() {
  showThreeLeftoverOpen = SolitaireOptions::getInstance()->showThreeLeftoverOpen;
  CardGame::applyOptions();
}

int Klondike::getNumDeck() {
  return mKind.decks;
}

int Klondike::getNumOpenLeftover() {
  return mKind.draw;
}

void Klondike::setShuffleTableNo(TCard* card) {
  card->setTableNo(KlondikeRules::kEmptyColumnNumber);
}

bool Klondike::isPossibleRedealCount(int redeals) const {
  if (mKind.redeals == KlondikeRules::kUnlimitedRedeals) return redeals == KlondikeRules::kUnlimitedRedeals;
  return redeals >= 0 && redeals <= mKind.redeals;
}

void Klondike::dealCard() {
  CardList deck = dealCardBase();
  if (deck.empty()) return;
  std::size_t next = 0;
  // Column by column: column c gets c + 1 cards.
  for (int c = 0; c < shuffleCount; ++c) {
    for (int r = 0; r <= c && next < deck.size(); ++r) addShuffle(deck[next++], c, r, 0);
  }
  for (CardList& pile : shuffleLists) {
    TCard* top = pile.back();
    if (top->type < 0) continue;
    top->toOpen();
    top->touchable = true;
  }
  CardList rest(deck.begin() + long(next), deck.end());
  moveToLeftover(rest, false, 0);
  for (int c = 0; c < shuffleCount; ++c) adjustRow(c, false);
  startAnime();
}

bool Klondike::canDragAlignment() {
  return true;
}

bool Klondike::isMoveToShuffle(TCard* card, TCard* target) {
  if (card == nullptr || target == nullptr) return false;
  const TableauCard top = cardValue(target);
  return KlondikeRules::fitsColumn(cardValue(card), target->type < 0 ? nullptr : &top, playMode == 3);
}

// ---- Scoring ----

bool Klondike::moveToAlignment(TCard* card, int foundationIndex, bool sound) {
  return scoredMoveToAlignment(card, foundationIndex, sound, 10);
}

void Klondike::preStockToShuffle(TCard*) {
  addScore(5);
}

void Klondike::preAlignmentToShuffle(TCard*) {
  addScore(-10);
}

void Klondike::openCard(TCard* card) {
  const bool scores = !card->isOpen() && card->getListType() == LISTTYPE_SHUFFLE;
  card->toOpen();
  if (scores) addScore(5);
}

// ---- End tests ----

bool Klondike::clearCheck() {
  // Finishing counts as the end of play here: the caller has nothing more to look for.
  return answerEnd(KlondikeRules::endState(snapshot()), true);
}

bool Klondike::isGameOver() {
  if (!isGameOverForKondike()) return false;
  if (!canTapLeftoverCard()) return true;
  // Only the redeal is left: the hint points at the stock.
  if (hintCards.empty() && !leftoverCards.empty()) registHint(leftoverCards.back(), nullptr);
  return false;
}
