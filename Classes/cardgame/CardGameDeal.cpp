// The layout pass and first deal, the building of the decks, and the opening animation that flies the
// cards in from above the table.
#include "CardGame.h"

#include <algorithm>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

// Deals, or lays the table out again, only when nothing holds the game: no popup, no positive
// firstFlow, no running pause. While held it only clears mPlaying. applyingOptions overrides the
// hold, so new options reach the table even under an open popup.
void CardGame::startGameOrStop(int areaWidth, int areaHeight) {
  const bool held = PlayScene::playPopup || PlayScene::gameSelectPopup || PlayScene::firstFlow > 0 ||
                    (logic != nullptr && logic->mPauseStartTime != 0);
  if (!held || applyingOptions) {
    dealStartGame(areaWidth, areaHeight);
    return;
  }
  if (logic != nullptr) logic->mPlaying = false;
}

// Serves both the first deal and every later layout pass; an empty allCards tells them apart.
// addMargin and applyCardGap change their fields in place, so each pass must give them fresh
// values and call each just once.
void CardGame::dealStartGame(int areaWidth, int areaHeight) {
  bottomSpaceHeight = 0;
  updateScoreFrameType(areaWidth, areaHeight);
  updateLocateInfo(areaWidth, areaHeight);
  addMargin();
  applyCardGap();
  engine::Node* area = playArea();
  if (autoPlayMode && tapHighlight == nullptr && area != nullptr) {
    tapHighlight = MyHelpers::createSprite("card_tap_highlight");
    if (tapHighlight != nullptr) {
      tapHighlight->setVisible(false);
      area->addChild(tapHighlight, 260);
    }
  }
  if (allCards.empty()) {
    createAllCards();
    shuffleCards();
    displayGameTitle();
    if (logic != nullptr) logic->toastDealInfo();
    preDealCard();
    dealCard();
    PlayScene* scene = playScene();
    if (scene != nullptr && scene->gameNameLabel != nullptr) {
      scene->gameNameLabel->setText(scene->gameNameLabel->getText() + " " + scene->mDealText);
    }
    return;
  }
  // Read before the lists are cleared, because afterZoomMode shows the stock counter again and is
  // wanted only if a zoom had hidden it. The saved zoom positions belong to the previous geometry
  // and are dropped.
  const bool zoomOpen = !zoomCards.empty();
  zoomCards.clear();
  zoomPositions.clear();
  if (zoomOpen) afterZoomMode();
  initPointCards();
  if (stockLabel != nullptr) setupStockText();
}

void CardGame::createAllCards() {
  // The variants' deal adds the cards to the play area; until then the frame's release pool keeps them.
  int first = 1;
  for (int deck = 0; deck < getNumDeck(); ++deck) {
    for (int suit = 0; suit < 4; ++suit) {
      for (int number = 1; number <= 13; ++number) {
        TCard* card = TCard::create(number, suit);
        if (card == nullptr) continue;
        // Keys start at 1 and are unique across decks. In the first deck, suit 2 number 5 gets 1 +
        // 26 + 4 = 31 and the joker gets 53; with jokers the second deck then starts at 54,
        // without them at 53.
        card->key = first + 13 * suit + number - 1;
        allCards.push_back(card);
      }
    }
    if (withJokers) {
      TCard* joker = TCard::create(-1, TCard::kJokerType);
      if (joker != nullptr) {
        joker->key = first + 52;
        allCards.push_back(joker);
      }
    }
    first += withJokers ? 53 : 52;
  }
}

// Saves where each card belongs, stacks all cards above the table and starts a chain run by move
// callbacks: gather in the centre, startupPhase2, startupPhase3, startupFinish. The cards must
// already be dealt, since their current positions and z-orders become the targets.
void CardGame::startAnime() {
  startingUp = true;
  timerStopped = true;
  if (stockLabel != nullptr) stockLabel->setVisible(false);
  if (stockLabelBack != nullptr) stockLabelBack->setVisible(false);
  const engine::Node* area = playArea();
  const engine::Size size = area != nullptr ? area->getContentSize() : engine::Size();
  const int w = TCard::mStandardWidth;
  const int h = static_cast<int>(w * 1.5);
  const engine::Vec2 start(size.width * 0.5f - w / 2, size.height + h);
  // zOrders and targets are matched to allCards by index, so allCards must keep its order until
  // startupFinish has run.
  mStartup = StartupState();
  mStartup.width = size.width;
  const engine::Vec2 stockPoint = getLeftoverPoint();
  for (TCard* card : allCards) {
    mStartup.zOrders.push_back(card->getLocalZOrder());
    const bool inStock = std::find(leftoverCards.begin(), leftoverCards.end(), card) != leftoverCards.end();
    mStartup.targets.push_back(inStock ? stockPoint : card->getPosition());
    card->setPosition(start);
  }
  PlayScene* scene = playScene();
  // With a saved game to restore, no flight starts here: the cards stay above the table, and
  // startingUp and timerStopped stay set.
  if (scene != nullptr && scene->hasSavedGameToRestore()) return;
  dealAnimating = true;
  toTopList(allCards);
  // With at most one stock entry, an open last card is turned face down for the flight;
  // startupFinish opens it again.
  if (leftoverCards.size() <= 1 && !allCards.empty() && allCards.back()->isOpen()) {
    mStartup.flipped = allCards.back();
    mStartup.flipped->toClose();
  }
  if (!leftoverCards.empty()) leftoverCards.front()->setVisible(false);
  const engine::Vec2 centre(size.width * 0.5f - w / 2, size.height * 0.5f - h / 2);
  runMove(cl2nl(allCards), PointList(allCards.size(), centre), 0.4f, [this] { startupPhase2(); });
}

// Sends the cards outside the stock from the centre to their targets, starting 0.03 s apart and
// flying 0.4 s each. With ten such cards the last leaves at 0.27 s, lands at about 0.67 s and
// triggers startupPhase3.
void CardGame::startupPhase2() {
  const unsigned int sound = Sound::getInstance()->playSE(Constant::SE::SE_MOVE);
  PlayScene* scene = playScene();
  if (scene != nullptr) scene->mEffectId = sound;
  std::vector<size_t> flying;
  for (size_t i = 0; i < allCards.size(); ++i) {
    if (std::find(leftoverCards.begin(), leftoverCards.end(), allCards[i]) == leftoverCards.end())
      flying.push_back(i);
  }
  if (flying.empty()) {
    // Every card was dealt into the stock: only the stock's own flight is left.
    startupPhase3();
    return;
  }
  for (size_t n = 0; n < flying.size(); ++n) {
    TCard* card = allCards[flying[n]];
    const engine::Vec2 target = mStartup.targets[flying[n]];
    const bool last = n + 1 == flying.size();
    // The delayed call holds a raw this, so it checks mLife first and does nothing once the game
    // is gone.
    std::weak_ptr<CardGame*> life = mLife;
    auto fly = [this, life, card, target, last] {
      if (life.expired()) return;
      runMove(cl2nl({card}), {target}, 0.4f, [this, last] {
        if (last) startupPhase3();
      });
    };
    if (n == 0 || scene == nullptr) {
      fly();
    } else {
      runAfter(0.03f * static_cast<float>(n), fly);
    }
  }
}

void CardGame::startupPhase3() {
  if (leftoverCards.size() < 2) {
    startupFinish();
    return;
  }
  // The front entry is left out of the flight; it stays hidden until startupFinish shows it.
  CardList stock(leftoverCards.begin() + 1, leftoverCards.end());
  runMove(cl2nl(stock), PointList(stock.size(), getLeftoverPoint()), 0.2f, [this] { startupFinish(); });
}

void CardGame::startupFinish() {
  for (size_t i = 0; i < allCards.size() && i < mStartup.zOrders.size(); ++i) {
    allCards[i]->setLocalZOrder(mStartup.zOrders[i]);
  }
  timerStopped = false;
  if (!leftoverCards.empty()) leftoverCards.front()->setVisible(true);
  if (mStartup.flipped != nullptr) mStartup.flipped->toOpen();
  mStartup.flipped = nullptr;
  const engine::Node* area = playArea();
  // The targets were computed for the width at the start, so a width change during the flight
  // calls for a new layout.
  if (area != nullptr && area->getContentSize().width != mStartup.width) {
    setup(static_cast<int>(area->getContentSize().width), static_cast<int>(area->getContentSize().height));
  }
  // NOTE: the history of an earlier game is dropped with undo off too, so that none of its records
  // can count a move or be undone in this one (nothing is recorded while undo is off).
  mUndoManager.startUndoSession();
  afterStartupAnime();
}

void CardGame::afterStartupAnime() {
  Sound::getInstance()->stopAllSE();
  PlayScene* scene = playScene();
  if (scene != nullptr) scene->mEffectId = 0;
  dealAnimating = false;
  autoPlayManager.recording = false;
  if (autoPlayMode) {
    if (scene != nullptr) {
      for (engine::PushButton* button :
           {scene->demoStopButton, scene->demoSpeed1Button, scene->demoSpeed2Button}) {
        if (button != nullptr) button->setVisible(true);
      }
    }
    updateDemoSpeedButton();
  } else {
    autoPlayManager.clear();
  }
  // Order matters: afterZoomMode shows both counter parts whatever the count, then updateStockInfo
  // hides them again if the stock is empty.
  if (stockLabel != nullptr || stockLabelBack != nullptr) {
    afterZoomMode();
    updateStockInfo();
  }
  mStopAutoMove = false;
  autoMoveCard();
  if (!autoPlayMode) clearCheck();
  // Cleared last, so autoMoveCard and clearCheck above still run with startingUp set.
  startingUp = false;
}
