// The stock and the waste: the stock tap (draw, or redeal the waste), cards back onto the stock, the
// automatic stock turn, the re-fanned top waste cards and the stock base card.
#include "CardGame.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/SolitaireOptions.h"

namespace {
// An empty list gives false, so a pile without cards does not count as moving.
bool anyMoving(const CardList& cards) {
  return std::any_of(cards.begin(), cards.end(),
                     [](const TCard* c) { return c->getNumberOfRunningActions() > 0; });
}
}  // namespace

// The bottom entry of leftoverCards is the base card, which is not drawn, so a size above 1 means
// a card can be drawn. With only the base left, a tap needs a remaining redeal (a negative
// restLeftover passes too) and a waste card: base 1 plus waste 1 gives 2, which passes.
bool CardGame::canTapLeftoverCard() const {
  if (leftoverCards.size() > 1) return true;
  return restLeftover != 0 && leftoverCards.size() + leftoverOpenCards.size() > 1;
}

// Autoplay reports false even while cards move, so running actions do not hold back onTapLeftover
// there.
bool CardGame::isAnimatingLeftover() const {
  return !autoPlayMode && anyMoving(leftoverCards);
}
bool CardGame::isAnimatingLeftoverOpen() const {
  return !autoPlayMode && anyMoving(leftoverOpenCards);
}
bool CardGame::isBelowLeftoverOpen() {
  return leftoverOpenCards.empty();
}

void CardGame::setEventLettoverOpen() {
  if (!leftoverOpenCards.empty()) leftoverOpenCards.back()->touchable = true;
}

void CardGame::afterLeftoverOpen() {
  updateStockInfo();
  afterMoveCard();
}

engine::Vec2 CardGame::stockBasePoint() const {
  if (leftoverCards.empty()) return {};
  return leftoverCards.front()->getPosition();
}

// Appends to both of the caller's lists in step, so cards[i] belongs to points[i]. Up to three
// waste cards are added from the top down; with the fan switched off or the waste empty both lists
// stay unchanged.
CardList CardGame::addLeftoverOpenMove(CardList& cards, PointList& points) {
  if (!showThreeLeftoverOpen || leftoverOpenCards.empty()) return cards;
  const engine::Vec2 base = stockBasePoint();
  const size_t count = std::min<size_t>(3, leftoverOpenCards.size());
  for (size_t i = 0; i < count; ++i) {
    TCard* card = leftoverOpenCards[leftoverOpenCards.size() - 1 - i];
    cards.push_back(card);
    points.push_back(base + getPointLeftoverOpen(card, getNumOpenLeftover(), 0));
  }
  return cards;
}

// A draw waits for the stock's cards only. A redeal also waits for the waste, because it moves
// every card there.
void CardGame::onTapLeftover() {
  if (isAnimatingLeftover()) return;
  if (leftoverCards.size() > 1) {
    drawLeftover(getNumOpenLeftover());
    return;
  }
  if (isAnimatingLeftoverOpen()) return;
  redealLeftover();
}

void CardGame::drawLeftover(int n) {
  CardList drawn;
  // Stopping at size 1 keeps the base card in the stock: with n = 3 and a stock of base plus two
  // cards, only two are drawn.
  for (int j = 0; j < n && leftoverCards.size() > 1; ++j) {
    TCard* card = leftoverCards.back();
    leftoverCards.pop_back();
    // The index is the waste size before the push, which is the slot the card takes on the next
    // line.
    card->setListTypeIndexRev(LISTTYPE_LEFTOVEROPEN, static_cast<int>(leftoverOpenCards.size()));
    leftoverOpenCards.push_back(card);
    setLeftoverOpenValue(card, j);
    card->noAutoMove = false;
    card->toOpen();
    card->touchable = true;
    drawn.push_back(card);
  }
  CardList movers = drawn;
  PointList targets;
  for (size_t d = 0; d < drawn.size(); ++d) {
    targets.push_back(drawn[d]->getPosition() + getPointLeftoverOpen(drawn[d], n, static_cast<int>(d)));
  }
  toTopList(drawn);
  const engine::Vec2 stock = getLeftoverPoint();
  if (drawn.size() <= 2 && showThreeLeftoverOpen) {
    const size_t below = leftoverOpenCards.size() - drawn.size();
    // The check for at most 2 drawn cards keeps this unsigned subtraction from wrapping. With 1
    // card drawn onto a waste of 4, below is 4 and extra is 2, so the cards at indices 3 and 2 are
    // fanned again.
    const size_t extra = std::min(3 - drawn.size(), below);
    for (size_t i = 0; i < extra; ++i) {
      TCard* card = leftoverOpenCards[below - 1 - i];
      movers.push_back(card);
      targets.push_back(stock + getPointLeftoverOpen(card, n, 0));
    }
  }
  playSE(Constant::SE::SE_STOCK_OPEN);
  // Both lists are captured by value because they are locals and the callback may outlive this
  // call. It stops leftover actions before setting the exact end positions.
  runMove(cl2nl(movers), targets, 0.1f, [this, movers, targets] {
    for (size_t i = 0; i < movers.size(); ++i) {
      movers[i]->stopAllActions();
      movers[i]->setPosition(targets[i]);
    }
    reorderZList(leftoverOpenCards);
    afterLeftoverOpen();
  });
  setEventLettoverOpen();
}

// A negative restLeftover means redeals without limit: nothing is recorded or spent.
void CardGame::redealLeftover() {
  if (restLeftover < 0) {
    moveToLeftover(leftoverOpenCards, true, 0);
    return;
  }
  if (restLeftover == 0) {
    clearCheck();
    return;
  }
  // The count must be recorded before spendRedeal lowers it, since undo puts back the recorded
  // value: with 2 left, 2 is recorded and 1 remains.
  addUndoItemCount(restLeftover, MOVE_TYPE_COUNT);
  spendRedeal();
  moveToLeftover(leftoverOpenCards, true, 0);
}

void CardGame::spendRedeal() {
  --restLeftover;
  // The stock's base card shows that no redeal is left.
  if (restLeftover == 0 && !leftoverCards.empty()) leftoverCards.front()->toNone();
}

void CardGame::moveToLeftover(CardList& cards, bool animate, float dx) {
  if (cards.empty()) return;
  engine::Vec2 at = getLeftoverPoint();
  at.x += dx;
  engine::Node* area = playArea();
  if (leftoverCards.empty()) {
    TCard* base = TCard::create(0, restLeftover != 0 ? -5 : -6);
    if (base != nullptr) {
      specialCards.push_back(base);
      leftoverCards.push_back(base);
      base->setPosition(at);
      base->setListType(LISTTYPE_LEFTOVER);
      base->touchable = true;
      if (area != nullptr) area->addChild(base, 0);
    }
  }
  CardList movers;
  // Walking from the top of the waste down restores the draw order: waste A, B, C becomes base, C,
  // B, A, and the next draw takes A first.
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    TCard* card = *it;
    leftoverCards.push_back(card);
    if (animate) {
      movers.push_back(card);
    } else {
      card->setPosition(at);
    }
    card->setListTypeRev(LISTTYPE_LEFTOVER);
    card->touchable = true;
    card->toClose();
    if (card->getParent() == nullptr && area != nullptr) area->addChild(card);
    card->setLocalZOrder(static_cast<int>(leftoverCards.size()) - 1);
  }
  // This empties the caller's own list, so it has to follow the loop that walks it.
  cards.clear();
  setupStockText();
  updateStockInfo();
  if (movers.empty()) return;
  playSE(Constant::SE::SE_STOCK_OPEN);
  runMove(cl2nl(movers), PointList(movers.size(), getLeftoverPoint()), 0.15f, [this] { afterMoveCard(); });
}

bool CardGame::autoOpenStockImpl() {
  const SolitaireOptions* options = SolitaireOptions::getInstance();
  if (!autoPlayMode && !(options->enableAutoOpenStock && autoOpenStock)) return false;
  // Requiring more than the base card means the tap below can only draw, not redeal.
  if (!firstMoved || !isBelowLeftoverOpen() || leftoverCards.size() <= 1) return false;
  playSE(Constant::SE::SE_STOCK_OPEN);
  onTapLeftover();
  nextUndoUnit();
  return true;
}
