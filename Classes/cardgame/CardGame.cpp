// The card game's life cycle, its static data, the base behaviour of the simple virtual operations,
// and its ways to the play screen (delays and moves).
#include "CardGame.h"

#include <algorithm>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

// Holds what the solitaire variants share: the start values of a game, neutral answers for
// operations a variant may leave alone, and guarded access to the play screen. The screen is
// reached through logic, and without one the game still works, with cards landing at once.
// Callbacks handed to the screen may outlive the game, so they carry a weak copy of mLife, and the
// end steps of moves also carry the round they began in. The undo stack, margins and auto-move
// stop are static, hence common to all games.
MyUndoManager CardGame::mUndoManager;
int CardGame::sPrevWinningDealGameId = -1;
int CardGame::sPrevWinningDealIndex = -1;
bool CardGame::mStopAutoMove = false;
int CardGame::leftMargin = 0;
int CardGame::rightMargin = 0;
int CardGame::topMargin = 0;
int CardGame::bottomMargin = 0;
int CardGame::bottomSpaceHeight = 0;

void CardGame::resetStaticState() {
  sPrevWinningDealGameId = -1;
  sPrevWinningDealIndex = -1;
  mStopAutoMove = false;
  leftMargin = rightMargin = topMargin = bottomMargin = 0;
  bottomSpaceHeight = 0;
}

CardGame::CardGame(int type) : gameType(type), mLife(std::make_shared<CardGame*>(this)) {
  // The flag is static, so a stop left by an earlier game would otherwise carry over into this
  // one.
  mStopAutoMove = false;
  const SolitaireOptions* options = SolitaireOptions::getInstance();
  stockLocate = options->stockLocate;
  compactCardGap = options->compactCardGap;
  maxCardWidth = 1024;
  const engine::Size window = engine::Runtime::instance().windowSize();
  // The shorter side gives the same card size in both orientations: 480 x 320 and 320 x 480 both
  // yield 320.
  const int minSide = static_cast<int>(std::min(window.width, window.height));
  // NOTE: virtual calls from the constructor reach the base versions, as intended here.
  CardGame::calcCardZoomSize(minSide);
  CardGame::startGame();
}

CardGame::~CardGame() = default;

// Resets the end-of-game flags and counters and the cards, but leaves score, play time and deal
// choice as they are.
void CardGame::startGame() {
  gameEnded = false;
  noMovesShown = false;
  cleared = false;
  idleTicks = 0;
  cardMoveCount = 0;
  useUndoCount = 0;
  resetCard();
}

void CardGame::resetCard() {
  for (TCard* card : allCards) card->reset();
}

// ---- Base behaviour of the simple operations ----

bool CardGame::onDragStart(TCard*) {
  return false;
}

// The base version marks just the given card and ignores wholePile; a null card gives an empty
// list.
CardList CardGame::toHighlight(TCard* card, bool on, bool /*wholePile*/) {
  if (card == nullptr) return {};
  card->toHighlight(on);
  return {card};
}

bool CardGame::isEnableTapAuto() {
  return true;
}
bool CardGame::onSingleTapNoWait(TCard*) {
  return false;
}
bool CardGame::onSingleTap(TCard*) {
  return false;
}
void CardGame::onDoubleTap(TCard*) {}
bool CardGame::onDrop(CardList&, TCard*) {
  return false;
}
// Closes the undo unit, so that the next move is recorded as a separate step.
void CardGame::afterOnDrop() {
  nextUndoUnit();
}
void CardGame::deselectCards(CardList&) {}
void CardGame::setStopAutoMove(bool stop) {
  mStopAutoMove = stop;
}
bool CardGame::onSingleTapInCard(CardList&) {
  return false;
}
CardList CardGame::findZoomCardArray(float, float) {
  return {};
}
void CardGame::onLongPress(TCard*) {}
// Lifts an earlier stop through the virtual setter, so a variant that overrides it is told as
// well.
void CardGame::preMoveCard() {
  setStopAutoMove(false);
}
void CardGame::updateScoreFrameType(int, int) {}
void CardGame::preDealCard() {}
void CardGame::displayGameTitle() {}
int CardGame::getNumDeck() {
  return 1;
}
int CardGame::getNumOpenLeftover() {
  return 1;
}
bool CardGame::clearCheck() {
  return false;
}
bool CardGame::isSupportHint() {
  return false;
}
void CardGame::setLeftoverOpenValue(TCard* card, int value) {
  card->setValue1(value);
}
bool CardGame::isGameOver() {
  return false;
}
bool CardGame::isPointContinued() {
  return false;
}
bool CardGame::isAutoMoveItem(const PlayItem&) {
  return false;
}

// Folds 2 onto 0 and 3 onto 1; other values pass unchanged.
int CardGame::adjustStockLocate(int locate) {
  if (locate == 2) return 0;
  if (locate == 3) return 1;
  return locate;
}

bool CardGame::inPlay() const {
  return logic != nullptr && logic->mPlaying;
}

// ---- The play screen ----

PlayScene* CardGame::playScene() const {
  return logic != nullptr ? logic->mPlayScene : nullptr;
}

engine::Node* CardGame::playArea() const {
  PlayScene* scene = playScene();
  return scene != nullptr ? scene->playArea : nullptr;
}

double CardGame::now() {
  return engine::Clock::monotonic();
}

// Without a play screen, done runs before this method returns; with one, it runs later from the
// animation. Callers must cope with both. Surplus nodes or points are ignored in the detached
// case.
void CardGame::runMove(const std::vector<engine::Node*>& nodes, const PointList& points, float seconds,
                       std::function<void()> done) {
  PlayScene* scene = playScene();
  if (scene == nullptr) {
    // Detached (a headless check): the cards land at once.
    for (size_t i = 0; i < nodes.size() && i < points.size(); ++i) nodes[i]->setPosition(points[i]);
    if (done) done();
    return;
  }
  std::weak_ptr<CardGame*> life = mLife;
  scene->runActionMoveAnimeWithImtesPointsDuration(
      nodes, points, seconds,
      [life, round = mMoveRound, done] {
        // Locking keeps the token alive, not the game itself. The round was copied when the move
        // began: if it was 4 and dropPendingMoveSteps() has since made it 5, done is skipped.
        const std::shared_ptr<CardGame*> game = life.lock();
        if (game && (*game)->mMoveRound == round && done) done();
      },
      0);
}

void CardGame::dropPendingMoveSteps() {
  // Raised before the cards are stopped, so an end step that fires during the stopping already
  // counts as outdated.
  ++mMoveRound;
  for (TCard* card : allCards) card->resetAtMove();
  for (TCard* card : specialCards) card->resetAtMove();
}

// Unlike runMove(), this drops the callback when there is no play screen. It does not compare the
// move round either, so dropPendingMoveSteps() does not cancel it.
void CardGame::runAfter(float seconds, std::function<void()> callback) {
  PlayScene* scene = playScene();
  if (scene == nullptr) return;
  std::weak_ptr<CardGame*> life = mLife;
  scene->runActionDelayed(
      [life, callback] {
        if (!life.expired()) callback();
      },
      seconds);
}

bool CardGame::isPossibleTable() {
  std::vector<int> seen;
  size_t placed = 0;
  for (auto& [type, piles] : createTypesLists()) {
    for (CardList* pile : piles) {
      for (TCard* card : *pile) {
        // Cards outside allCards are neither counted nor checked for repeats.
        if (std::find(allCards.begin(), allCards.end(), card) == allCards.end()) continue;
        if (std::find(seen.begin(), seen.end(), card->key) != seen.end()) return false;
        seen.push_back(card->key);
        ++placed;
      }
    }
  }
  // Repeated keys were refused above, so equal counts mean that no card is missing: 51 placed out
  // of 52 fails.
  return placed == allCards.size();
}
