// Pyramid: construction, the deal, hit tests, taps and drops.
#include "Classes/rules/Pyramid.h"

#include <algorithm>

#include "Classes/controller/GameKinds.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/PyramidRules.h"

namespace {
// The rules of the kind from the kind table; another kind plays as the plain Pyramid.
PyramidRules::Kind rulesOf(int kindNumber) {
  const Solitaire::GameKind* row = Solitaire::GameKinds::find(kindNumber);
  return row != nullptr && row->pyramid != nullptr ? *row->pyramid : PyramidRules::kThirteen;
}
}  // namespace

Pyramid::Pyramid(int kindNumber) : CardGame(kindNumber), mRules(rulesOf(kindNumber)) {
  rowCount = PyramidRules::kRows;
  cardGap = 5;
  // The game may draw from the stock by itself once the waste runs low.
  autoOpenStock = true;
  if (!isTwoSlotKind()) showThreeLeftoverOpen = SolitaireOptions::getInstance()->showThreeLeftoverOpen;
  allOpen = mRules.allOpen;
  targetSum = mRules.targetSum;
}

Pyramid::~Pyramid() = default;

bool Pyramid::isTwoSlotKind() const {
  return mRules.wasteMode == PyramidWasteMode::TwoSlots;
}

PyramidWasteMode Pyramid::wasteMode() const {
  return mRules.wasteMode;
}

void Pyramid::startGame() {
  CardGame::startGame();
  restLeftover = PyramidRules::kRedeals;
  scoreDisplay.updateRedealCount(restLeftover);
  scoreDisplay.drawScore();
  if (scoreDisplay.redealParent != nullptr) scoreDisplay.redealParent->setVisible(true);
  scoreDisplay.mode = 1;
  addScore(0);
}

void Pyramid::applyOptions() {
  showThreeLeftoverOpen = SolitaireOptions::getInstance()->showThreeLeftoverOpen;
  CardGame::applyOptions();
}

void Pyramid::dealCard() {
  if (allCards.empty()) return;
  const CardList cards = allCards;
  std::size_t next = 0;
  for (int r = 0; r < rowCount && next < cards.size(); ++r) {
    for (int c = 0; c <= r && next < cards.size(); ++c) {
      TCard* card = cards[next++];
      if (allOpen) card->toOpen();
      addShuffle(card, c, r, 0);
    }
  }
  for (TCard* card : pyramidCards) {
    if (card->getValue1() != rowCount - 1) continue;
    card->touchable = true;
    card->toOpen();
  }
  CardList rest(cards.begin() + long(next), cards.end());
  moveToLeftover(rest, false, 0);
  startAnime();
}

void Pyramid::addShuffle(TCard* card, int column, int row, float dx) {
  pyramidCards.push_back(card);
  card->setListTypeIndex(LISTTYPE_SHUFFLE, column);
  card->setValue1(row);
  engine::Vec2 at = getShufflePoint(column, row);
  at.x += dx;
  card->setPosition(at);
  engine::Node* area = playArea();
  if (area != nullptr && card->getParent() == nullptr) area->addChild(card);
  card->setLocalZOrder(int(pyramidCards.size()) - 1);
}

// ---- Hit tests ----

bool Pyramid::isPlayableWasteCard(TCard* card) const {
  const std::optional<PyramidCardRef> ref = refOf(card);
  return ref && ref->pile == PyramidPile::Waste && PyramidRules::isPlayableWaste(snapshot(), ref->index);
}

TCard* Pyramid::firstPyramidCardAt(float x, float y, TCard* except) const {
  for (TCard* card : pyramidCards) {
    if (card == except || !card->touchable || !card->isVisible() || !card->isOpen()) continue;
    // NOTE: a covered card may still carry a stale touchable flag; it never plays.
    if (card->contains(x, y) && !hasChildren(card)) return card;
  }
  return nullptr;
}

TCard* Pyramid::firstWasteCardAt(float x, float y, TCard* except, bool needOpen) const {
  const int n = countTouchableLeftoverOpen();
  const int size = int(leftoverOpenCards.size());
  for (int k = 0; k < n; ++k) {
    TCard* card = leftoverOpenCards[size - 1 - k];
    if (card == except || !card->touchable || (needOpen && (!card->isVisible() || !card->isOpen()))) continue;
    if (card->contains(x, y)) return card;
  }
  return nullptr;
}

TCard* Pyramid::findTapCard(float x, float y) {
  if (TCard* card = firstPyramidCardAt(x, y, nullptr)) return card;
  if (!leftoverCards.empty()) {
    TCard* top = leftoverCards.back();
    if (top->touchable && top->isVisible() && top->contains(x, y)) return top;
  }
  return firstWasteCardAt(x, y, nullptr, true);
}

CardList Pyramid::findDragCardArray(float x, float y) {
  if (TCard* card = firstPyramidCardAt(x, y, nullptr)) return {card};
  if (TCard* card = firstWasteCardAt(x, y, nullptr, true)) return {card};
  return {};
}

bool Pyramid::onDragStart(TCard*) {
  return true;
}

TCard* Pyramid::findDropCard(TCard* card, float x, float y) {
  if (TCard* target = firstPyramidCardAt(x, y, card)) return target;
  return firstWasteCardAt(x, y, card, false);
}

// ---- Taps and drops ----

bool Pyramid::onSingleTap(TCard* card) {
  if (!inPlay() || card == nullptr) return true;
  switch (card->getListType()) {
    case LISTTYPE_LEFTOVER:
      onTapLeftover();
      break;
    case LISTTYPE_LEFTOVEROPEN:
      if (!isPlayableWasteCard(card)) break;
      // A card that makes the target alone goes alone; otherwise the tap looks for a partner.
      if (!moveToShuffle(card, nullptr)) moveToNext(card);
      break;
    case LISTTYPE_SHUFFLE:
      if (hasChildren(card)) break;
      if (!moveToShuffle(card, nullptr)) moveToNext(card);
      break;
    default:
      // The discard pile and the other list types take no tap. (An int, not our enum.)
      break;
  }
  return true;
}

bool Pyramid::onDrop(CardList& cards, TCard* target) {
  if (!inPlay()) return false;
  toTopList(cards);
  if (cards.empty() || target == nullptr) return false;
  // The removal rule refuses a covered or buried card, the stock, the discard pile and a card
  // dropped on itself.
  return moveToShuffle(cards[0], target);
}
