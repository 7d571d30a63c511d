// Replay of a move list: the piles by list type, the cards a move takes, where they land, the flash
// on the moving cards, one move per step, and the speed switch.
#include "CardGame.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PushButton.h"

namespace {

constexpr float kReplayMoveSeconds = 0.1f;
constexpr float kFlashSeconds = 0.2f;
// A share of the card's height, not a time: a card 100 high has its flash 30 above its position.
constexpr float kFlashRaise = 0.3f;
// A target pile number that names no single pile: card n goes to pile n of the kind.
constexpr int kEveryPile = 99;
// Marks "no point": the answer for pile kinds without a place here, and the previous point of a
// move's first card.
const engine::Vec2 kNoPoint(-1, -1);

// The pile numbered index among the piles of that kind, or null when the variant has none.
CardList* pileOf(CardGame::TypesLists& types, int type, int index) {
  // Uses find because operator[] would add an empty entry for a kind the variant lacks.
  const auto found = types.find(type);
  if (found == types.end() || index < 0 || index >= static_cast<int>(found->second.size())) return nullptr;
  return found->second[static_cast<size_t>(index)];
}

// A card that is not in the pile is passed over. Callers rely on this when they try both source
// piles for each card.
void eraseCard(CardList& pile, TCard* card) {
  const auto at = std::find(pile.begin(), pile.end(), card);
  if (at != pile.end()) pile.erase(at);
}

// Base cards and placeholders lead their piles; no move carries them.
bool isPileBase(const TCard* card) {
  return card->type < 0;
}

// The piles and cards one move names; from is null when the move names nothing playable.
struct MoveSides {
  CardList* from = nullptr;
  CardList* with = nullptr;
  // Also null in a playable move to every pile; the target is then looked up card by card.
  CardList* to = nullptr;
  // In the order they land, with the partner card, if any, at the end.
  CardList cards;
};

// Finds the piles and cards of a move among the given piles. False (the move stays unplayed) when it
// names a pile kind or number the variant lacks, a card outside its pile, or a base card.
bool selectReplayMove(CardGame& game, const AutoPlayManager::PlayItem& item, CardGame::TypesLists& types,
                      MoveSides* sides) {
  // The three piles are filled in even when the move is refused, so a caller must go by the result
  // and not by these pointers.
  sides->from = pileOf(types, item.fromType, item.fromIndex);
  sides->with = item.hasWith() ? pileOf(types, item.withType, item.withIndex) : nullptr;
  sides->to = item.toIndex == kEveryPile ? nullptr : pileOf(types, item.toType, item.toIndex);
  if (item.count <= 0 || sides->from == nullptr || (item.hasWith() && sides->with == nullptr)) return false;
  if (item.toIndex != kEveryPile && sides->to == nullptr) return false;
  CardList cards = game.createAutoMoveTarget(item, *sides->from);
  if (cards.empty() || std::any_of(cards.begin(), cards.end(), isPileBase)) return false;
  if (item.toIndex == kEveryPile &&
      pileOf(types, item.toType, static_cast<int>(cards.size()) - 1) == nullptr) {
    return false;
  }
  if (sides->with != nullptr) {
    if (item.withCard >= sides->with->size()) return false;
    TCard* partner = (*sides->with)[item.withCard];
    // Both sides may name the same pile, so the partner could be a card already taken; moving it
    // twice would put it in the target twice.
    if (isPileBase(partner) || std::find(cards.begin(), cards.end(), partner) != cards.end()) return false;
    cards.push_back(partner);
  }
  sides->cards = std::move(cards);
  return true;
}

// Moves the cards between the piles as a played move does, without pictures or sounds.
void applyReplayMove(const AutoPlayManager::PlayItem& item, CardGame::TypesLists& types,
                     const MoveSides& sides) {
  for (size_t n = 0; n < sides.cards.size(); ++n) {
    TCard* card = sides.cards[n];
    // The list does not say which source a card came from, so both piles are tried. The card
    // leaves them before it joins the target, which keeps it from being in two piles.
    eraseCard(*sides.from, card);
    if (sides.with != nullptr) eraseCard(*sides.with, card);
    CardList* target = sides.to != nullptr ? sides.to : pileOf(types, item.toType, static_cast<int>(n));
    target->push_back(card);
  }
}

bool isFast(float step) {
  // The step is a float, so it is compared within a small tolerance rather than for equality.
  return std::fabs(step - CardGame::kFastReplayStep) < 1e-3f;
}

// The button of the speed in effect is half transparent and cannot be pressed, which leaves the
// other one as the choice.
void dimButton(engine::PushButton* button, bool inEffect) {
  if (button == nullptr) return;
  button->setOpacity(inEffect ? 127 : 255);
  button->setEnabled(!inEffect);
}

}  // namespace

// The map holds pointers to the game's own piles, so a change made through it changes the table. A
// trial run must copy the piles first, as checkReplayMoves does.
CardGame::TypesLists CardGame::createTypesLists() {
  TypesLists types;
  // NOTE: copies, so that the in-class constants are not bound to references.
  types[int{LISTTYPE_LEFTOVER}] = {&leftoverCards};
  types[int{LISTTYPE_LEFTOVEROPEN}] = {&leftoverOpenCards};
  return types;
}

CardList CardGame::createAutoMoveTarget(const PlayItem& item, const CardList& pile) {
  CardList cards;
  const int size = static_cast<int>(pile.size());
  for (int k = 0; k < item.count; ++k) {
    // The stock gives its cards from the first named upwards, the waste downwards.
    const int at = item.fromType == LISTTYPE_LEFTOVEROPEN ? item.fromCard - k : item.fromCard + k;
    // One position outside the pile empties the whole result, so a caller gets all the named cards
    // or none.
    if (at < 0 || at >= size) return {};
    cards.push_back(pile[static_cast<size_t>(at)]);
  }
  // Three stock cards from position 5 are read as 5, 6, 7 and land as 7, 6, 5. From the waste,
  // position 5 gives 5, 4, 3 and stays so.
  if (item.fromType == LISTTYPE_LEFTOVER) std::reverse(cards.begin(), cards.end());
  return cards;
}

engine::Vec2 CardGame::getPointTypes(TCard* card, int listType, int, int) {
  if (listType == LISTTYPE_LEFTOVER) return getLeftoverPoint();
  if (listType == LISTTYPE_LEFTOVEROPEN) {
    // The place in the waste depends on the card's value1, so adjustAutoMoveCard must have set it
    // before this is asked.
    return getLeftoverPoint() + getPointLeftoverOpen(card, getNumOpenLeftover(), card->getValue1());
  }
  return kNoPoint;
}

engine::Vec2 CardGame::getPointTypesAutoMove(const PlayItem& item, int position, const engine::Vec2& previous,
                                             TCard* card) {
  // Within one move each further card lies one fan step below the card before it: after (80, 300)
  // and with a step of 20 comes (80, 280). The first card has no predecessor and takes the general
  // point.
  if (item.toType == LISTTYPE_SHUFFLE && !(previous == kNoPoint)) {
    return {previous.x, previous.y - static_cast<float>(openFanStep)};
  }
  return getPointTypes(card, item.toType, item.toIndex, position);
}

void CardGame::adjustAutoMoveCard(TCard* card, int n) {
  if (card->getListType() == LISTTYPE_LEFTOVEROPEN) card->setValue1(n);
}

void CardGame::addAutoMoveItem(const PlayItem& item, CardList& cards, PointList& points) {
  // Only a waste shown as a fan of three needs this: when the stock or waste gives cards, the
  // fan's own cards have to shift too.
  if (!showThreeLeftoverOpen) return;
  if (item.fromType != LISTTYPE_LEFTOVER && item.fromType != LISTTYPE_LEFTOVEROPEN) return;
  CardList fan;
  PointList fanPoints;
  addLeftoverOpenMove(fan, fanPoints);
  const size_t before = cards.size();
  size_t removed = 0;
  // Runs from the back so that erasing leaves the positions still to visit unchanged. A moving
  // card that is also in the fan is dropped here and comes back below with the fan's point, so it
  // is not animated twice.
  for (size_t i = cards.size(); i-- > 0;) {
    if (std::find(fan.begin(), fan.end(), cards[i]) == fan.end()) continue;
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < points.size()) points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    ++removed;
  }
  // Puts the fan in front of the last remaining card. Each insertion uses the same position, so
  // the fan ends up reversed: a moving card x with fan a, b becomes b, a, x. Cards and points must
  // keep matching positions.
  const long at = std::max(0L, static_cast<long>(before) - 1 - static_cast<long>(removed));
  for (size_t k = 0; k < fan.size() && k < fanPoints.size(); ++k) {
    cards.insert(cards.begin() + std::min<long>(at, static_cast<long>(cards.size())), fan[k]);
    points.insert(points.begin() + std::min<long>(at, static_cast<long>(points.size())), fanPoints[k]);
  }
}

void CardGame::preAutoMoveTo(CardList& cards, const PlayItem& item) {
  // The piles have already changed when this runs, so the stock display is refreshed from the new
  // state.
  if (item.fromType == LISTTYPE_LEFTOVER || item.fromType == LISTTYPE_LEFTOVEROPEN) updateStockInfo();
  switch (item.toType) {
    case LISTTYPE_SHUFFLE:
      // An empty card list sounds like opening the stock, not like putting a card down.
      playSE(cards.empty() ? Constant::SE::SE_STOCK_OPEN : Constant::SE::SE_PUT_S);
      return;
    case LISTTYPE_ALIGNMENT:
      playSE(Constant::SE::SE_PUT_L);
      return;
    case LISTTYPE_LEFTOVER:
      for (TCard* card : cards) {
        if (card->type >= 0) card->toClose();
      }
      playSE(Constant::SE::SE_STOCK_OPEN);
      return;
    case LISTTYPE_LEFTOVEROPEN:
      for (TCard* card : cards) card->toOpen();
      playSE(Constant::SE::SE_STOCK_OPEN);
      return;
    default:
      playSE(Constant::SE::SE_PUT_S);
      return;
  }
}

void CardGame::afterAutoMoveTo(const CardList&, const CardList&, const PlayItem&) {}

bool CardGame::isNextAutoMove(const PlayItem&) {
  // False ends the step after each move, so the next one waits for the replay delay. True would
  // make replayStepEnd play the next move at once, with no flash and no added move count.
  return false;
}

bool CardGame::checkReplayMoves() {
  // Copies of the piles, shared where the variant lists one pile under two kinds.
  const TypesLists live = createTypesLists();
  std::map<const CardList*, CardList> copies;
  TypesLists types;
  for (const auto& [type, piles] : live) {
    for (CardList* pile : piles) {
      // A pile met again under a second kind finds its first copy, so both kinds see the same
      // changes. A map keeps its elements in place as it grows, so the pointers stored in types
      // stay valid.
      CardList& copy = copies.try_emplace(pile, *pile).first->second;
      types[type].push_back(&copy);
    }
  }
  // Each move is applied before the next is tested, because positions depend on the moves before.
  // This tests that piles and cards exist, not that the move obeys the game's rules.
  for (const PlayItem& item : autoPlayManager.playItems) {
    MoveSides sides;
    if (!selectReplayMove(*this, item, types, &sides)) return false;
    applyReplayMove(item, types, sides);
  }
  return true;
}

void CardGame::refuseReplay() {
  MyHelpers::log("replay refused: its move list does not fit the deal");
  autoPlayManager.clear();
  engine::Node* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr) return;
  MyHelpers::toastTop(scene, "", LocalizedString("プレイ情報を\n取得できませんでした。"), "", 2.0f, true,
                      false);
}

bool CardGame::autoMoveTo(bool first) {
  // Kept by value, because the flash and move callbacks use the item after this function has
  // returned.
  const PlayItem item = autoPlayManager.nextItem();
  if (item.count == 0) return false;
  // A replay's list comes from outside: it is checked whole against the dealt piles before its first
  // move, so that a bad move never leaves the replay standing halfway.
  if (autoPlayMode && !replayListChecked) {
    replayListChecked = true;
    if (!checkReplayMoves()) {
      refuseReplay();
      return false;
    }
  }
  TypesLists types = createTypesLists();
  MoveSides sides;
  const bool playable = selectReplayMove(*this, item, types, &sides);
  // Kept in members for replayMove and replayStepEnd, which run later. The map goes away on
  // return, but the piles it points to belong to the game.
  replayFromPile = sides.from;
  replayWithPile = sides.with;
  replayToPile = sides.to;
  replayCards.clear();
  // Nothing is scheduled for an unplayable move, so the replay stops here.
  if (!playable) return false;
  replayCards = sides.cards;
  // A move that continues a step skips the flash and is not counted again.
  if (!first) {
    replayMove(item);
    return true;
  }
  ++cardMoveCount;
  updateCardMoveCount();
  std::weak_ptr<CardGame*> life = mLife;
  tapAnime(replayCards.front(), [this, life, item] {
    if (life.expired()) return;
    if (replayWithPile == nullptr || replayCards.size() < 2) {
      replayMove(item);
      return;
    }
    // In a move of one card with a partner, entry 1 is the partner. The two flash one after the
    // other, 0.2 seconds each, and only then do both move.
    tapAnime(replayCards[1], [this, life, item] {
      if (!life.expired()) replayMove(item);
    });
  });
  return true;
}

void CardGame::replayMove(const PlayItem& item) {
  TypesLists types = createTypesLists();
  PointList points;
  engine::Vec2 previous = kNoPoint;
  for (size_t n = 0; n < replayCards.size(); ++n) {
    TCard* card = replayCards[n];
    const int number = static_cast<int>(n);
    // The piles change before the animation starts, so the points below are worked out for the
    // finished layout.
    eraseCard(*replayFromPile, card);
    if (replayWithPile != nullptr) eraseCard(*replayWithPile, card);
    engine::Vec2 point;
    if (replayToPile != nullptr) {
      replayToPile->push_back(card);
      card->setListTypeIndex(item.toType, item.toIndex);
      // Must come before the point is asked for, since a waste card's place is read from the value
      // set here.
      adjustAutoMoveCard(card, number);
      point = getPointTypesAutoMove(item, item.toCard + number, previous, card);
    } else {
      CardList* pile = pileOf(types, item.toType, number);
      pile->push_back(card);
      card->setListTypeIndex(item.toType, number);
      adjustAutoMoveCard(card, number);
      point = getPointTypes(card, item.toType, number, static_cast<int>(pile->size()) - 1);
    }
    points.push_back(point);
    previous = point;
  }
  // May add fan cards that the move itself does not name, so it waits until the loop has updated
  // the piles.
  addAutoMoveItem(item, replayCards, points);
  toTopList(replayCards);
  preAutoMoveTo(replayCards, item);
  if (logic == nullptr) return;
  runMove(cl2nl(replayCards), points, kReplayMoveSeconds, [this, item] { replayStepEnd(item); });
}

void CardGame::replayStepEnd(const PlayItem& item) {
  if (logic == nullptr) return;
  // The moving cards were raised to the top for the glide; the target pile gets its own drawing
  // order back.
  if (replayToPile != nullptr) adjustListZOrder(*replayToPile);
  // The item stays at the head of the list until its move has finished; removing it now makes
  // nextItem yield the following one.
  autoPlayManager.removeTopItem();
  const CardList none;
  afterAutoMoveTo(replayFromPile != nullptr ? *replayFromPile : none,
                  replayToPile != nullptr ? *replayToPile : none, item);
  // A used-up list ends the replay the same way as a cleared game.
  if (autoPlayManager.getCount() < 1) {
    clearGame();
    return;
  }
  if (isNextAutoMove(autoPlayManager.nextItem())) {
    autoMoveTo(false);
    return;
  }
  // Waits one replay step and then starts the next move with its flash.
  autoMoveCard();
}

void CardGame::tapAnime(TCard* card, std::function<void()> callback) {
  if (logic == nullptr || card == nullptr) return;
  // Without a highlight there is nothing to wait for, so the callback runs at once and the replay
  // goes on.
  if (tapHighlight == nullptr) {
    if (callback) callback();
    return;
  }
  const engine::Vec2 at = card->getPosition();
  // An earlier flash may still be running or have left the highlight faded and hidden, so its
  // actions are stopped and its opacity and visibility set anew.
  tapHighlight->stopAllActions();
  tapHighlight->setPosition(at.x, at.y + kFlashRaise * card->getBoundingBox().size.height);
  tapHighlight->setOpacity(255);
  tapHighlight->setVisible(true);
  std::weak_ptr<CardGame*> life = mLife;
  tapHighlight->runAction(engine::act::chain(
      {engine::act::fadeAway(kFlashSeconds), engine::act::conceal(), engine::act::call([life, callback] {
         if (!life.expired() && callback) callback();
       })}));
}

bool CardGame::onSingleTapBack() {
  // An open zoom takes the tap first, so closing it does not also switch the replay speed.
  if (!zoomCards.empty()) {
    CardList keep;
    cancelZoom(keep);
    return true;
  }
  if (!autoPlayMode) return false;
  // A wait already running keeps its old length; the new step counts from the next autoMoveCard.
  replayStep = isFast(replayStep) ? CardGame::kNormalReplayStep : CardGame::kFastReplayStep;
  playSE(Constant::SE::OK_S);
  updateDemoSpeedButton();
  return true;
}

void CardGame::updateDemoSpeedButton() {
  PlayScene* scene = playScene();
  if (scene == nullptr) return;
  const bool fast = isFast(replayStep);
  dimButton(scene->demoSpeed1Button, !fast);
  dimButton(scene->demoSpeed2Button, fast);
}
