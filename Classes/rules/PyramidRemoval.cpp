// Pyramid: pairing a tapped card, removals to the discard pile, covering and uncovering.
#include "Classes/rules/Pyramid.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/PyramidRules.h"
#include "Classes/screens/PlayScene.h"

// Looks at the numbers only, not at whether the cards are in play. A missing partner counts as 0,
// so with target 13 a 13 goes alone, while an 8 needs a 5.
bool Pyramid::isMovable(TCard* card, TCard* partner) const {
  return PyramidRules::makesTarget(targetSum, card->number, partner != nullptr ? partner->number : 0);
}

bool Pyramid::isRemovable(TCard* card, TCard* partner) const {
  const std::optional<PyramidCardRef> ref = refOf(card);
  if (!ref) return false;
  std::optional<PyramidCardRef> partnerRef;
  if (partner != nullptr) {
    partnerRef = refOf(partner);
    // Must refuse here: an empty partnerRef passed on would mean "no partner", and the first card
    // would then be judged as a single card.
    if (!partnerRef) return false;
  }
  return PyramidRules::isRemovable(snapshot(), *ref, partnerRef);
}

bool Pyramid::moveToShuffle(TCard* card, TCard* partner) {
  if (!isRemovable(card, partner)) return false;
  moveToAlignment(card, partner);
  return true;
}

// Partner search runs only in tap mode 2 with automatic taps enabled; otherwise the tap just gives
// the cancel sound.
bool Pyramid::moveToNext(TCard* card) {
  if (SolitaireOptions::getInstance()->tapMode != 2 || !isEnableTapAuto()) {
    playSE(Constant::SE::SE_CANCEL);
    return false;
  }
  if (card->getListType() == LISTTYPE_SHUFFLE && hasChildren(card)) return false;
  const std::optional<PyramidCardRef> tapped = refOf(card);
  std::optional<PyramidCardRef> partner;
  if (tapped) partner = PyramidRules::findPartner(snapshot(), *tapped);
  // Goes through moveToShuffle, so the pair found is still checked by the full removal rule,
  // including that both cards are face up.
  if (partner) return moveToShuffle(card, cardOf(*partner));
  playSE(Constant::SE::SE_CANCEL);
  card->dontMoveAnime();
  return false;
}

// Erasing from both lists saves asking where the card came from, as the list without it stays
// unchanged. The list type changes here, so anything that depends on the old pile must be read
// earlier.
void Pyramid::takeToDiscard(TCard* card) {
  std::erase(pyramidCards, card);
  std::erase(leftoverOpenCards, card);
  card->setListType(LISTTYPE_ALIGNMENT);
  alignmentCards.push_back(card);
}

void Pyramid::moveToAlignment(TCard* card, TCard* partner) {
  CardList moving{card};
  if (partner != nullptr) moving.push_back(partner);
  for (TCard* c : moving) {
    // Scored before takeToDiscard changes the list type. A pair from the pyramid gives 20, a
    // pyramid card with a waste card 10, and waste cards alone nothing.
    if (c->getListType() == LISTTYPE_SHUFFLE) addScore(10);
  }
  bool fromWaste = false;
  for (TCard* c : moving) {
    // Also has to read the list type before the next line replaces it.
    fromWaste = fromWaste || c->getListType() == LISTTYPE_LEFTOVEROPEN;
    takeToDiscard(c);
  }
  setEventLettoverOpen();
  const engine::Vec2 discard = getAlignmentPoint();
  PointList points(moving.size(), discard);
  toTopList(moving);
  if (fromWaste) addLeftoverOpenMove(moving, points);
  // The removed cards have already left pyramidCards, so the cards they covered now count as
  // uncovered and open before the animation starts.
  autoOpenInner();
  playSE(Constant::SE::SE_PUT_L);
  // The piles are already final at this point; the callback only settles the drawing order and
  // starts the follow-up steps once the move is done.
  runMove(cl2nl(moving), points, 0.1f, [this, card, fromWaste, discard] {
    reorderZList(alignmentCards);
    if (fromWaste) reorderZList(leftoverOpenCards);
    if (SolitaireOptions::getInstance()->alignmentCompleteAnime)
      afterMoveToAlignmentAnime(card, discard, false);
    autoOpen();
    afterMoveCard();
  });
}

bool Pyramid::hasChildren(TCard* card) const {
  // Value1 is a row only for pyramid cards; for a waste card it is the slot and would give a false
  // answer.
  if (card->getListType() != LISTTYPE_SHUFFLE) return false;
  return PyramidRules::isCovered(pyramidTable(), card->getValue1(), card->getListIndex());
}

int Pyramid::leftRightCount(TCard* card) const {
  const auto at = std::find(pyramidCards.begin(), pyramidCards.end(), card);
  if (at == pyramidCards.end()) return 0;
  // The position found in pyramidCards also fits the copy, because pyramidTable keeps the list
  // order.
  return PyramidRules::leftRightCount(pyramidTable(), int(at - pyramidCards.begin()));
}

// Only opens cards and sets flags; it does not clear the flag of a card that is covered.
// refreshTouchable writes the flag both ways.
void Pyramid::autoOpenInner() {
  const std::vector<bool> uncovered = PyramidRules::uncoveredFlags(pyramidTable());
  for (std::size_t i = 0; i < pyramidCards.size(); ++i) {
    if (!uncovered[i]) continue;
    TCard* card = pyramidCards[i];
    if (!card->isOpen()) card->toOpen();
    card->touchable = true;
  }
}

void Pyramid::refreshTouchable() {
  // Undo brings covering cards back without recording the touchable flags that the removal set,
  // so the flag is derived again from the piles: exactly the uncovered cards play.
  const std::vector<bool> uncovered = PyramidRules::uncoveredFlags(pyramidTable());
  for (std::size_t i = 0; i < pyramidCards.size(); ++i) pyramidCards[i]->touchable = uncovered[i];
}

// ---- The plain table copy ----

std::vector<PyramidCard> Pyramid::pyramidTable() const {
  // One entry per card in the same order, so index i names the same card in the copy and in
  // pyramidCards. refOf, cardOf and the uncovered flags rely on this.
  std::vector<PyramidCard> out;
  out.reserve(pyramidCards.size());
  for (TCard* c : pyramidCards)
    out.push_back({c->number, c->getValue1(), c->getListIndex(), c->isOpen(), c->touchable, 0});
  return out;
}

PyramidTable Pyramid::snapshot() const {
  PyramidTable t;
  t.targetSum = targetSum;
  t.wasteMode = wasteMode();
  t.restLeftover = restLeftover;
  t.pyramid = pyramidTable();
  t.waste.reserve(leftoverOpenCards.size());
  // Here value1 goes into the last field, the slot, while row and column stay 0.
  for (TCard* c : leftoverOpenCards)
    t.waste.push_back({c->number, 0, 0, c->isOpen(), c->touchable, c->getValue1()});
  for (TCard* c : leftoverCards) {
    // The special cards are left out, so an empty stock in the copy means that no real card is
    // left to draw.
    if (std::find(specialCards.begin(), specialCards.end(), c) != specialCards.end()) continue;
    t.stock.push_back({c->number, 0, 0, c->isOpen(), c->touchable, 0});
  }
  return t;
}

// The reference is a list position, so it holds only until the piles change. For the stock the
// index is ignored and the top entry is returned.
TCard* Pyramid::cardOf(const PyramidCardRef& ref) const {
  switch (ref.pile) {
    case PyramidPile::Pyramid:
      return pyramidCards.at(std::size_t(ref.index));
    case PyramidPile::Waste:
      return leftoverOpenCards.at(std::size_t(ref.index));
    case PyramidPile::Stock:
      return leftoverCards.empty() ? nullptr : leftoverCards.back();
  }
  return nullptr;
}

// Only pyramid and waste cards get a reference; a stock or discard card gives nullopt, which
// isRemovable takes as a refusal.
std::optional<PyramidCardRef> Pyramid::refOf(TCard* card) const {
  auto p = std::find(pyramidCards.begin(), pyramidCards.end(), card);
  if (p != pyramidCards.end()) return PyramidCardRef{PyramidPile::Pyramid, int(p - pyramidCards.begin())};
  auto w = std::find(leftoverOpenCards.begin(), leftoverOpenCards.end(), card);
  if (w != leftoverOpenCards.end())
    return PyramidCardRef{PyramidPile::Waste, int(w - leftoverOpenCards.begin())};
  return std::nullopt;
}
