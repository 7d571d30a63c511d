// Klondike and Freecell rule questions on full tables: the dead-end test and the hint search, as
// isGameOver runs them after every move and for every hint, both as pure functions and through the
// real games on a dealt table; and one automatic-move pass, a column top sent to its foundation
// with the end-of-move test that move runs (goal: each under 20 microseconds).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/rules/Freecell.h"
#include "Classes/rules/FreecellRules.h"
#include "Classes/rules/Klondike.h"
#include "Classes/rules/KlondikeRules.h"
#include "cardgame/TestTableGame.h"
#include "support/DealtGame.h"
#include "support/PlayTable.h"

namespace {

TableauCard card(int number, int suit, bool open = true) {
  return {number, suit, open};
}

// A full Klondike table where nothing moves on the table: black column tops that take nothing
// and go nowhere, a black waste top, 23 cards on the stock. The test must look at everything.
TableauTable stuckKlondike() {
  TableauTable t;
  const int tops[][2] = {{9, 0}, {9, 2}, {7, 0}, {7, 2}, {5, 0}, {5, 2}, {11, 0}};
  int filler = 0;
  for (int c = 0; c < 7; ++c) {
    TableauPile column;
    for (int k = 0; k < c; ++k, ++filler)
      column.push_back(card(2 + filler % 11, 1 + 2 * (filler % 2), false));
    column.push_back(card(tops[c][0], tops[c][1]));
    t.columns.push_back(column);
  }
  t.foundations.assign(4, {});
  for (int i = 0; i < 23; ++i) t.stock.push_back(card(2 + i % 12, i % 4, false));
  t.waste.push_back(card(12, 2));
  return t;
}

// Eight columns of six black cards (no run longer than one card, nothing fits anything), four
// black cards in the free cells: the dead-end test looks at every card of every column.
TableauTable stuckFreecell() {
  TableauTable t;
  for (int c = 0; c < 8; ++c) {
    TableauPile column;
    for (int k = 0; k < 6; ++k) column.push_back(card(2 + (c + 2 * k) % 12, (c + k) % 2 == 0 ? 0 : 2));
    t.columns.push_back(column);
  }
  t.foundations.assign(4, {});
  for (int n = 0; n < 4; ++n) t.freeCells.push_back({card(3 + n, n % 2 == 0 ? 0 : 2)});
  return t;
}

// A dealt Freecell table in suit order: plenty of moves for the hint search to report.
TableauTable dealtFreecell() {
  TableauTable t;
  t.columns.assign(8, {});
  for (int i = 0; i < 52; ++i) t.columns[std::size_t(i % 8)].push_back(card(i % 13 + 1, i / 13));
  t.foundations.assign(4, {});
  t.freeCells.assign(4, {});
  return t;
}

void BM_KlondikeDeadEnd_StuckTable(benchmark::State& state) {
  const TableauTable t = stuckKlondike();
  for (auto _ : state) benchmark::DoNotOptimize(KlondikeRules::searchMoves(t, TableauRules::Search::DeadEnd));
}
BENCHMARK(BM_KlondikeDeadEnd_StuckTable);

void BM_KlondikeHintSearch_StuckTable(benchmark::State& state) {
  const TableauTable t = stuckKlondike();
  for (auto _ : state) benchmark::DoNotOptimize(KlondikeRules::searchMoves(t, TableauRules::Search::Hints));
}
BENCHMARK(BM_KlondikeHintSearch_StuckTable);

void BM_FreecellDeadEnd_StuckTable(benchmark::State& state) {
  const TableauTable t = stuckFreecell();
  for (auto _ : state) benchmark::DoNotOptimize(FreecellRules::searchMoves(t, TableauRules::Search::DeadEnd));
}
BENCHMARK(BM_FreecellDeadEnd_StuckTable);

void BM_FreecellHintSearch_Table(benchmark::State& state) {
  const TableauTable t = state.range(0) == 0 ? stuckFreecell() : dealtFreecell();
  for (auto _ : state) benchmark::DoNotOptimize(FreecellRules::searchMoves(t, TableauRules::Search::Hints));
}
BENCHMARK(BM_FreecellHintSearch_Table)->Arg(0)->Arg(1);

// ---- The real games on a dealt table (arg: the kind) ----

// The deck in suit order, with the ace of spades (card 0) moved to deal position `aceAt`: Klondike
// deals position 0 and Freecell position 48 onto column 0's top.
std::string orderedDeal(int decks, int aceAt) {
  std::vector<std::string> cards;
  for (int d = 0; d < decks; ++d) {
    for (int s = 0; s < 4; ++s) {
      for (const char r : std::string("123456789ABCD")) cards.push_back(std::string(1, char('0' + s)) + r);
    }
  }
  std::swap(cards[0], cards[std::size_t(aceAt)]);
  std::string deal = "N";
  for (const std::string& c : cards) deal += c;
  return deal;
}

// A fixed deal on its controller, laid out with no play screen (every move lands at once).
struct DealtTable {
  play_test::PlayTable table{1.7e9};
  TableauBase* game = nullptr;
  std::vector<engine::Ref<TCard>> kept;
  explicit DealtTable(int kind) {
    cardtest::registerCardFrames();
    if (kind == 4) {
      game = new play_test::Dealt<Freecell>(kind, orderedDeal(1, 48));
    } else {
      game = new play_test::Dealt<Klondike>(kind, orderedDeal(kind == 117 ? 3 : 1, 0));
    }
    table.makeController(kind, -1, -1, game);
    table.logic->setup();
    table.logic->start();
    game->startGame();
    kept.assign(game->allCards.begin(), game->allCards.end());
  }
};

void BM_IsGameOver_DealtTable(benchmark::State& state) {
  DealtTable t(int(state.range(0)));
  if (t.game->allCards.empty()) {
    state.SkipWithError("the deal did not lay out");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(t.game->isGameOver());
}
BENCHMARK(BM_IsGameOver_DealtTable)->Arg(0)->Arg(117)->Arg(4);

void BM_HintSearch_DealtTable(benchmark::State& state) {
  DealtTable t(int(state.range(0)));
  SolitaireOptions::getInstance()->enableHint = true;
  for (auto _ : state) {
    t.game->hintCards.clear();
    benchmark::DoNotOptimize(t.game->isExistHint());
  }
  state.counters["hint_cards"] = double(t.game->hintCards.size());
}
BENCHMARK(BM_HintSearch_DealtTable)->Arg(0)->Arg(117)->Arg(4);

// One automatic-move pass: the ace of spades on column 0's top goes to its foundation, and the
// move's own end-of-move test looks for the next card. The ace is put back, untimed, before each
// pass.
void BM_AutomaticMovePass_DealtTable(benchmark::State& state) {
  DealtTable t(int(state.range(0)));
  const int column = 0;
  TCard* ace = t.game->shuffleLists[0].back();
  if (ace->number != 1) {
    state.SkipWithError("no ace on column 0's top");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.game->moveToAlignment(ace, -1, true));
    state.PauseTiming();
    CardList& home = t.game->alignmentLists[std::size_t(ace->getListIndex())];
    home.pop_back();
    ace->listType = CardGame::LISTTYPE_SHUFFLE;
    ace->listIndex = column;
    ace->touchable = true;
    t.game->shuffleLists[std::size_t(column)].push_back(ace);
    CardGame::mUndoManager.startUndoSession();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutomaticMovePass_DealtTable)->Arg(0)->Arg(4);

}  // namespace
