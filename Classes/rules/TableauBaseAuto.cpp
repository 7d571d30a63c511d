// TableauBase: the automatic moves to the foundations with their burst timing, the popup after the
// first automatic move, the automatic finish, the Klondike no-move test and hint search, and the
// hooks through which a replayed move list reaches the columns and foundations.
#include "Classes/rules/TableauBase.h"

#include <algorithm>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/KlondikeRules.h"
#include "Classes/screens/PlayScene.h"

namespace {

constexpr const char* kAutoMovedKey = "autoAlignmentMoved";
constexpr const char* kAutoMovePopup = "PopupAutoMoveConfirm.ccbi";
constexpr int kKeepAutoMoves = 1;
constexpr int kPopupLabels = 11;
// Requests closer than this belong to one burst; from the fourth move of a burst on, the wait is short.
constexpr double kBurstSeconds = 1.0;
// Waits in seconds. The count behind the shorter one rises when a scheduled move runs, not when it
// is requested, so several requests made before the first one runs all get 0.5.
constexpr float kFirstWait = 0.5f;
constexpr float kBurstWait = 0.15f;

}  // namespace

bool TableauBase::isMoveToAlignment(TCard* card) {
  return findDropAlignmentIndex(card, -1) >= 0;
}

// A true answer makes answerSearch stop and report that a move is left, even when automatic moves
// are off and nothing was scheduled. A false answer lets it try the next card.
bool TableauBase::autoMoveToAlignment(TCard* card, int foundationIndex) {
  if (!SolitaireOptions::getInstance()->autoAlignmentCard && !autoPlayMode) return true;
  if (!firstMoved) return false;
  if (card->noAutoMove || mStopAutoMove) return false;
  const double now = CardGame::now();
  float wait = kFirstWait;
  // With three moves already run and a request 0.6 s after the last one, the count is 3 and the
  // wait drops to 0.15 s. After a gap of 1.2 s the count restarts at 0 and the wait is 0.5 s
  // again.
  if (now - lastAutoMoveTime > kBurstSeconds) {
    autoMoveCount = 0;
  } else if (autoMoveCount > 2) {
    wait = kBurstWait;
  }
  lastAutoMoveTime = now;
  if (card->getListType() == LISTTYPE_ALIGNMENT) return true;
  PlayScene* scene = playScene();
  if (scene == nullptr) return false;
  // Input stays refused while the move waits, so requests do not pile up.
  ++pendingAutoMoves;
  startingUp = true;
  // The delayed call captures a raw this, so it first checks the life token and does nothing once
  // that has expired. The Ref holds the card until then.
  std::weak_ptr<CardGame*> life = lifeToken();
  engine::Ref<TCard> kept(card);
  scene->runActionDelayed(
      [this, life, kept, foundationIndex] {
        if (!life.expired()) runScheduledAutoMove(kept.get(), foundationIndex);
      },
      wait);
  return true;
}

// The table may have changed during the wait, so the card is checked again here: it must still be
// a top card, off the foundations and not in the player's drag.
void TableauBase::runScheduledAutoMove(TCard* card, int foundationIndex) {
  --pendingAutoMoves;
  const std::vector<TCard*> dragged = logic != nullptr ? logic->mDragCards : std::vector<TCard*>{};
  const bool gone = mStopAutoMove || card->getListType() == LISTTYPE_ALIGNMENT || !isTopCard(card) ||
                    std::find(dragged.begin(), dragged.end(), card) != dragged.end();
  // A card still running an action is left alone, unless that action is only a fan adjustment;
  // that one is stopped below before the card moves.
  const bool flying = !card->adjusting && card->getNumberOfRunningActions() > 0;
  if (!gone && !flying) {
    ++autoMoveCount;
    card->stopAllActions();
    if (moveToAlignment(card, foundationIndex, true)) {
      afterOnDrop();
      if (!GameUser::getInstance()->autoAlignmentMoved) autoAlignmentMoveFirst();
    }
  }
  // NOTE: the move's own end-of-move test may have scheduled the next automatic move; input stays
  // refused until none waits.
  if (pendingAutoMoves <= 0) {
    // Example: one waiting move brings the count from 1 to 0, its end test schedules another and
    // the count is 1 again, so this block is skipped and input stays refused.
    pendingAutoMoves = 0;
    startingUp = false;
  }
}

void TableauBase::autoAlignmentMoveFirst() {
  // Both the live flag and the stored key are set before the popup is tried, so later automatic
  // moves no longer come here.
  GameUser::getInstance()->autoAlignmentMoved = true;
  MyUserDefault::getInstance()->setBoolForKey(kAutoMovedKey, true);
  PlayScene* scene = playScene();
  if (scene == nullptr) return;
  const float wait = autoCompleting || autoMoveCount > 2 ? 0.08f : 0.1f;
  MyHelpers::delay(
      wait, [] { TableauBase::showAutoMovePopup(); }, scene);
}

void TableauBase::showAutoMovePopup() {
  PlayScene* scene = PlayScene::getCurrentScene();
  if (scene == nullptr) return;
  PopupMenuCCB* popup = PopupMenuCCB::createLayer(kAutoMovePopup);
  if (popup == nullptr) return;
  MyHelpers::changeLabelsLineHeight(MyHelpers::findByTagAll(popup, kPopupLabels), 1.3f);
  // The cards stay in view while the question is up.
  scene->mSettingOpen = true;
  // The scene is looked up again because the answer arrives later. Any answer other than 1
  // switches automatic moves off and saves that choice.
  popup->callback = [](int answer) {
    if (PlayScene* live = PlayScene::getCurrentScene()) live->mSettingOpen = false;
    if (answer == kKeepAutoMoves) return;
    SolitaireOptions* options = SolitaireOptions::getInstance();
    options->autoAlignmentCard = false;
    options->save();
  };
  MyHelpers::addPopupLayer(scene, popup);
}

// Each call sends up at most one card: the first column top, from column 0 on, that a foundation
// accepts. The sound flag keeps later steps from starting the sound again.
void TableauBase::autoOpenAll() {
  autoCompleting = true;
  if (!autoFinishSoundOn) {
    loopSoundId = Sound::getInstance()->playSE(Constant::SE::SE_MOVE);
    autoFinishSoundOn = true;
  }
  for (CardList& pile : shuffleLists) {
    if (int(pile.size()) <= firstRealIndex(pile)) continue;
    if (!moveToAlignment(pile.back(), -1, false)) continue;
    ++cardMoveCount;
    updateCardMoveCount();
    return;
  }
}

bool TableauBase::isGameOverForKondike() {
  return answerSearch(KlondikeRules::searchMoves(
      snapshot(), hintSearch ? TableauRules::Search::Hints : TableauRules::Search::DeadEnd));
}

bool TableauBase::answerEnd(TableauRules::End end, bool whenFinishing) {
  switch (end) {
    case TableauRules::End::Playing:
      gameOverCheck();
      return false;
    case TableauRules::End::Cleared:
      clearGame();
      return true;
    case TableauRules::End::Finish:
      if (noAutoClear()) return false;
      // autoOpenAll sets autoCompleting before it moves a card, so an end test reached from that
      // move does not start a nested step.
      if (!autoCompleting) autoOpenAll();
      return whenFinishing;
  }
  return false;
}

bool TableauBase::answerSearch(const TableauRules::SearchResult& r) {
  if (hintSearch) {
    // A hint search returns before the foundation moves below, so asking for hints never moves a
    // card.
    for (const TableauRules::Hint& h : r.hints)
      registHint(cardOf(h.card), h.target ? cardOf(*h.target) : nullptr);
    return r.noMoveLeft;
  }
  // The first card the game may send up by itself goes; any of them means a move is left.
  for (const TableauRef& ref : r.foundationMoves) {
    TCard* card = cardOf(ref);
    if (card != nullptr && autoMoveToAlignment(card, -1)) return false;
  }
  // If every candidate was refused, the list is still not empty, so the answer is false even when
  // noMoveLeft is true.
  return r.foundationMoves.empty() && r.noMoveLeft;
}

// ---- Replay hooks ----

CardGame::TypesLists TableauBase::createTypesLists() {
  // The lists hold the addresses of the piles themselves, so they go stale if either vector is
  // resized.
  TypesLists lists = CardGame::createTypesLists();
  if (!alignmentLists.empty()) {
    for (CardList& pile : alignmentLists) lists[int{LISTTYPE_ALIGNMENT}].push_back(&pile);
  }
  if (!shuffleLists.empty()) {
    for (CardList& pile : shuffleLists) lists[int{LISTTYPE_SHUFFLE}].push_back(&pile);
  }
  return lists;
}

engine::Vec2 TableauBase::getPointTypes(TCard* card, int listType, int listIndex, int position) {
  const engine::Vec2 p = CardGame::getPointTypes(card, listType, listIndex, position);
  if (p.x != -1 || p.y != -1) return p;
  // The base card at 0 and the first real card at 1 share row 0; position 2 is the first to be
  // placed a step below another card.
  if (listType == LISTTYPE_SHUFFLE) return getShufflePointAdjust(listIndex, position < 2 ? 0 : position);
  if (listType == LISTTYPE_ALIGNMENT) return getAlignmentPoint(listIndex, position);
  return p;
}

void TableauBase::afterAutoMoveTo(const CardList&, const CardList&, const PlayItem& item) {
  auto openTop = [this](int index) {
    // column answers null for an index outside the columns, and a pile with only its base card has
    // nothing to turn up.
    const CardList* pile = column(index);
    if (pile != nullptr && int(pile->size()) > firstRealIndex(*pile) && !pile->back()->isOpen())
      pile->back()->toOpen();
  };
  const bool fromColumn = item.fromType == LISTTYPE_SHUFFLE;
  const bool toColumn = item.toType == LISTTYPE_SHUFFLE;
  if (fromColumn) openTop(item.fromIndex);
  // Index 99 names no single column here: the top of every column is turned up.
  if (toColumn && item.toIndex == 99) {
    for (int c = 0; c < shuffleCount; ++c) openTop(c);
  } else if (toColumn) {
    openTop(item.toIndex);
  }
  if (fromColumn || toColumn) adjustRowAll();
}
