// Klondike: the card width for the board, the places of the foundations, the stock and the top of
// the columns, and the fan of the waste.
#include "Classes/rules/Klondike.h"

#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/KlondikeGeometry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

// Fits the Klondike table to the board, with KlondikeGeometry doing the arithmetic. setup picks
// the card width and layout switches, updateLocateInfo turns them into pile places kept in the
// game's fields, and getAlignmentPoint answers from those fields. The card width and sideLayout
// must therefore be current before places are worked out. The waste functions adjust the base
// classes' fan to the kind and the options.
engine::Size boardSize(const CardGame& game) {
  const engine::Node* area = game.playArea();
  return area != nullptr ? area->getContentSize() : engine::Size();
}

}  // namespace

void Klondike::setup(int width, int height) {
  const SolitaireOptions* options = SolitaireOptions::getInstance();
  const engine::Size window = engine::Runtime::instance().windowSize();
  KlondikeSizeInput in;
  in.boardWidth = width;
  in.boardHeight = height;
  in.usableWidth = int(window.width - float(leftMargin) - float(rightMargin));
  in.decks = mKind.decks;
  in.columns = shuffleCount;
  in.draw = getNumOpenLeftover();
  in.cardSizeMode = options->cardSizeMode;
  in.disableSideLayout = options->disableSideLayout;
  const KlondikeSize size = KlondikeGeometry::cardSize(in);
  // The switches are stored before the calls below, because updateLocateInfo reads sideLayout from
  // the field.
  twoRowShuffle = size.twoRows;
  sideLayout = size.sideLayout;
  const int usableHeight = int(window.height - float(bottomMargin));
  updateCardWidth(adjustCardSizeAspect(size.cardWidth, in.usableWidth, usableHeight, 1.0f));
  startGameOrStop(width, height);
}

void Klondike::updateLocateInfo(int width, int height) {
  KlondikeLayoutInput in;
  in.width = width;
  in.height = height;
  in.cardWidth = TCard::mStandardWidth;
  in.decks = mKind.decks;
  in.foundations = alignmentCount;
  in.sideLayout = sideLayout;
  in.rightStock = isRightStock();
  // This is the number of waste cards shown, not drawn: a draw of three shown as one card gets no
  // extra room above the columns.
  in.shownWaste = getNumLeftoverOpenDisplay();
  in.topSpace = topSpace(width, height);
  in.largeStockSpace = getLargeStockSpace();
  const KlondikePlacement p = KlondikeGeometry::place(in);
  alignmentLeft = p.alignmentLeft;
  alignmentTop = p.alignmentTop;
  shuffleTop = p.shuffleTop;
  stockX = p.stockX;
  stockY = p.stockY;
  openFanStep = p.openFanStep;
  calcRowLocate(width);
  // Must follow the copies above, which would overwrite any place it changes.
  if (sideLayout) adjustAlignmentStockLeftRight(width, height);
  bottomStockLocate = false;
}

engine::Vec2 Klondike::getAlignmentPoint(int foundationIndex) {
  const engine::Size board = boardSize(*this);
  KlondikeLayoutInput in;
  in.width = int(board.width);
  in.height = int(board.height);
  in.cardWidth = TCard::mStandardWidth;
  in.decks = mKind.decks;
  // foundations and rightStock keep their defaults because alignmentPoint does not read them;
  // their effect is already in the stored alignmentLeft.
  in.sideLayout = sideLayout;
  KlondikePlacement at;
  at.alignmentLeft = alignmentLeft;
  at.alignmentTop = alignmentTop;
  const TableauLayoutPoint p = KlondikeGeometry::alignmentPoint(at, in, foundationIndex);
  return androidP2sceneP(float(p.x), float(p.y));
}

int Klondike::getNumLeftoverOpenDisplay() {
  // A draw of one takes the base answer whatever the option says; a larger draw does so only with
  // the option on, and otherwise shows a single card.
  if (showThreeLeftoverOpen || getNumOpenLeftover() < 2) return CardGame::getNumLeftoverOpenDisplay();
  return 1;
}

engine::Vec2 Klondike::getPointLeftoverOpen(TCard* card, int n, int j) {
  engine::Vec2 p = TableauBase::getPointLeftoverOpen(card, n, j);
  const engine::Size board = boardSize(*this);
  // Applies to landscape boards without the side layout, where place also lowers the columns if
  // more than one waste card is shown. A card 100 high takes 15 off y.
  if (showThreeLeftoverOpen && !sideLayout && board.width > board.height) {
    p.y -= float(TableauGeometry::cardHeight(TCard::mStandardWidth)) * 0.15f;
  }
  return p;
}

float Klondike::getLeftoverOpenDx(int n, int j) {
  const float dx = CardGame::getLeftoverOpenDx(n, j);
  if (mKind.decks != 1) return dx;
  // One deck leaves room: the fan sits a little nearer the stock.
  const float shift = 0.1f * float(TCard::mStandardWidth);
  // The sign follows the stock's side: a card 100 wide moves the fan by 10, to the right for a
  // right-hand stock and to the left otherwise.
  return isRightStock() ? dx + shift : dx - shift;
}
