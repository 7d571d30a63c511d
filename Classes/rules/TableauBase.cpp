// TableauBase: construction, the column and foundation geometry, the fan of a column and its
// squeeze, and the plain table copy the rule questions read.
#include "Classes/rules/TableauBase.h"

#include <algorithm>

#include "Classes/rules/TableauGeometry.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/Node.h"

// Gives the games with columns and foundations their shared layout and the bridge to the plain
// rules. Places are worked out in coordinates that grow downwards from the top and are converted
// to scene points at the end. getShufflePoint gives the even fan, and adjustRow then squeezes a
// column through TableauGeometry. Entry 0 of a column is its base card, so fans start at entry 1.
// snapshot leaves base cards out, and cardOf adds the offset back when a rule answer has to become
// a live card.
TableauBase::TableauBase(int kind) : CardGame(kind) {}

TableauBase::~TableauBase() = default;

void TableauBase::startGame() {
  CardGame::startGame();
}

CardList* TableauBase::column(int index) {
  // An index outside the columns gives null, which addShuffle and adjustRowImpl test instead of
  // checking the range themselves.
  return index >= 0 && index < int(shuffleLists.size()) ? &shuffleLists[std::size_t(index)] : nullptr;
}

CardList* TableauBase::foundation(int index) {
  return index >= 0 && index < int(alignmentLists.size()) ? &alignmentLists[std::size_t(index)] : nullptr;
}

// ---- Geometry ----

void TableauBase::calcRowLocate(int width) {
  const TableauColumnRow row =
      TableauGeometry::rowLocate(width, TCard::mStandardWidth, shuffleCount, twoRowShuffle);
  // getShufflePoint and getShuffleBottom read the stored gap, so this has to run before columns
  // are placed, and again when the card width changes.
  columnGap = row.gap;
  shuffleLeft = row.left;
}

engine::Vec2 TableauBase::getShufflePoint(int columnIndex, int row) {
  const int cw = TCard::mStandardWidth;
  // With two rows the first half of the columns lies above: of 8 columns, 0 to 3 are on top and
  // column 5 is the second one below. An odd count gives the lower row the extra column, 3 above
  // and 4 below for 7.
  const int half = shuffleCount / 2;
  if (!twoRowShuffle || columnIndex < half) {
    return androidP2sceneP(float(shuffleLeft + columnIndex * (columnGap + cw)),
                           float(shuffleTop + row * openFanStep));
  }
  const int x = shuffleLeft + (columnIndex - half) * (columnGap + cw);
  // The lower row starts halfway down. With the top at 100 and the bottom at 900 it begins at 500,
  // while the upper row must end at 500 less the column gap.
  const int y = shuffleTop + (getShuffleBottom(columnIndex) - shuffleTop) / 2 + row * openFanStep;
  return androidP2sceneP(float(x), float(y));
}

int TableauBase::getShuffleBottom(int columnIndex) {
  const engine::Node* area = playArea();
  // Without a play area the height counts as 0, and the bottom comes out as minus the two margins.
  const float height = area != nullptr ? area->getContentSize().height : 0;
  const int bottom = int(height - float(bottomSpaceHeight) - float(bottomMargin));
  if (twoRowShuffle && columnIndex < shuffleCount / 2)
    return shuffleTop + (bottom - shuffleTop) / 2 - columnGap;
  return bottom;
}

engine::Vec2 TableauBase::getAlignmentPoint(int) {
  return {0, 0};
}

engine::Vec2 TableauBase::getAlignmentPoint(int foundationIndex, int) {
  // The position in the pile is ignored, so the cards of one foundation share a point.
  return getAlignmentPoint(foundationIndex);
}

engine::Vec2 TableauBase::getShufflePointAdjust(int columnIndex, int row) {
  engine::Vec2 p = getShufflePoint(columnIndex, row);
  const CardList* cards = column(columnIndex);
  if (row > 1 && cards != nullptr && row - 1 < int(cards->size())) {
    // Scene y grows upwards, so one step down the fan is a subtraction. Starting from where the
    // earlier card really stands follows a squeezed column, which the even fan would miss.
    p.y = (*cards)[std::size_t(row - 1)]->getPositionY() - float(openFanStep);
  }
  return p;
}

void TableauBase::adjustAlignmentStockLeftRight(int, int) {}

int TableauBase::adjustCardSizeAspect(int width, int screenWidth, int screenHeight, float factor) {
  const int w = CardGame::adjustCardSizeAspect(width, screenWidth, screenHeight, factor);
  // The side layout also limits the card by screen height, so the smaller width wins.
  return sideLayout ? std::min(w, TableauGeometry::sideLayoutCardWidth(screenHeight)) : w;
}

engine::Vec2 TableauBase::getPointLeftoverOpen(TCard* card, int n, int j) {
  int count = n;
  // May change count through the pointer, so it has to come before the uses of count below.
  const int slot = adjustLeftoverOpenIndex(card, &count, j);
  if (!sideLayout) return CardGame::getPointLeftoverOpen(card, count, slot);
  // The side layout fans the waste vertically beside the stock.
  const int ch = TableauGeometry::cardHeight(TCard::mStandardWidth);
  // For a card height of 100 the drop is 270, or 340 when several waste cards are shown.
  int d = int(float(ch) * 2.7f);
  if (getNumOpenLeftover() > 1 || showThreeLeftoverOpen) d = int(float(ch) * 0.7f + float(d));
  // With the stock on the right the slots count from the other end: of 3, slot 0 takes the
  // distance of slot 2.
  if (isRightStock()) return {0, -1.5f * getLeftoverOpenDx(count, count - slot - 1) - float(d)};
  return {0, 1.5f * getLeftoverOpenDx(count, slot) - float(d)};
}

void TableauBase::addShuffle(TCard* card, int columnIndex, int row, float dx) {
  CardList* cards = column(columnIndex);
  if (card == nullptr || cards == nullptr) return;
  cards->push_back(card);
  card->setListTypeIndex(LISTTYPE_SHUFFLE, columnIndex);
  engine::Vec2 at = getShufflePoint(columnIndex, row);
  at.x += dx;
  card->setPosition(at);
  engine::Node* area = playArea();
  if (area != nullptr && card->getParent() == nullptr) area->addChild(card);
  // The card is already in the list, so size less one is its own index, the same order
  // placeColumnsAndFoundations gives.
  card->setLocalZOrder(int(cards->size()) - 1);
}

// pileOf and firstRealIndex know a base card by a type below 0, so the type passed must be
// negative for the rules to leave it out. firstRealIndex looks only at the front, so the card has
// to stand first in its pile.
TCard* TableauBase::addBaseCard(int type, int listType, int index, engine::Vec2 at) {
  TCard* base = TCard::create(0, type);
  if (base == nullptr) return nullptr;
  specialCards.push_back(base);
  base->touchable = true;
  base->setListTypeIndex(listType, index);
  base->setPosition(at);
  if (engine::Node* area = playArea()) area->addChild(base, 0);
  putIntoPile(base, listType, index);
  return base;
}

void TableauBase::placeColumnsAndFoundations() {
  for (int c = 0; c < int(shuffleLists.size()); ++c) {
    const CardList& pile = shuffleLists[std::size_t(c)];
    for (int i = 0; i < int(pile.size()); ++i) {
      // The base card and the first real card share row 0; entry 3 lies at row 2.
      pile[std::size_t(i)]->setPosition(getShufflePoint(c, std::max(i - 1, 0)));
      pile[std::size_t(i)]->setLocalZOrder(i);
    }
  }
  for (int f = 0; f < int(alignmentLists.size()); ++f) {
    const CardList& pile = alignmentLists[std::size_t(f)];
    for (int i = 0; i < int(pile.size()); ++i) {
      pile[std::size_t(i)]->setPosition(getAlignmentPoint(f, i));
      pile[std::size_t(i)]->setLocalZOrder(i);
    }
  }
}

// ---- The fan of a column ----

void TableauBase::adjustRowImpl(int columnIndex, CardList* cards, PointList* points) {
  CardList* pile = column(columnIndex);
  // Two entries are a base card and one real card, which leaves nothing to squeeze.
  if (pile == nullptr || autoCompleting || pile->size() <= 2) return;
  TableauFan fan;
  for (std::size_t i = 1; i < pile->size(); ++i) {
    // Starting at entry 1 shifts the lists by one: pile entry i is fan entry i - 1, and the result
    // is read back with the same shift.
    fan.y.push_back(sceneP2androidP((*pile)[i]->getPosition()).y);
    fan.open.push_back((*pile)[i]->isOpen());
  }
  fan.bottom = getShuffleBottom(columnIndex);
  fan.cardHeight = TCard::height;
  fan.cardWidth = TCard::mStandardWidth;
  fan.openStep = openFanStep;
  fan.closedStep = closedFanStep;
  fan.compact = compactCardGap;
  const std::optional<std::vector<float>> laid = TableauGeometry::relay(fan);
  if (!laid) return;
  for (std::size_t i = 1; i < pile->size(); ++i) {
    TCard* card = (*pile)[i];
    const engine::Vec2 to(card->getPositionX(), androidP2sceneP(0, (*laid)[i - 1]).y);
    // Cards already in place are left out, so an unchanged column starts no move.
    if (to == card->getPosition()) continue;
    // Without a list to fill, the cards are set at once. A caller that passes cards must pass
    // points too, as points is not tested.
    if (cards == nullptr) {
      card->setPosition(to);
      continue;
    }
    cards->push_back(card);
    points->push_back(to);
  }
}

void TableauBase::adjustRowAnime(CardList& cards, const PointList& points) {
  CardList moving = cards;
  PointList targets = points;
  // A card still flying to its place finishes that flight first.
  if (moving.size() >= 2 && moving.back()->getNumberOfRunningActions() > 0) {
    // Card and target are dropped together, so the two lists stay in step.
    moving.pop_back();
    targets.pop_back();
  }
  if (moving.empty()) return;
  for (TCard* card : moving) card->adjusting = true;
  // The callback holds its own copy of the list, because the local one may be gone when the move
  // ends; the flag is cleared on exactly the cards that got it.
  runMove(cl2nl(moving), targets, 0.08f, [moving] {
    for (TCard* card : moving) card->adjusting = false;
  });
}

// The type of the second argument picks the overload: false lays out one column at once, while the
// int 0 would mean column 0.
void TableauBase::adjustRow(int columnIndex, bool animate) {
  if (!animate) {
    adjustRowImpl(columnIndex, nullptr, nullptr);
    return;
  }
  CardList cards;
  PointList points;
  adjustRowImpl(columnIndex, &cards, &points);
  if (!cards.empty()) adjustRowAnime(cards, points);
}

void TableauBase::adjustRow(int column1, int column2) {
  if (autoCompleting) return;
  CardList cards;
  PointList points;
  adjustRowImpl(column1, &cards, &points);
  // Naming the same column twice must not gather its cards twice for one move.
  if (column2 != column1) adjustRowImpl(column2, &cards, &points);
  if (!cards.empty()) adjustRowAnime(cards, points);
}

void TableauBase::adjustRowAll() {
  for (int c = 0; c < shuffleCount; ++c) adjustRow(c, false);
}

// ---- The plain table copy ----

int TableauBase::firstRealIndex(const CardList& cards) {
  return !cards.empty() && cards.front()->type < 0 ? 1 : 0;
}

TableauPile TableauBase::pileOf(const CardList& cards) {
  TableauPile out;
  out.reserve(cards.size());
  for (const TCard* c : cards) {
    // Drops negative types anywhere in the pile, while entryOf allows only for one at the front.
    // Rule positions therefore match live cards only while the base card is the first entry and
    // the only one of its kind.
    if (c->type >= 0) out.push_back({c->number, c->type, c->open});
  }
  return out;
}

TableauTable TableauBase::snapshot() const {
  TableauTable t;
  t.columns.reserve(shuffleLists.size());
  for (const CardList& c : shuffleLists) t.columns.push_back(pileOf(c));
  t.foundations.reserve(alignmentLists.size());
  for (const CardList& f : alignmentLists) t.foundations.push_back(pileOf(f));
  t.stock = pileOf(leftoverCards);
  t.waste = pileOf(leftoverOpenCards);
  t.restLeftover = restLeftover;
  t.freePlay = playMode == 3;
  return t;
}

TCard* TableauBase::cardOf(const TableauRef& ref) const {
  const CardList* pile = nullptr;
  switch (ref.kind) {
    case TableauPileKind::Column:
      if (ref.pile >= 0 && ref.pile < int(shuffleLists.size())) pile = &shuffleLists[std::size_t(ref.pile)];
      break;
    case TableauPileKind::Foundation:
      if (ref.pile >= 0 && ref.pile < int(alignmentLists.size()))
        pile = &alignmentLists[std::size_t(ref.pile)];
      break;
    case TableauPileKind::Stock:
      pile = &leftoverCards;
      break;
    case TableauPileKind::Waste:
      pile = &leftoverOpenCards;
      break;
    case TableauPileKind::FreeCell:
      // The variant with free cells answers these.
      break;
  }
  return pile != nullptr ? entryOf(*pile, ref.position) : nullptr;
}

TCard* TableauBase::entryOf(const CardList& cards, int position) {
  // With a base card, position 0 is entry 1 and position 4 is entry 5; without one, the numbers
  // are equal. A position past the end gives null.
  const int at = firstRealIndex(cards) + position;
  return at >= 0 && at < int(cards.size()) ? cards[std::size_t(at)] : nullptr;
}
