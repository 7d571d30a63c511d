// Pyramid saved games: a mid-game save written to a real value-map file and restored into a fresh
// Pyramid gives the same table, score, redeals and undo history, and plays on to the clear; a
// saved game with a missing or impossible key is refused.
#include "Classes/rules/Pyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "rules/PyramidGameFixture.h"
#include "tools/dealdb/common/Generator.h"

namespace pyramid_test {
namespace {

using livetable::spoilPileChanges;

const dealdb::StoredDeal& solvedDeal(int kind) {
  static std::map<int, dealdb::StoredDeal> deals;
  if (!deals.count(kind)) {
    dealdb::GenerateRequest request;
    request.kinds = {kind};
    request.count = 1;
    request.seed = 23;
    request.budget = 200000;
    const dealdb::GenerateResult g = dealdb::generate(request, nullptr);
    EXPECT_TRUE(g.ok()) << g.error;
    deals[kind] = g.deals.at(0);
  }
  return deals[kind];
}

// The cards as drawn: in the play area's drawing order, each with its key and where it lies.
struct DrawnCard {
  int key = 0;
  float x = 0;
  float y = 0;
  friend bool operator==(const DrawnCard&, const DrawnCard&) = default;
};

std::vector<DrawnCard> drawn(const Pyramid& game) {
  std::vector<DrawnCard> out;
  engine::Node* area = game.playArea();
  if (area == nullptr) return out;
  for (engine::Node* child : area->getChildren()) {
    auto* card = dynamic_cast<TCard*>(child);
    if (card == nullptr) continue;
    if (std::find(game.allCards.begin(), game.allCards.end(), card) == game.allCards.end()) continue;
    out.push_back({card->key, card->getPosition().x, card->getPosition().y});
  }
  return out;
}

// Names another card in every pile-change record of a saved undo history.
void rekeyPileChanges(engine::VarMap& m, int key) {
  for (engine::Var& unit : m["undo"].list()) {
    for (engine::Var& item : unit.map()["items"].list()) {
      if (item.map()["moveType"].asInt() == CardGame::MOVE_TYPE_TYPE) item.map()["key"] = key;
    }
  }
}

// The key of the saved pyramid's first card, the apex.
int apexKey(engine::VarMap& m) {
  return m["shuffle"].list().at(0).map()["key"].asInt();
}

class PyramidSaveTest : public PyramidGameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Plays the first half of the solution and saves; answers the saved map.
  engine::VarMap playHalfAndSave(std::size_t* played) {
    const dealdb::StoredDeal& d = solvedDeal(GetParam());
    start(GetParam(), d.cards);
    const auto items = moves(d.moves);
    *played = items.size() / 2;
    for (std::size_t i = 0; i < *played; ++i) play(items[i]);
    engine::VarMap map;
    game->saveGame(map);
    return map;
  }
};

TEST_P(PyramidSaveTest, RestoredIntoAFreshGameTheTableScoreRedealsAndUndoHistoryAreEqual) {
  std::size_t played = 0;
  const engine::VarMap saved = playHalfAndSave(&played);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* key : {"restLeftover", "shuffle", "leftover", "leftoverOpen", "alignment", "undo"}) {
    EXPECT_TRUE(saved.count(key)) << key;
  }
  const TableState before = state();
  const std::vector<DrawnCard> looks = drawn(*game);
  ASSERT_EQ(looks.size(), game->allCards.size());
  const engine::VarList history = CardGame::mUndoManager.toValueList();
  const int moveCount = game->cardMoveCount;
  const engine::VarMap read = throughFile(saved);
  ASSERT_FALSE(HasFailure());

  start(GetParam(), solvedDeal(GetParam()).cards, &read);
  EXPECT_FALSE(game->restoreRefused);
  EXPECT_EQ(state(), before);
  // Every card lies where it lay, and each pile draws in its own order.
  auto byKey = [](std::vector<DrawnCard> cards) {
    std::sort(cards.begin(), cards.end(),
              [](const DrawnCard& a, const DrawnCard& b) { return a.key < b.key; });
    return cards;
  };
  const std::vector<DrawnCard> now = drawn(*game);
  EXPECT_EQ(byKey(now), byKey(looks));
  auto drawIndex = [&](const TCard* c) {
    return std::find_if(now.begin(), now.end(), [c](const DrawnCard& d) { return d.key == c->key; }) -
           now.begin();
  };
  for (const CardList* pile : {&game->leftoverOpenCards, &game->alignmentCards}) {
    for (std::size_t i = 1; i < pile->size(); ++i) {
      EXPECT_LT(drawIndex((*pile)[i - 1]), drawIndex((*pile)[i])) << "pile card " << i;
    }
  }
  EXPECT_EQ(CardGame::mUndoManager.toValueList(), history);
  EXPECT_EQ(game->cardMoveCount, moveCount);
  EXPECT_EQ(game->scoreDisplay.redealCount, before.restLeftover);
  // The stock keeps its order and its base card first.
  ASSERT_FALSE(game->leftoverCards.empty());
  EXPECT_EQ(game->leftoverCards[0], game->specialCards.at(0));

  // The restored game plays on to the clear with the rest of the solution.
  const auto items = moves(solvedDeal(GetParam()).moves);
  for (std::size_t i = played; i < items.size(); ++i) {
    play(items[i]);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(game->cleared);
}

TEST_P(PyramidSaveTest, UndoWorksOnAfterARestore) {
  std::size_t played = 0;
  const engine::VarMap saved = playHalfAndSave(&played);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(game->undo());
  settle();
  const TableState oneBack = state();
  start(GetParam(), solvedDeal(GetParam()).cards, &saved);
  ASSERT_TRUE(game->undo());
  settle();
  EXPECT_EQ(state(), oneBack);
}

// A game saved after any move of a real game restores with its whole undo history: the check that
// replays the history on the saved table never refuses an honest one.
TEST_P(PyramidSaveTest, EverySaveAlongASolutionRestores) {
  const dealdb::StoredDeal& d = solvedDeal(GetParam());
  start(GetParam(), d.cards);
  const auto items = moves(d.moves);
  std::vector<std::pair<engine::VarMap, TableState>> saves;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    play(items[i]);
    if (HasFatalFailure()) return;
    engine::VarMap map;
    game->saveGame(map);
    saves.emplace_back(map, state());
  }
  for (std::size_t i = 0; i < saves.size(); ++i) {
    start(GetParam(), d.cards, &saves[i].first);
    EXPECT_FALSE(game->restoreRefused) << "saved after move " << i;
    EXPECT_EQ(state(), saves[i].second) << "saved after move " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PyramidSaveTest, ::testing::Values(5, 6, 116));

TEST_F(PyramidGameTest, SavingOutsidePlayWritesNothingAndAnEmptyMapRestoresNothing) {
  start(6, dealWith({}));
  logic->mPlaying = false;
  engine::VarMap map;
  game->saveGame(map);
  EXPECT_TRUE(map.empty());
  logic->mPlaying = true;
  const TableState before = state();
  game->restoreGame({});
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(game->restoreRefused);
}

TEST_F(PyramidGameTest, NoRedealLeftShowsTheNoRedealStockAndCannotRedeal) {
  start(5, dealWith({}));
  engine::VarMap saved;
  game->saveGame(saved);
  saved["restLeftover"] = 0;
  start(5, dealWith({}), &saved);
  ASSERT_FALSE(game->restoreRefused);
  EXPECT_EQ(game->restLeftover, 0);
  for (int i = 0; i < 24; ++i) tap(game->leftoverCards.back());
  ASSERT_EQ(game->leftoverCards.size(), 1u);
  tap(game->leftoverCards.back());
  EXPECT_EQ(game->leftoverOpenCards.size(), 24u);
  EXPECT_EQ(game->restLeftover, 0);
}

TEST_F(PyramidGameTest, ASavedGameWithAMissingOrImpossibleKeyIsRefused) {
  start(6, dealWith({}));
  tap(game->leftoverCards.back());
  engine::VarMap good;
  game->saveGame(good);
  ASSERT_FALSE(good.empty());
  auto firstRecord = [](engine::VarMap& m, const char* pile) -> engine::VarMap& {
    return m[pile].list().at(0).map();
  };
  struct Row {
    std::string name;
    std::function<void(engine::VarMap&)> spoil;
  };
  const Row rows[] = {
      {"no pyramid", [](auto& m) { m.erase("shuffle"); }},
      {"no redeal count", [](auto& m) { m.erase("restLeftover"); }},
      {"no waste", [](auto& m) { m.erase("leftoverOpen"); }},
      {"stock is not a list",
       [](auto& m) {
         m.erase("leftover");
         m.emplace("leftover", 3);
       }},
      {"redeal count as text", [](auto& m) { m["restLeftover"] = "two"; }},
      {"seven redeals", [](auto& m) { m["restLeftover"] = 7; }},
      {"negative redeals", [](auto& m) { m["restLeftover"] = -1; }},
      {"a pyramid card in row 9", [&](auto& m) { firstRecord(m, "shuffle")["value1"] = 9; }},
      {"a pyramid card beyond its row", [&](auto& m) { firstRecord(m, "shuffle")["listIndex"] = 3; }},
      {"an unknown card key", [&](auto& m) { firstRecord(m, "shuffle")["key"] = 99; }},
      {"a card in two piles", [](auto& m) { m["alignment"].list().push_back(m["shuffle"].list().front()); }},
      {"a card missing", [](auto& m) { m["shuffle"].list().pop_back(); }},
      {"a pyramid card of the waste type", [&](auto& m) { firstRecord(m, "shuffle")["listType"] = 3; }},
      {"a card held up by a gap",
       [](auto& m) {
         // Drop the apex: the rows below it still stand, which no play can leave.
         engine::VarList& pyr = m["shuffle"].list();
         m["alignment"].list().push_back(pyr.front());
         m["alignment"].list().back().map()["listType"] = 1;
         pyr.erase(pyr.begin());
       }},
      {"a record that is not a map", [](auto& m) { m["alignment"].list().emplace_back().list(); }},
      {"a mistyped score", [](auto& m) { m["score"] = "many"; }},
      {"a deal index above 999", [](auto& m) { m["dealIndexInPlay"] = 1000; }},
      {"a history moving a card to a pile kind Pyramid has not", [](auto& m) { spoilPileChanges(m, 4, 0); }},
      {"a history moving a card to an eighth pyramid column", [](auto& m) { spoilPileChanges(m, 0, 7); }},
      {"a history placing a card on the waste beyond the deck", [](auto& m) { spoilPileChanges(m, 3, 60); }},
      {"a history drawing the apex from the stock", [](auto& m) { rekeyPileChanges(m, apexKey(m)); }},
  };
  start(6, dealWith({}));
  const TableState dealt = state();
  const std::vector<DrawnCard> dealtLooks = drawn(*game);
  for (const Row& row : rows) {
    engine::VarMap spoiled = good;
    row.spoil(spoiled);
    start(6, dealWith({}), &spoiled);
    EXPECT_TRUE(game->restoreRefused) << row.name;
    // The fresh deal stays as dealt, with no moves counted and nothing to undo.
    EXPECT_EQ(state(), dealt) << row.name;
    EXPECT_EQ(drawn(*game), dealtLooks) << row.name;
    EXPECT_EQ(game->cardMoveCount, 0) << row.name;
    EXPECT_EQ(CardGame::mUndoManager.getUndoStackSize(), 1) << row.name;
    EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty()) << row.name;
    EXPECT_FALSE(game->undo()) << row.name;
    EXPECT_EQ(state(), dealt) << row.name;
  }
  start(6, dealWith({}), &good);
  EXPECT_FALSE(game->restoreRefused);
}

}  // namespace
}  // namespace pyramid_test
