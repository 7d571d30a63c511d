// TableauBase: moving a run onto a column and a card onto a foundation (piles, marks and undo
// records at once; drawing order, re-lay and the follow-up when the animation ends), and the
// default rule and scoring hooks the variants fill in.
#include "Classes/rules/TableauBase.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/TableauRules.h"

// ---- Default hooks ----

bool TableauBase::canDragAlignment() {
  // Dragging from a foundation is off unless a variant overrides this.
  return false;
}
bool TableauBase::canDragArrayTop(TCard*) {
  return true;
}
bool TableauBase::canDragArray() {
  return true;
}
// The run length is ignored here and the answer comes from canDragArray, so a variant that
// overrides canDragArray changes both.
bool TableauBase::canDragArrayShuffle(int) {
  return canDragArray();
}
bool TableauBase::canDropCard(TCard* card) {
  return card->isVisible() && card->touchable;
}
bool TableauBase::canDragShuffleCard(TCard* card) {
  return card->isOpen() && card->number > 0;
}
bool TableauBase::canMoveCardCount(int) {
  return true;
}
// moveToShuffle accepts a run when either this test or isMoveToShuffle agrees. A variant that
// overrides neither refuses every move onto a column.
bool TableauBase::isMoveToShuffleA(CardList&, TCard*) {
  return false;
}
bool TableauBase::isMoveToShuffleArray(TCard*, TCard*) {
  return false;
}
bool TableauBase::isMoveToShuffle(TCard*, TCard*) {
  return false;
}
// A veto on top of the order rules: true refuses a run of this many cards on that column even when
// the cards fit.
bool TableauBase::isOverToShuffle(int, int) {
  return false;
}
bool TableauBase::isSameSuitPriorityOnOneTap() {
  return false;
}
// An empty result tells takeForAlignment that nothing was removed, and it goes on to look for the
// card in a column. With any other result it treats the card as already taken out.
std::vector<int> TableauBase::checkRemoveOtherInMoveToAlignment(TCard*) {
  return {};
}
std::vector<int> TableauBase::checkRemoveOtherInMoveToShuffle(TCard*) {
  return {};
}
void TableauBase::preStockToShuffle(TCard*) {}
void TableauBase::toAlignmentSetting(TCard*) {}
void TableauBase::afterMoveToAlignment(int) {}
// False means "not handled": the callers then run the one-column version. A variant that returns
// true replaces that default step.
bool TableauBase::afterMoveFromShuffle(int, int, bool) {
  return false;
}
bool TableauBase::afterMoveFromShuffle0(int, int) {
  return false;
}
void TableauBase::afterMoveToShuffle() {
  CardGame::afterMoveCard();
}
// The result is the list that gets animated, and entry i of the points is the target of card i. An
// override that adds a card must add its point at the same place.
CardList TableauBase::moveToAlignmentAdd(CardList& cards, PointList&) {
  return cards;
}
CardList TableauBase::moveToShuffleAdd(CardList& cards, PointList&) {
  return cards;
}

// In mode 0 neither the score nor the undo history is touched. Otherwise the change is recorded
// for undo before it is applied.
void TableauBase::addScore(int points) {
  if (scoreDisplay.mode == 0) return;
  addUndoItemScoreAdd(points);
  scorePoint += points;
  scoreDisplay.setScorePoint(scorePoint);
}

// Called while the card still lies on its foundation. The cost goes through addScore, so it is
// recorded for undo as well.
void TableauBase::preAlignmentToShuffle(TCard*) {
  if (scoreDisplay.mode == 1) addScore(-10);
}

void TableauBase::openCard(TCard* card) {
  card->toOpen();
}

// Lifts the marks that moveToShuffle and undo put on cards taken down from a foundation. Each
// completed foundation move calls this, so a mark lasts until then at the latest.
void TableauBase::clearNoAutoMove() {
  for (CardList& pile : shuffleLists) {
    for (TCard* c : pile) c->noAutoMove = false;
  }
  for (TCard* c : leftoverOpenCards) c->noAutoMove = false;
}

// Runs as soon as the piles have changed, before the animation, and turns up the card that was
// uncovered. A column with nothing but its base entry is left alone.
void TableauBase::afterMoveFromShuffle0(int columnIndex) {
  const CardList* pile = column(columnIndex);
  if (pile == nullptr || int(pile->size()) <= firstRealIndex(*pile)) return;
  TCard* top = pile->back();
  if (!top->isOpen()) openCard(top);
}

// The counterpart for the end of the animation. Callers pass relay as false when they lay out the
// column themselves, as moveToShuffle does; automatic moves start only after the re-lay.
void TableauBase::afterMoveFromShuffle(int columnIndex, bool relay) {
  const CardList* pile = column(columnIndex);
  if (pile != nullptr && int(pile->size()) > firstRealIndex(*pile)) openCard(pile->back());
  if (relay) adjustRow(columnIndex, true);
  autoMoveCard();
}

// Returns -1 when no foundation takes the card, and also for null, for a joker and for a game
// without foundations. The piles are turned into plain values for the rule, so nothing in the game
// changes.
int TableauBase::findDropAlignmentIndex(TCard* card, int foundationIndex) {
  if (alignmentLists.empty() || card == nullptr || card->type == TCard::kJokerType) return -1;
  TableauTable t;
  t.foundations.reserve(alignmentLists.size());
  for (const CardList& f : alignmentLists) t.foundations.push_back(pileOf(f));
  return TableauRules::foundationFor(t, {card->number, card->type, card->open}, foundationIndex);
}

// ---- Onto a column ----

bool TableauBase::moveToShuffle(CardList& cards, TCard* target) {
  return moveToShuffle(cards, target, 0.15f);
}

// Works out where each card of the run will land. On a column with cards the first goes one open
// step below the top card (scene y grows upward, hence the minus); on an empty one it lies on the
// base entry.
CardGame::PointList TableauBase::shuffleTargets(const CardList& cards, TCard* target, int columnIndex) {
  const CardList& pile = shuffleLists[std::size_t(columnIndex)];
  engine::Vec2 first = target->getPosition();
  if (int(pile.size()) > firstRealIndex(pile)) first.y -= float(openFanStep);
  // A top card that is still moving has no settled position, so the point is computed from the
  // column instead.
  if (target->getNumberOfRunningActions() > 0) first = getShufflePoint(columnIndex, int(pile.size()) - 1);
  PointList points{first};
  // Each further card keeps its present offset from the card before it.
  for (std::size_t i = 1; i < cards.size(); ++i) {
    const engine::Vec2 before = cards[i - 1]->getPosition();
    const engine::Vec2 now = cards[i]->getPosition();
    engine::Vec2 next = points.back();
    // With cards at (100, 300) and (100, 270) and a first target of (200, 400), the second lands
    // at (200, 370). If the card before has a negative coordinate the offset is dropped and both
    // get the same point.
    if (before.x >= 0 && before.y >= 0) next = next + (now - before);
    points.push_back(next);
  }
  return points;
}

// All tests that can refuse the move come before the first change to a pile, so false means the
// cards stayed where they were.
bool TableauBase::moveToShuffle(CardList& cards, TCard* target, float duration) {
  if (cards.empty() || target == nullptr || target->getListType() != LISTTYPE_SHUFFLE) return false;
  const int to = target->getListIndex();
  CardList* dst = column(to);
  // The target must be the last entry of its column. In an empty column that is the base entry,
  // which is why even an empty column has something to drop on.
  if (dst == nullptr || dst->empty() || dst->back() != target) return false;
  if (!(isMoveToShuffleA(cards, target) || isMoveToShuffle(cards[0], target)) ||
      isOverToShuffle(int(cards.size()), to)) {
    return false;
  }
  TCard* first = cards[0];
  // Must be computed before the piles change: it depends on the target column's present size and
  // on where the cards are now.
  const PointList points = shuffleTargets(cards, target, to);
  int from = -1;
  bool refan = false;
  switch (first->getListType()) {
    case LISTTYPE_LEFTOVEROPEN:
      preStockToShuffle(first);
      std::erase(leftoverOpenCards, first);
      setEventLettoverOpen();
      // When three waste cards are shown, the remaining ones shift in the same animation as the
      // moved card.
      refan = showThreeLeftoverOpen;
      break;
    case LISTTYPE_ALIGNMENT:
      preAlignmentToShuffle(first);
      if (CardList* f = foundation(first->getListIndex())) std::erase(*f, first);
      // Keeps the automatic move from sending the card straight back up.
      first->noAutoMove = true;
      break;
    case LISTTYPE_SHUFFLE: {
      from = first->getListIndex();
      CardList& src = shuffleLists[std::size_t(from)];
      for (TCard* c : cards) std::erase(src, c);
      // The last entry left must accept touches again. This can be the base entry when the whole
      // column was moved.
      if (!src.empty()) src.back()->touchable = true;
      afterMoveFromShuffle0(from);
      break;
    }
    default:
      checkRemoveOtherInMoveToShuffle(first);
      break;
  }
  target->noAutoMove = false;
  for (TCard* c : cards) {
    c->setListTypeIndex(LISTTYPE_SHUFFLE, to);
    dst->push_back(c);
  }
  CardList moving = cards;
  toTopList(moving);
  PointList targets = points;
  CardList animated = moveToShuffleAdd(moving, targets);
  if (refan) addLeftoverOpenMove(animated, targets);
  // The lists are captured by value because the caller's run may be gone when the animation ends.
  // The piles already hold the final state at this point.
  runMove(cl2nl(animated), targets, duration, [this, animated, targets, from, to] {
    for (std::size_t i = 0; i < animated.size() && i < targets.size(); ++i) {
      animated[i]->stopAllActions();
      animated[i]->setPosition(targets[i]);
    }
    reorderZList(shuffleLists[std::size_t(to)]);
    // No re-lay here, since the next call handles both columns. For a card from the waste, a
    // foundation or another pile, from is still -1 and there is no column to uncover.
    if (from >= 0) afterMoveFromShuffle(from, false);
    adjustRow(from, to);
    afterMoveToShuffle();
  });
  return true;
}

// ---- Onto a foundation ----

int TableauBase::takeForAlignment(TCard* card, bool* refan) {
  // Returns the source column, or -1 when the card came from elsewhere and no column card has to
  // be uncovered.
  switch (card->getListType()) {
    case LISTTYPE_LEFTOVEROPEN:
      std::erase(leftoverOpenCards, card);
      setEventLettoverOpen();
      *refan = showThreeLeftoverOpen;
      return -1;
    case LISTTYPE_ALIGNMENT:
      if (CardList* f = foundation(card->getListIndex())) std::erase(*f, card);
      return -1;
    default:
      break;
  }
  if (!checkRemoveOtherInMoveToAlignment(card).empty()) return -1;
  const int from = card->getListIndex();
  CardList* src = column(from);
  if (src == nullptr) return -1;
  std::erase(*src, card);
  if (!src->empty()) src->back()->touchable = true;
  return from;
}

// Piles change at once and only the follow-up waits for the animation. A closed card or one
// without a fitting foundation returns false before anything is touched.
bool TableauBase::moveToAlignment(TCard* card, int foundationIndex, bool sound) {
  if (card == nullptr || !card->isOpen()) return false;
  const int n = findDropAlignmentIndex(card, foundationIndex);
  if (n < 0 || n >= alignmentCount) return false;
  // Whether this move is itself a step of the automatic finish (which then goes on from its end).
  const bool finishRunning = autoCompleting;
  bool refan = false;
  const int from = takeForAlignment(card, &refan);
  CardList& dst = alignmentLists[std::size_t(n)];
  card->setListTypeIndex(LISTTYPE_ALIGNMENT, n);
  dst.push_back(card);
  toTopCard(card);
  toAlignmentSetting(card);
  clearNoAutoMove();
  // The card is already in the pile, so its own index is the size minus one.
  const engine::Vec2 point = getAlignmentPoint(n, int(dst.size()) - 1);
  if (from >= 0 && !afterMoveFromShuffle0(from, n)) afterMoveFromShuffle0(from);
  if (sound) playSE(Constant::SE::SE_PUT_L);
  CardList moving{card};
  PointList points{point};
  CardList animated = moveToAlignmentAdd(moving, points);
  if (refan) addLeftoverOpenMove(animated, points);
  // The conditional covers both tests, as it binds more weakly than the "or": a finish or a longer
  // chain of automatic moves runs faster.
  const float seconds = autoCompleting || autoMoveCount > 2 ? 0.08f : 0.1f;
  runMove(cl2nl(animated), points, seconds, [this, card, from, n, point, finishRunning] {
    afterAlignmentAnimation(card, from, n, point, finishRunning);
  });
  CardGame::afterMoveCard();
  return true;
}

// The destination is tested first so that a refused move earns nothing, and a move between
// foundations earns nothing either. Points are added before the move because it changes the list
// type tested here. The qualified call keeps an override that uses this helper from calling
// itself.
bool TableauBase::scoredMoveToAlignment(TCard* card, int foundationIndex, bool sound, int points) {
  const int n = card != nullptr && card->isOpen() ? findDropAlignmentIndex(card, foundationIndex) : -1;
  if (n < 0 || n >= alignmentCount) return false;
  if (card->getListType() != LISTTYPE_ALIGNMENT) addScore(points);
  return TableauBase::moveToAlignment(card, foundationIndex, sound);
}

void TableauBase::afterAlignmentAnimation(TCard* card, int from, int n, engine::Vec2 point,
                                          bool finishRunning) {
  // NOTE: the end-of-move test already ran when the move was made; a move from the waste or a
  // free cell does not run it again here, or the no-move toast and the finish would come twice.
  if (from >= 0 && !afterMoveFromShuffle(from, n, true)) afterMoveFromShuffle(from, true);
  afterMoveToAlignment(n);
  // The card may have left the foundation while it was still moving; then there is nothing to
  // celebrate. Its present index is used, not n.
  if (card->getListType() == LISTTYPE_ALIGNMENT) {
    const CardList& pile = alignmentLists[std::size_t(card->getListIndex())];
    const auto at = std::find(pile.begin(), pile.end(), card);
    const int index = int(at - pile.begin());
    card->setLocalZOrder(int(pile.size()) - 1);
    if (SolitaireOptions::getInstance()->alignmentCompleteAnime) {
      // With a base entry at place 0, the thirteenth card stands at index 13 and the twenty-sixth
      // at 26, so the flag is true when a full suit has just been completed.
      afterMoveToAlignmentAnime(card, point, index == 13 || index == 26);
    }
  }
  // Both are needed: a finish that began during this animation is not driven from here, and one
  // that was stopped meanwhile does not go on.
  if (finishRunning && autoCompleting) autoOpenAll();
}
