// The Pyramid driver on the live-table fixture: dealt Pyramids, taps, drops and move lists.
#include "rules/PyramidGameFixture.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Classes/cardgame/TCard.h"
#include "Classes/screens/PlayScene.h"

namespace pyramid_test {

// The new game is handed on to the controller, and finish() deletes it with the table; the caller
// must not delete it.
Pyramid* PyramidGameTest::start(int kind, const std::string& deal, const engine::VarMap* saved) {
  return launch(kind, new DealtPyramid(kind, deal), saved);
}

// Opens a replay whose game the controller makes itself. The deal and moves are used only for a
// fetched replay; for a demonstration both arguments are ignored.
Pyramid* PyramidGameTest::startReplay(int kind, ReplaySource source, const std::string& deal,
                                      const std::string& moves) {
  finish();
  // The play screen is opened for a replay; the controller hands its flags to the game it makes.
  PlayScene::autoPlay = true;
  // Assigned for either source, so the value left by an earlier replay does not linger.
  PlayScene::demoPlay = source == ReplaySource::Demonstration;
  if (source == ReplaySource::Fetched) {
    Solitaire::GameLogic::autoPlayDeal = deal;
    Solitaire::GameLogic::autoPlayData = moves;
  }
  return launch(kind, nullptr, nullptr);
}

// Keeps the base fixture's game under its own type as well. The cast gives null when there is no
// game or it is not a Pyramid; that is recorded as a failure and null is returned, so callers
// should check before using it.
Pyramid* PyramidGameTest::launch(int kind, Pyramid* pyramid, const engine::VarMap* saved) {
  LiveTableTest::launch(kind, pyramid, saved);
  game = dynamic_cast<Pyramid*>(liveGame);
  if (game == nullptr) ADD_FAILURE() << "no Pyramid for kind " << kind;
  return game;
}

// Goes through the game's own hit test at the card's position, so a card that cannot be tapped
// there fails the test instead of being played anyway. The four calls must keep this order, and
// settle() lets the animations end before the next move looks at positions.
void PyramidGameTest::tap(TCard* card) {
  ASSERT_NE(card, nullptr);
  const engine::Vec2 at = card->getPosition();
  TCard* found = game->findTapCard(at.x, at.y);
  ASSERT_EQ(found, card) << "tap at card " << card->key << " (pile " << card->getListType() << ", value1 "
                         << card->getValue1() << ") finds "
                         << (found != nullptr ? std::to_string(found->key) + " of pile " +
                                                    std::to_string(found->getListType())
                                              : std::string("nothing"))
                         << " at " << at.x << "," << at.y << " stock " << game->getLeftoverPoint().x << ","
                         << game->getLeftoverPoint().y << " waste " << game->leftoverOpenCards.size();
  game->preMoveCard();
  game->preSingleTap(found);
  game->onSingleTap(found);
  game->afterOnSingleTap();
  settle();
}

// Adds a check to dropIfHit: a drag that would pick up another card, or more than this one, is
// reported as a failure instead of just answering false.
bool PyramidGameTest::drop(TCard* card, TCard* target) {
  const engine::Vec2 from = card->getPosition();
  EXPECT_EQ(game->findDragCardArray(from.x, from.y), CardList{card})
      << "drag at the card picks up another one";
  return dropIfHit(card, target);
}

// True means that the hit test found the card and the tap was delivered, not that the game made a
// move of it. A miss changes nothing and is no failure.
bool PyramidGameTest::tapIfHit(TCard* card) {
  const engine::Vec2 at = card->getPosition();
  if (game->findTapCard(at.x, at.y) != card) return false;
  game->preMoveCard();
  game->preSingleTap(card);
  game->onSingleTap(card);
  game->afterOnSingleTap();
  settle();
  return true;
}

// Plays a whole drag and answers whether the game took the card. If the drag would not pick up
// exactly this card, it returns before anything has moved.
bool PyramidGameTest::dropIfHit(TCard* card, TCard* target) {
  const engine::Vec2 from = card->getPosition();
  CardList dragged = game->findDragCardArray(from.x, from.y);
  if (dragged != CardList{card}) return false;
  game->onDragStart(card);
  const engine::Vec2 to = target->getPosition();
  // The card is moved by hand to where the finger would let go, since the drop search is given the
  // dragged card as well as the point.
  card->setPosition(to);
  TCard* found = game->findDropCard(card, to.x, to.y);
  bool taken = false;
  if (found == target) {
    game->preMoveCard();
    taken = game->onDrop(dragged, found);
    if (taken) game->afterOnDrop();
  }
  if (!taken) {
    // A refused drop, or one that hits something other than the target, puts the card back where
    // it was before the game is told that the drag is cancelled.
    card->setPosition(from);
    game->afterCancelDrag();
  }
  settle();
  return taken;
}

// Counts single records, not undo steps: two units with three and two items give 5.
int PyramidGameTest::undoRecordCount() {
  int n = 0;
  for (const MyUndoManager::MyUndoUnit* unit : CardGame::mUndoManager.units) n += int(unit->items.size());
  return n;
}

// Turns one entry of a move list into a touch: a tap on the stock, a tap on a card that goes
// alone, or a drag of one card onto its partner. Indices are checked against the piles first, so a
// list that has drifted from the table stops at the entry concerned.
void PyramidGameTest::play(const AutoPlayManager::PlayItem& m) {
  // LISTTYPE_SHUFFLE means the pyramid; any other type is read as the waste.
  auto pile = [&](int type) -> CardList& {
    return type == CardGame::LISTTYPE_SHUFFLE ? game->pyramidCards : game->leftoverOpenCards;
  };
  if (m.fromType == CardGame::LISTTYPE_LEFTOVER || m.toType == CardGame::LISTTYPE_LEFTOVER) {
    ASSERT_FALSE(game->leftoverCards.empty());
    const int top = int(game->leftoverCards.size()) - 1;
    // An index above the top means that the card has already left the stock. With 20 entries the
    // top is 19, so a draw of entry 20 is skipped, provided the waste is long enough to hold
    // position toCard.
    if (m.fromType == CardGame::LISTTYPE_LEFTOVER && stockDraws == StockDraws::SkipGameMadeDraws &&
        int(m.fromCard) > top) {
      // The game turned this card over by itself: it lies on the waste where the list expects it.
      ASSERT_GT(int(game->leftoverOpenCards.size()), int(m.toCard)) << "a skipped draw left the waste short";
      ++skippedDraws;
      return;
    }
    if (m.fromType == CardGame::LISTTYPE_LEFTOVER) {
      // The list must name the very card that the tap will turn over. An entry with the stock as
      // its target has no such index to compare.
      ASSERT_EQ(int(m.fromCard), top);
    }
    tap(game->leftoverCards.back());
    return;
  }
  ASSERT_EQ(int(m.toType), int(CardGame::LISTTYPE_ALIGNMENT));
  CardList& from = pile(m.fromType);
  ASSERT_LT(int(m.fromCard), int(from.size()));
  TCard* card = from[m.fromCard];
  if (!m.hasWith()) {
    tap(card);
    return;
  }
  CardList& with = pile(m.withType);
  ASSERT_LT(int(m.withCard), int(with.size()));
  ASSERT_TRUE(drop(card, with[m.withCard]));
}

// Answers how many moves were played: the full count on success, otherwise the index at which it
// stopped. A game cleared by the last move is fine, as clearing is checked only before a move. The
// fatal-failure check is needed because an ASSERT inside play() leaves only that function.
std::size_t PyramidGameTest::playAll(const std::vector<AutoPlayManager::PlayItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (game->cleared) {
      ADD_FAILURE() << "cleared early at move " << i;
      return i;
    }
    play(items[i]);
    if (HasFatalFailure()) return i;
  }
  return items.size();
}

// Takes a snapshot that can be compared with ==. Sorting by key makes it independent of the order
// of allCards. Cards outside the three piles looked up here keep position -1.
TableState PyramidGameTest::state() const {
  TableState s;
  s.restLeftover = game->restLeftover;
  s.score = game->scorePoint;
  auto positionIn = [](const CardList& pile, TCard* c) {
    return int(std::find(pile.begin(), pile.end(), c) - pile.begin());
  };
  for (TCard* c : game->allCards) {
    CardPlace p{c->key, c->getListType(), c->getListIndex(), c->getValue1(), c->isOpen(), c->touchable, -1};
    if (p.listType == CardGame::LISTTYPE_LEFTOVER) p.pilePosition = positionIn(game->leftoverCards, c);
    if (p.listType == CardGame::LISTTYPE_LEFTOVEROPEN)
      p.pilePosition = positionIn(game->leftoverOpenCards, c);
    if (p.listType == CardGame::LISTTYPE_ALIGNMENT) p.pilePosition = positionIn(game->alignmentCards, c);
    s.cards.push_back(p);
  }
  std::sort(s.cards.begin(), s.cards.end(),
            [](const CardPlace& a, const CardPlace& b) { return a.key < b.key; });
  return s;
}

// Builds a deal text: an N, then 52 codes of a suit digit and a rank character. Positions not
// given are filled with the unused cards in suit and rank order, so placing 0D at 0 gives N0D0102
// and so on. Each card may be given once, at a position from 0 to 51; a position beyond that uses
// up a card without placing it, and rest.at() throws.
std::string PyramidGameTest::dealWith(const std::map<int, std::string>& placed) {
  const char ranks[] = "123456789ABCD";
  std::vector<std::string> rest;
  for (int s = 0; s < 4; ++s) {
    for (int n = 0; n < 13; ++n) {
      const std::string card = std::string(1, char('0' + s)) + ranks[n];
      bool used = false;
      for (const auto& [at, c] : placed) used = used || c == card;
      if (!used) rest.push_back(card);
    }
  }
  std::string out = "N";
  std::size_t next = 0;
  for (int i = 0; i < 52; ++i) {
    auto it = placed.find(i);
    out += it != placed.end() ? it->second : rest.at(next++);
  }
  return out;
}

// Starts from a deal whose open bottom row holds only aces and twos, with every queen and jack
// covered, so that no pair there makes thirteen; the stock gets the threes to eights. The chosen
// cards are then swapped in.
std::string PyramidGameTest::quietDealWith(const std::map<int, std::string>& chosen) {
  const char* covered[] = {"0D", "1D", "2D", "3D", "0C", "1C", "2C", "3C", "0B", "1B", "2B",
                           "3B", "0A", "1A", "2A", "3A", "09", "19", "29", "39", "32"};
  const char* base[] = {"01", "11", "21", "31", "02", "12", "22"};
  std::map<int, std::string> placed;
  for (int i = 0; i < 21; ++i) placed[i] = covered[i];
  for (int i = 0; i < 7; ++i) placed[21 + i] = base[i];
  const std::string quiet = dealWith(placed);
  std::vector<std::string> cards;
  // Starts at 1 to skip the leading N and cuts the rest into codes of two characters.
  for (std::size_t i = 1; i + 1 < quiet.size(); i += 2) cards.push_back(quiet.substr(i, 2));
  for (const auto& [position, card] : chosen) {
    for (std::size_t q = 0; q < cards.size(); ++q) {
      if (cards[q] != card) continue;
      // Swapping keeps all 52 cards in the deal. Choosing 05 for position 21 sends the 01 from
      // there to position 30, where 05 lay.
      std::swap(cards[q], cards[std::size_t(position)]);
      break;
    }
  }
  std::string out = "N";
  for (const std::string& c : cards) out += c;
  return out;
}

// Lists the pyramid, then the stock from its top down. The loop ends after index 1, so entry 0 of
// the stock is left out; cards already on the waste are not listed either.
CardList PyramidGameTest::dealOrder() const {
  CardList out(game->pyramidCards.begin(), game->pyramidCards.end());
  for (std::size_t k = game->leftoverCards.size(); k-- > 1;) out.push_back(game->leftoverCards[k]);
  return out;
}

}  // namespace pyramid_test
