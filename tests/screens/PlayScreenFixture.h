// A game on a live play screen, for the play screen's own tests: popups and toasts are cleared after
// each test, and start links are off.
#pragma once

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/screens/PlayScene.h"
#include "cardgame/CardGameTestFixture.h"

namespace cardtest {

class PlayScreenTest : public CardGameTest {
 protected:
  void SetUp() override {
    CardGameTest::SetUp();
    MyOSService::setUrlPlayStart(false);
  }
  void TearDown() override {
    MyHelpers::resetPopupsAndToasts();
    CardGameTest::TearDown();
  }
  /// A game on a live play screen, past its opening animation, with its clock running.
  TestTableGame* playing() {
    TestTableGame* game = deal(Screen::Live);
    run(3);
    game->firstMoveCard();
    return game;
  }
  PlayScene* scene() { return logic->mPlayScene; }
};

}  // namespace cardtest
