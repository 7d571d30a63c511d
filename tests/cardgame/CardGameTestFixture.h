// A card game on a controller, either headless (no play screen: moves land at once) or on a live
// play screen in the running scene (moves take engine time, stepped on the manual clock).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/foundation/Toast.h"
#include "Classes/screens/PlayScene.h"
#include "TestTableGame.h"
#include "engine/base/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "engine/scene/Node.h"
#include "support/FileRootsGuard.h"
#include "support/PlayTable.h"
#include "support/TempFolder.h"

namespace cardtest {

/// Everything a test compares of a table: each pile's cards with their state, score and redeals.
struct TableSnapshot {
  using CardState = std::tuple<int, int, int, int, bool, bool,
                               int>;  // pile type, pile, key, index, open, touchable, value1
  std::vector<std::vector<CardState>> piles;
  int score = 0;
  int restLeftover = 0;
  bool operator==(const TableSnapshot&) const = default;
};

inline TableSnapshot snapshot(TestTableGame& game) {
  TableSnapshot shot;
  for (auto& [type, piles] : game.createTypesLists()) {
    for (size_t p = 0; p < piles.size(); ++p) {
      std::vector<TableSnapshot::CardState> cards;
      for (const TCard* c : *piles[p]) {
        cards.emplace_back(type, static_cast<int>(p), c->key, c->listIndex * 1000 + c->listType, c->open,
                           c->touchable, c->value1);
      }
      shot.piles.push_back(cards);
    }
  }
  shot.score = game.scorePoint;
  shot.restLeftover = game.restLeftover;
  return shot;
}

enum class Screen { None, Live };

class CardGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    files.setWritablePath(writable.path() + "/");
    // The packaged layouts, so the play screen's toasts are built from their own file.
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published"});
    registerCardFrames();
    SolitaireOptions* options = SolitaireOptions::getInstance();
    *options = savedOptions();
    engine::seedRandom(7);
  }

  void TearDown() override { table.close(); }

  /// The plain toast shown on the node, or null when none is shown.
  static const Toast* shownToast(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
      if (auto* toast = dynamic_cast<const Toast*>(child)) return toast;
    }
    return nullptr;
  }

  /// A running 320 x 480 play screen with a 320 x 420 play area, one frame in.
  PlayScene* openScreen() { return table.openScreen({320, 420}); }

  /// A dealt game, started (playing); dealIndex -1 picks from the database or shuffles.
  TestTableGame* deal(Screen screen = Screen::None, int dealIndex = -1, int kind = 5) {
    return start<TestTableGame>(screen, dealIndex, kind);
  }

  /// A test game of that class, dealt and started as deal() does.
  template <class Game>
  Game* start(Screen screen, int dealIndex = -1, int kind = 5) {
    if (screen == Screen::Live) {
      openScreen();
    } else {
      table.close();
    }
    auto* game = new Game(kind);
    table.makeController(kind, -1, dealIndex, game);
    logic->setup();
    logic->start();
    return game;
  }

  /// Steps the engine in frames of 0.025 s.
  void run(double seconds) { play_test::PlayTable::run(float(seconds)); }

  static SolitaireOptions savedOptions() {
    static const SolitaireOptions defaults = *SolitaireOptions::getInstance();
    return defaults;
  }

  engine::testsupport::FileRootsGuard fileRoots;
  engine::testsupport::TempFolder writable{"cardgame-model"};
  play_test::PlayTable table{1.7e9};
  Solitaire::GameLogic*& logic = table.logic;
};

}  // namespace cardtest
