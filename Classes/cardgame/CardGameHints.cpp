// Hints: the variants' dead-end search reports each move it finds; while a hint is wanted those
// reports are collected and the cards involved wiggle.
#include "CardGame.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"

namespace {

constexpr const char* kNoMoreMoves = "手詰まりです...";
constexpr float kNoMoreMovesSeconds = 2.0f;

}  // namespace

void CardGame::registHint(TCard* from, TCard* to) {
  if (!SolitaireOptions::getInstance()->enableHint || !hintSearch) return;
  if (from != nullptr) hintCards.push_back(from);
  if (to != nullptr) hintCards.push_back(to);
}

bool CardGame::isExistHint() {
  hintSearch = true;
  const bool noMove = isGameOver();
  hintSearch = false;
  return !noMove;
}

void CardGame::showHint() {
  if (TCard::inHint) return;
  hintCards.clear();
  isExistHint();
  if (hintCards.empty()) {
    if (PlayScene* scene = playScene())
      MyHelpers::toast(scene, LocalizedString(kNoMoreMoves), kNoMoreMovesSeconds);
    return;
  }
  const bool moving = std::any_of(hintCards.begin(), hintCards.end(),
                                  [](TCard* card) { return card->getNumberOfRunningActions() > 0; });
  if (moving) return;
  playSE(Constant::SE::SE_HINT);
  TCard::showHint(hintCards);
}
