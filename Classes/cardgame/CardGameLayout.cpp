// Table geometry: the two coordinate systems, card width and pile gaps, stock and waste positions with
// the fanned waste, z-order of cards, the stock counter and the closing of the zoom view.
#include "CardGame.h"

#include <algorithm>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {
int cardHeight() {
  // The fraction is cut off: a width of 75 gives a height of 112.
  return static_cast<int>(TCard::mStandardWidth * 1.5);
}
}  // namespace

// ---- Coordinates and sizes ----

engine::Vec2 CardGame::androidP2sceneP(float x, float y) const {
  // Layout points give a card's top left corner with y growing downwards; scene points give its
  // centre with y growing upwards. With area height 800 and card width 100 (height 150), (20, 30)
  // becomes (70, 695).
  const engine::Node* area = playArea();
  const float areaHeight = area != nullptr ? area->getContentSize().height : 0;
  const int w = TCard::mStandardWidth;
  return {x + w / 2, areaHeight - y - cardHeight() / 2};
}

engine::Vec2 CardGame::androidP2sceneP(const engine::Vec2& p) const {
  return androidP2sceneP(p.x, p.y);
}

engine::Vec2 CardGame::sceneP2androidP(float x, float y) const {
  const engine::Node* area = playArea();
  const float areaHeight = area != nullptr ? area->getContentSize().height : 0;
  const int w = TCard::mStandardWidth;
  // Uses the same whole-number halves as androidP2sceneP, so converting there and back returns the
  // same point for odd card sizes too.
  return {x - w / 2, areaHeight - y - cardHeight() / 2};
}

engine::Vec2 CardGame::sceneP2androidP(const engine::Vec2& p) const {
  return sceneP2androidP(p.x, p.y);
}

engine::Vec2 CardGame::getLeftoverPoint() {
  return androidP2sceneP(static_cast<float>(stockX), static_cast<float>(stockY));
}

// Adds to the stored values, so a second call in the same layout pass would shift the stock twice.
void CardGame::addMargin() {
  stockX += leftMargin;
  stockY += topMargin;
}

void CardGame::updateCardWidth(int newWidth) {
  TCard::setStandardWidth(std::min(maxCardWidth, newWidth));
}

void CardGame::calcCardZoomSize(int minSide) {
  TCard::zoomWidth = static_cast<int>(minSide * 0.18 * 0.9);
}

int CardGame::adjustCardSizeAspect(int cardWidth, int screenWidth, int screenHeight, float factor) {
  // A square screen counts as landscape. The limits differ: portrait must stay below 1.15, while
  // landscape includes 1.5 itself. At 1000 x 1100 a width of 100 with factor 1 becomes 85; on
  // longer screens the factor is ignored.
  const bool portrait = screenHeight > screenWidth;
  const bool nearlySquare = portrait ? static_cast<double>(screenHeight) / screenWidth < 1.15
                                     : static_cast<double>(screenWidth) / screenHeight <= 1.5;
  if (nearlySquare) return static_cast<int>(cardWidth * 0.85 * factor);
  return cardWidth;
}

void CardGame::applyCardGap() {
  // The closed step is taken from the open step before that is reduced. In compact mode an open
  // step of 30 gives 10 for closed and 24 for open cards; otherwise both are 30.
  closedFanStep = openFanStep;
  if (compactCardGap) {
    closedFanStep = openFanStep / 3;
    openFanStep = static_cast<int>(openFanStep * 0.8);
  }
  TCard::STANDARD_GAP = columnGap;
}

int CardGame::topSpace(int areaWidth, int areaHeight) const {
  if (areaHeight < areaWidth && SolitaireOptions::getInstance()->topSpaceMode == 1) {
    return static_cast<int>(MyHelpers::getScaledDensity() * 50);
  }
  return 0;
}

int CardGame::getLargeStockSpace() const {
  return static_cast<int>(MyHelpers::getScaledDensity() * 13);
}

// ---- Stock and waste geometry ----

bool CardGame::isRightStock() {
  // Any value other than 1 or 3 counts as a left stock.
  return stockLocate == 1 || stockLocate == 3;
}
bool CardGame::isLeftStock() {
  return !isRightStock();
}
bool CardGame::isBottomStockLocate() {
  return bottomStockLocate;
}

int CardGame::getNumLeftoverOpenDisplay() {
  const int shown = getNumOpenLeftover();
  return showThreeLeftoverOpen ? std::max(shown, 3) : shown;
}

float CardGame::getLeftoverOpenDx(int n, int j) {
  const float w = static_cast<float>(TCard::mStandardWidth);
  const float first = w + 0.15f * w + 0.3f * w;
  if (isLeftStock()) return first + j * w / 3;
  return -(first + (n - j - 1) * w / 3);
}

engine::Vec2 CardGame::getPointLeftoverOpen(TCard* /*card*/, int n, int j) {
  const float dx = getLeftoverOpenDx(n, j);
  if (getNumLeftoverOpenDisplay() <= 1) return {dx, 0};
  const int h = cardHeight();
  // The shift is negative and then subtracted, so it raises y. With height 135 the fan's y values
  // are 13.5, -20.25 and -54; a bottom stock with several cards adds 40 to each.
  const int shift = (n > 1 && isBottomStockLocate()) ? static_cast<int>(-h * 0.3) : 0;
  return {dx, static_cast<float>(0.1 * h - 0.25 * h * j - shift)};
}

// Maps a card to one of three fixed waste slots and sets n to 3. The newest card takes slot 2:
// with five open cards, indexes 4, 3 and 2 get slots 2, 1 and 0, and older ones share slot 0. With
// two cards, slots 1 and 2 are used.
int CardGame::adjustLeftoverOpenIndex(TCard* card, int* n, int j) {
  if (!showThreeLeftoverOpen) return j;
  *n = 3;
  const auto found = std::find(leftoverOpenCards.begin(), leftoverOpenCards.end(), card);
  const int p = found == leftoverOpenCards.end() ? -1 : static_cast<int>(found - leftoverOpenCards.begin());
  const int m = static_cast<int>(leftoverOpenCards.size());
  if (m - p > 3) return 0;
  return p - m + 3;
}

int CardGame::getStockNum() {
  // One entry of leftoverCards is not counted as stock. An empty list gives -1, which
  // updateStockInfo treats like zero.
  return static_cast<int>(leftoverCards.size()) - 1;
}

// ---- Z-order ----

void CardGame::toTopList(CardList& cards) {
  // Starts above the stock counter, whose background and text sit at the card count and one above
  // it. With 52 cards and no special ones those are 52 and 53, so the first raised card gets 54.
  int z = static_cast<int>(allCards.size() + specialCards.size()) + 2;
  for (TCard* card : cards) card->setLocalZOrder(z++);
}

void CardGame::toTopCard(TCard* card) {
  card->setLocalZOrder(static_cast<int>(allCards.size() + specialCards.size()) + 2);
}

void CardGame::reorderZList(CardList& cards) {
  int z = 0;
  for (TCard* card : cards) card->setLocalZOrder(z++);
}

void CardGame::adjustListZOrder(const CardList& cards) {
  int z = 0;
  for (TCard* card : cards) card->setLocalZOrder(z++);
}

// More than a conversion: it calls resetAtMove on each card, so use it only for cards about to
// move. The order is kept, so that targets can be matched by index.
std::vector<engine::Node*> CardGame::cl2nl(const CardList& cards) {
  std::vector<engine::Node*> nodes;
  nodes.reserve(cards.size());
  for (TCard* card : cards) {
    card->resetAtMove();
    nodes.push_back(card);
  }
  return nodes;
}

// ---- Stock counter ----

void CardGame::setupStockText() {
  engine::Node* area = playArea();
  // The counter is created once, and only if the option asks for it; later layout passes just move
  // it to the new stock position.
  if (stockLabel == nullptr && area != nullptr && SolitaireOptions::getInstance()->stockCountDisplay > 0) {
    const engine::Size size = area->getContentSize();
    const int fontSize = static_cast<int>(0.05 * std::min(size.width, size.height));
    const int z = static_cast<int>(allCards.size() + specialCards.size());
    stockLabel = engine::TextLabel::create("", "", static_cast<float>(fontSize));
    if (stockLabel != nullptr) {
      stockLabel->setColor(engine::Color3B(255, 255, 255));
      stockLabel->setVisible(false);
      area->addChild(stockLabel, z + 1);
    }
    TCard::addCardSpriteFrame();
    stockLabelBack = MyHelpers::createSprite("bg_stocknum");
    if (stockLabelBack != nullptr) {
      stockLabelBack->setVisible(false);
      area->addChild(stockLabelBack, z);
    }
  }
  const engine::Vec2 stock = getLeftoverPoint();
  // Scene y grows upwards, so this lies a fifth of a card height below the stock's centre: 30 for
  // a width of 100.
  const engine::Vec2 at(stock.x, stock.y - TCard::mStandardWidth * 1.5f * 0.2f);
  if (stockLabel != nullptr) stockLabel->setPosition(at);
  if (stockLabelBack != nullptr) stockLabelBack->setPosition(at);
}

void CardGame::updateStockInfo() {
  if (stockLabel == nullptr && stockLabelBack == nullptr) return;
  const int count = getStockNum();
  const bool shown = count > 0;
  if (stockLabel != nullptr) {
    if (shown) stockLabel->setText(MyHelpers::formatString("%d", count));
    stockLabel->setVisible(shown);
  }
  if (stockLabelBack != nullptr) stockLabelBack->setVisible(shown);
}

void CardGame::startZoomMode() {
  if (stockLabel != nullptr) stockLabel->setVisible(false);
  if (stockLabelBack != nullptr) stockLabelBack->setVisible(false);
}

void CardGame::afterZoomMode() {
  if (stockLabel != nullptr) stockLabel->setVisible(true);
  if (stockLabelBack != nullptr) stockLabelBack->setVisible(true);
}

// ---- Options and the zoom view ----

void CardGame::applyOptions() {
  const SolitaireOptions* options = SolitaireOptions::getInstance();
  stockLocate = options->stockLocate;
  compactCardGap = options->compactCardGap;
  const engine::Node* area = playArea();
  if (area == nullptr) return;
  setup(static_cast<int>(area->getContentSize().width), static_cast<int>(area->getContentSize().height));
}

// Closes the zoom and returns whether one was open. Only the size of keep matters: with five
// zoomed cards and two in keep, the first three fly back in 0.15 s and the last two are put back
// at once.
bool CardGame::cancelZoom(CardList& keep) {
  if (zoomCards.empty()) return false;
  const size_t count = zoomCards.size();
  const size_t kept = std::min(keep.size(), count);
  const size_t flying = count - kept;
  // The lists are copied and emptied before any move starts, so a second call during the flight
  // finds no zoom, and the callback works on its own copies.
  CardList cards = zoomCards;
  PointList positions = zoomPositions;
  std::vector<int> zOrders = zoomZOrders;
  zoomCards.clear();
  zoomPositions.clear();
  zoomZOrders.clear();
  for (size_t i = flying; i < count; ++i) {
    if (i < positions.size()) cards[i]->setPosition(positions[i]);
  }
  if (flying == 0) return true;
  CardList movers(cards.begin(), cards.begin() + static_cast<long>(flying));
  PointList targets(positions.begin(),
                    positions.begin() + static_cast<long>(std::min(flying, positions.size())));
  runMove(cl2nl(movers), targets, 0.15f, [this, cards, zOrders] {
    // Covers the kept cards as well as the flown ones, and waits for the landing so that the
    // movers keep their zoom z-order in flight.
    for (size_t i = 0; i < cards.size() && i < zOrders.size(); ++i) cards[i]->setLocalZOrder(zOrders[i]);
    afterZoomMode();
  });
  return true;
}

bool CardGame::cancelModal() {
  if (zoomCards.empty()) return false;
  // Passing every zoomed card as keep puts them all back at once, with no flight.
  CardList all = zoomCards;
  cancelZoom(all);
  return true;
}
