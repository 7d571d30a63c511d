// What happens around every move: the input hooks, the common end of a move, the first move that
// starts the clock, the one-second clock tick, points and the clear bonus, the landing effect on a
// foundation, and the end of a game, cleared or stuck.
#include "CardGame.h"

#include <algorithm>
#include <cstring>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/ParticleEmitter.h"

namespace {
// Toast text for a table with no moves left that undo or continued points still keep in play.
const char* const kNoMoves = "手詰まりです...";
}  // namespace

// ---- Input hooks ----

bool CardGame::preSingleTap(TCard*) {
  // With undo on, a tap after the no-moves notice runs the clear check again. Its result is
  // dropped: this hook returns true either way.
  if (isEnableUndo() && noMovesShown) clearCheck();
  return true;
}

void CardGame::afterOnSingleTap() {
  nextUndoUnit();
}

bool CardGame::afterCancelDrag() {
  if (isEnableUndo() && noMovesShown) return clearCheck();
  return false;
}

void CardGame::playSE(const char* name) {
  if (name == nullptr) return;
  // The names are compared as text, since equal names need not be the same pointer. Muting drops
  // the cancel sound and no other.
  if (muteCancelSound && std::strcmp(name, Constant::SE::SE_CANCEL) == 0) return;
  Sound::getInstance()->playSE(name);
}

// ---- End of a move ----

void CardGame::afterMoveCard() {
  afterMoveCard(true);
}

void CardGame::afterMoveCard(bool userMove) {
  // In a replay this only schedules the next step; otherwise it calls the automatic stock opening,
  // and the clear check follows. A move that is not the user's neither starts the clock nor runs
  // the check.
  autoMoveCard();
  if (userMove) {
    if (!firstMoved) firstMoveCard();
    clearCheck();
  }
  setStopAutoMove(false);
}

void CardGame::autoMoveCard() {
  if (autoPlayMode) {
    // The callback may outlive the game, so it tests the life token before it reads the member
    // logic.
    std::weak_ptr<CardGame*> life = mLife;
    runAfter(replayStep, [this, life] {
      if (!life.expired() && logic != nullptr) autoMoveTo(true);
    });
    return;
  }
  autoOpenStockImpl();
}

// ---- Clock and counters ----

void CardGame::firstMoveCard() {
  // Both flags must be set before updateTime, which would otherwise take its stopped branch and
  // only redraw.
  firstMoved = true;
  idleTicks = 0;
  startTime = now();
  timerStopped = false;
  updateTime();
  if (logic != nullptr) logic->startRepeatTimer();
}

void CardGame::updateTime() {
  if (timerStopped || !firstMoved) {
    // While the clock stands, the start slides along with the present, so waiting time is not
    // counted later.
    startTime = now();
    idleTicks = 0;
    scoreDisplay.drawScore();
    return;
  }
  // Read before updateScore passes on the new seconds; the idle test below needs the old value.
  const int shownBefore = scoreDisplay.seconds;
  // With 40 seconds saved and a start 3 seconds ago, the play time is 43.
  const double elapsed = now() - startTime + savedPlayTime;
  playTime = elapsed;
  updateScore(static_cast<int>(elapsed));
  const bool autoHint = SolitaireOptions::getInstance()->enableAutoHint && isSupportHint();
  // An update within the second already shown, such as one from addScore between ticks, resets the
  // count. One that finds another second adds 1, and a count of 7 brings the hint.
  if (autoHint) idleTicks = static_cast<int>(elapsed) == shownBefore ? 0 : idleTicks + 1;
  scoreDisplay.drawScore();
  if (autoHint && idleTicks >= 7) {
    idleTicks = 0;
    showHint();
  }
}

void CardGame::updateScore(int seconds) {
  // An ended game keeps the seconds it last showed, even though addScore still runs updateTime for
  // the bonus.
  if (gameEnded) seconds = scoreDisplay.seconds;
  if (scoreDisplay.mode == 0) {
    scoreDisplay.updateScoreTime(seconds);
  } else {
    scoreDisplay.updateScorePoint(seconds, scorePoint);
  }
}

void CardGame::updateCardMoveCount() {
  scoreDisplay.updateMoveCount(cardMoveCount);
  scoreDisplay.updateRedealCount(restLeftover);
  scoreDisplay.drawScore();
}

void CardGame::addScore(int points) {
  if (scoreDisplay.mode == 0) return;
  addUndoItemScoreAdd(points);
  scorePoint += points;
  scoreDisplay.setScorePoint(scorePoint);
  updateTime();
}

void CardGame::addClearBonus() {
  if (scoreDisplay.mode != 1) return;
  const int seconds = scoreDisplay.seconds;
  // Whole-number division: a clear at 100 seconds with two undos earns 7000 + 1000. Below one
  // second the time part is 0, which also avoids dividing by zero.
  addScore(seconds >= 1 ? 700000 / seconds : 0);
  addScore(3000 / (useUndoCount + 1));
}

// ---- Foundation landing effect ----

void CardGame::afterMoveToAlignmentAnime(TCard* card, const engine::Vec2& at, bool rotate) {
  if (card == nullptr) return;
  if (rotate) {
    card->runAction(engine::act::turnBy(0.3f, 360));
    return;
  }
  const size_t index = static_cast<size_t>(std::max(0, card->getListIndex()));
  if (foundationEffectTimes.size() <= index) foundationEffectTimes.resize(index + 1, 0.0);
  const double time = now();
  // Zero marks a foundation without an effect so far. Two cards landing on one foundation 0.2
  // seconds apart give a single burst.
  if (foundationEffectTimes[index] != 0 && time - foundationEffectTimes[index] < 0.3) return;
  foundationEffectTimes[index] = time;
  engine::Node* area = playArea();
  if (area == nullptr) return;
  for (const char* file : {"light_candy.plist", "ring_candy.plist"}) {
    engine::ParticleEmitter* effect = engine::ParticleEmitter::create(file);
    if (effect == nullptr) continue;
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    area->addChild(effect, 111);
  }
}

// ---- End of a game ----

bool CardGame::gameOverCheck() {
  if (!isGameOver()) {
    noMovesShown = false;
    return false;
  }
  // A stuck game that can go on is not over: it gets the notice and the flag that the input hooks
  // read, and the result stays false.
  if (isEnableUndo() || isPointContinued()) {
    noMovesShown = true;
    if (PlayScene* scene = playScene()) MyHelpers::toast(scene, LocalizedString(kNoMoves), 2.0f);
    return false;
  }
  if (logic != nullptr) logic->gameOver(false);
  return true;
}

void CardGame::endGame() {
  if (gameEnded) return;
  autoCompleting = false;
  gameEnded = true;
  if (stockLabel != nullptr) stockLabel->setVisible(false);
  if (stockLabelBack != nullptr) stockLabelBack->setVisible(false);
}

void CardGame::clearGame() {
  // Guards against paying the bonus and reporting the end twice; the overload below does not test
  // the flag itself.
  if (cleared) return;
  clearGame(0.0f);
}

void CardGame::clearGame(float /*unused*/) {
  // Comes first because it freezes the seconds from which the bonus is worked out.
  endGame();
  cleared = true;
  addClearBonus();
  Sound::getInstance()->stopSE(loopSoundId);
  if (logic != nullptr) logic->gameOver(true);
}
