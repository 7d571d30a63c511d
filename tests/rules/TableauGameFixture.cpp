// The Klondike and Freecell driver on the live-table fixture: dealt games, taps, drags, waiting
// for the game's own moves, and move lists.
#include "rules/TableauGameFixture.h"

#include <algorithm>

#include "Classes/cardgame/Games.h"
#include "Classes/player/GameUser.h"
#include "engine/core/Runtime.h"
#include "rules/TableauTableBuilder.h"

namespace tableau_test {

// Puts a dealt game into a known position and makes every move through the game's own hit tests,
// so a test meets the same refusals as a player. start() deals and stores the game that the other
// methods work on; lay() may then replace the deal with a small table. play() turns a list entry
// into tap() or drop(), which end by letting the animations settle. pile() maps a list type and
// index to the live card list, and state() reads the table back through it. autoMoves has to be
// set before start(), which derives the game options from it.
void TableauGameTest::SetUp() {
  LiveTableTest::SetUp();
  // The first automatic move's question would pause the table; its own test asks it.
  GameUser::getInstance()->autoAlignmentMoved = true;
  SolitaireOptions::getInstance()->autoAlignmentCard = false;
}

TableauBase* TableauGameTest::start(int kind, const std::string& deal, const engine::VarMap* saved,
                                    engine::Size board) {
  SolitaireOptions* options = SolitaireOptions::getInstance();
  const bool own = autoMoves == AutoMoves::GameMakesThem;
  options->autoAlignmentCard = own;
  options->enableAutoOpenStock = own;
  TableauBase* made = kind == Games::GAME_TYPE_FREECELL
                          ? static_cast<TableauBase*>(new DealtFreecell(kind, deal))
                          : new DealtKlondike(kind, deal);
  game = made;
  launch(kind, made, saved, board);
  return game;
}

// The first match in allCards wins, so with several decks the other copies are not reachable by
// text. An unknown card records a non-fatal failure and gives null, which callers have to expect.
TCard* TableauGameTest::card(const std::string& text) const {
  const TableauCard want = tableau_test::card(text);
  for (TCard* c : game->allCards) {
    if (c->number == want.number && c->type == want.suit) return c;
  }
  ADD_FAILURE() << "no card " << text;
  return nullptr;
}

void TableauGameTest::lay(const Layout& layout) {
  // Out of play: on no pile and out of sight.
  for (TCard* c : game->allCards) {
    // 99 marks a card as unplaced: place() overwrites it, the last loop below looks for it, and
    // pile() answers its empty list for it.
    c->listType = 99;
    c->setVisible(false);
  }
  auto place = [this](const TableauCard& value, int listType, int index, CardList& onto) {
    // Turns the value back into text for the lookup: number 10 with suit 1 reads index 9 and index
    // 1, giving "Th".
    TCard* c = card(std::string(1, "A23456789TJQK"[value.number - 1]) + "shcd"[value.suit]);
    if (c == nullptr) return;
    c->listType = listType;
    c->listIndex = index;
    c->open = value.open;
    // Stock cards lie face down yet must accept the tap that draws them.
    c->touchable = value.open || listType == CardGame::LISTTYPE_LEFTOVER;
    c->noAutoMove = false;
    c->value1 = 0;
    c->setVisible(true);
    c->updateTexture();
    onto.push_back(c);
  };
  // Cuts a pile back to what precedes its first real card, so the base card stays as the target
  // for drops on an empty pile.
  auto trim = [](CardList& pile) { pile.resize(std::size_t(TableauBase::firstRealIndex(pile))); };
  for (std::size_t i = 0; i < game->shuffleLists.size(); ++i) {
    trim(game->shuffleLists[i]);
    if (i >= layout.columns.size()) continue;
    for (const TableauCard& c : tableau_test::pile(layout.columns[i]))
      place(c, 0, int(i), game->shuffleLists[i]);
  }
  for (std::size_t i = 0; i < game->alignmentLists.size(); ++i) {
    trim(game->alignmentLists[i]);
    if (i >= layout.foundations.size() || layout.foundations[i].empty()) continue;
    const TableauCard top = tableau_test::card(layout.foundations[i]);
    // A foundation named "3h" receives Ah, 2h and 3h in that order, each set up as a foundation
    // card once it is on the pile.
    for (int n = 1; n <= top.number; ++n) {
      place({n, top.suit, true}, 1, int(i), game->alignmentLists[i]);
      game->toAlignmentSetting(game->alignmentLists[i].back());
    }
  }
  if (Freecell* f = freecell()) {
    for (std::size_t i = 0; i < f->freecellCards.size(); ++i) {
      trim(f->freecellCards[i]);
      if (i >= layout.cells.size()) continue;
      for (const TableauCard& c : tableau_test::pile(layout.cells[i]))
        place(c, 4, int(i), f->freecellCards[i]);
    }
  }
  trim(game->leftoverCards);
  // Stock cards are forced face down, whatever the text marks.
  for (TableauCard c : tableau_test::pile(layout.stock))
    place({c.number, c.suit, false}, 2, 0, game->leftoverCards);
  // The waste is emptied completely, while the other piles are only trimmed to their base.
  game->leftoverOpenCards.clear();
  for (const TableauCard& c : tableau_test::pile(layout.waste)) place(c, 3, 0, game->leftoverOpenCards);
  game->restLeftover = layout.redeals;
  if (!game->leftoverCards.empty() && layout.redeals == 0) game->leftoverCards.front()->toNone();
  game->initPointCards();
  // Runs after initPointCards() so that cards still marked 99 end up hidden and far off the board,
  // whatever that call did with them.
  for (TCard* c : game->allCards) {
    if (c->listType != 99) continue;
    c->setVisible(false);
    c->setPosition(-1000, -1000);
  }
  CardGame::mUndoManager.startUndoSession();
}

engine::Vec2 TableauGameTest::touchPoint(TCard* card) const {
  const engine::Vec2 at = card->getPosition();
  if (card->getListType() != CardGame::LISTTYPE_SHUFFLE) return at;
  const CardList& column = game->shuffleLists.at(std::size_t(card->getListIndex()));
  const auto it = std::find(column.begin(), column.end(), card);
  if (it == column.end() || it + 1 == column.end()) return at;
  const float half = TCard::height / 2;
  const float top = at.y + half;
  // The uncovered strip runs from this card's top edge down to the next card's. With height 60,
  // centres at 100 and 88 give tops 130 and 118, a strip of 12 and a touch at y 124. A strip of
  // half a unit or less falls back to the centre.
  const float strip = top - ((*(it + 1))->getPositionY() + half);
  return strip > 0.5f ? engine::Vec2(at.x, top - strip / 2) : at;
}

void TableauGameTest::tap(TCard* card) {
  ASSERT_NE(card, nullptr);
  const engine::Vec2 at = touchPoint(card);
  TCard* found = game->findTapCard(at.x, at.y);
  // Checked before the game is told anything, so a covered or misplaced card fails here with the
  // table unchanged.
  ASSERT_EQ(found, card) << "tap at card " << card->key << " (pile " << card->getListType() << " "
                         << card->getListIndex() << ") finds " << (found != nullptr ? found->key : -1);
  game->preMoveCard();
  game->preSingleTap(found);
  game->onSingleTap(found);
  game->afterOnSingleTap();
  settle();
}

TableauGameTest::DropResult TableauGameTest::dropAt(TCard* card, TCard* target, bool settleAfter) {
  DropResult r;
  const engine::Vec2 from = touchPoint(card);
  r.dragged = game->findDragCardArray(from.x, from.y);
  // A touch that picks up another run, or a drag the game refuses, returns at once with found null
  // and taken false; nothing has been moved.
  if (r.dragged.empty() || r.dragged.front() != card || !game->onDragStart(card)) return r;
  std::vector<engine::Vec2> starts;
  const engine::Vec2 to = target->getPosition();
  // One shift for the whole run keeps the spacing between its cards while the first lands exactly
  // on the target.
  const engine::Vec2 shift = to - card->getPosition();
  const CardList held = r.dragged;
  for (TCard* c : held) {
    starts.push_back(c->getPosition());
    c->setPosition(c->getPosition() + shift);
  }
  r.found = game->findDropCard(card, to.x, to.y);
  if (r.found != nullptr) {
    game->preMoveCard();
    // onDrop() gets its own copy, so held still matches starts by index if the cards must go back.
    CardList dropped = held;
    r.taken = game->onDrop(dropped, r.found);
    if (r.taken) game->afterOnDrop();
  }
  // Covers both no target found and a refused drop. The cards return to their places before the
  // game hears of the cancel.
  if (!r.taken) {
    for (std::size_t i = 0; i < starts.size(); ++i) held[i]->setPosition(starts[i]);
    game->afterCancelDrag();
  }
  if (settleAfter) settle();
  return r;
}

bool TableauGameTest::drop(TCard* card, TCard* target) {
  // From a column the run is the card and everything after it; from any other pile it is the card
  // alone.
  CardList expected{card};
  if (card->getListType() == CardGame::LISTTYPE_SHUFFLE) {
    const CardList& column = game->shuffleLists.at(std::size_t(card->getListIndex()));
    expected.assign(std::find(column.begin(), column.end(), card), column.end());
  }
  const DropResult r = dropAt(card, target);
  EXPECT_EQ(r.dragged, expected) << "the touch on card " << card->key << " picks up another run";
  EXPECT_EQ(r.found, target) << "the drop of card " << card->key << " finds another target";
  return r.taken && r.found == target;
}

// Each card is a suit digit and a rank character after the leading N, so one deck gives 105
// characters starting "N010203". Further decks repeat the same 52 cards.
std::string TableauGameTest::orderedDeal(int decks) {
  std::string deal = "N";
  for (int d = 0; d < decks; ++d) {
    for (int suit = 0; suit < 4; ++suit) {
      for (const char rank : std::string("123456789ABCD")) deal += std::string(1, char('0' + suit)) + rank;
    }
  }
  return deal;
}

// Reaching maxSeconds ends the wait silently, without a test failure.
void TableauGameTest::waitUntilIdle(float maxSeconds) {
  auto idle = [this] {
    if (game->startingUp || game->pendingAutoMoves > 0) return false;
    return std::none_of(game->allCards.begin(), game->allCards.end(),
                        [](TCard* c) { return c->getNumberOfRunningActions() > 0; });
  };
  // Two idle checks in a row are needed, with a clock step between them, so a move that starts
  // just after the last action ends is still caught.
  int quiet = 0;
  for (float t = 0; t < maxSeconds && quiet < 2; t += 0.05f) {
    quiet = idle() ? quiet + 1 : 0;
    engine::Runtime::instance().step(0.05f);
  }
}

// Answers the live list, not a copy. An index out of range throws from at(); an unknown type, or a
// free cell asked of a Klondike game, gives the shared empty list, which must stay empty.
CardList& TableauGameTest::pile(int listType, int index) const {
  switch (listType) {
    case CardGame::LISTTYPE_SHUFFLE:
      return game->shuffleLists.at(std::size_t(index));
    case CardGame::LISTTYPE_ALIGNMENT:
      return game->alignmentLists.at(std::size_t(index));
    case CardGame::LISTTYPE_LEFTOVER:
      return game->leftoverCards;
    case CardGame::LISTTYPE_LEFTOVEROPEN:
      return game->leftoverOpenCards;
    case CardGame::LISTTYPE_FREECELL:
      if (freecell() != nullptr) return freecell()->freecellCards.at(std::size_t(index));
      break;
    default:
      break;
  }
  // Cards off the table lie on no pile.
  static CardList none;
  return none;
}

// Compares sizes only: toCard is the index the card would take, so with toCard 3 a pile of 4
// already holds it and a pile of 3 does not. Moves other than draws to the waste and moves to a
// foundation never count as made.
bool TableauGameTest::madeByGame(const AutoPlayManager::PlayItem& m) const {
  if (m.fromType == CardGame::LISTTYPE_LEFTOVER && m.toType == CardGame::LISTTYPE_LEFTOVEROPEN) {
    return game->leftoverOpenCards.size() > m.toCard;
  }
  if (m.toType == CardGame::LISTTYPE_ALIGNMENT) return pile(m.toType, m.toIndex).size() > m.toCard;
  return false;
}

void TableauGameTest::play(const AutoPlayManager::PlayItem& m) {
  if (autoMoves == AutoMoves::GameMakesThem && madeByGame(m)) {
    ++skippedMoves;
    return;
  }
  const bool draw = m.fromType == CardGame::LISTTYPE_LEFTOVER;
  const bool redeal =
      m.fromType == CardGame::LISTTYPE_LEFTOVEROPEN && m.toType == CardGame::LISTTYPE_LEFTOVER;
  if (draw || redeal) {
    // A stock of one holds just its base card. A draw needs more than that and a redeal needs
    // exactly that, so back() below is the card to draw or the base to tap.
    ASSERT_EQ(game->leftoverCards.size() > 1, draw) << "the stock is not as the list expects";
    tap(game->leftoverCards.back());
    return;
  }
  CardList& from = pile(m.fromType, m.fromIndex);
  ASSERT_LT(int(m.fromCard), int(from.size()));
  // The run must reach the end of its pile: 9 cards with fromCard 6 requires count 3. From the
  // waste a single card moves, whatever count says.
  ASSERT_EQ(int(from.size()) - int(m.fromCard), m.fromType == CardGame::LISTTYPE_LEFTOVEROPEN ? 1 : m.count);
  const CardList& to = pile(m.toType, m.toIndex);
  ASSERT_FALSE(to.empty());
  ASSERT_TRUE(drop(from[m.fromCard], to.back()))
      << "move " << int(m.fromType) << "-" << int(m.fromIndex) << "-" << int(m.fromCard) << " to "
      << int(m.toType) << "-" << int(m.toIndex) << "-" << int(m.toCard) << " x" << m.count;
}

std::size_t TableauGameTest::playUntilFinish(const std::vector<AutoPlayManager::PlayItem>& items,
                                             std::size_t first, std::size_t last) {
  for (std::size_t i = first; i < last; ++i) {
    // The game's own moves must finish first, or play() could repeat one that is still pending.
    if (autoMoves == AutoMoves::GameMakesThem) waitUntilIdle();
    // Tested before each move, so the answer is the index of the first move not played. A fatal
    // failure answers the index of the move that failed.
    if (game->autoCompleting || game->cleared) return i;
    play(items[i]);
    if (HasFatalFailure()) return i;
  }
  return last;
}

TableState TableauGameTest::state() const {
  TableState s;
  s.restLeftover = game->restLeftover;
  s.score = game->scorePoint;
  for (TCard* c : game->allCards) {
    const CardList& p = pile(c->getListType(), c->getListIndex());
    // A card missing from its pile gets the pile's size as its position, which is 0 for cards off
    // the table.
    const int at = int(std::find(p.begin(), p.end(), c) - p.begin());
    s.cards.push_back({c->key, c->getListType(), c->getListIndex(), c->getValue1(), c->isOpen(),
                       c->isOpen() && c->touchable, at});
  }
  // Ordering by key makes two snapshots comparable whatever the order of allCards.
  std::sort(s.cards.begin(), s.cards.end(),
            [](const CardPlace& a, const CardPlace& b) { return a.key < b.key; });
  return s;
}

}  // namespace tableau_test
