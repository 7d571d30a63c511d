// A small card game of our own over CardGame, for testing the core without a real variant: four
// columns of three cards (top card face up), one foundation and the stock with two redeals. Any face-up
// top card may go onto any column or the foundation (10 points there); the card below turns up.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "engine/base/Object.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace cardtest {

/// Puts every picture a card can show into the frame atlas, as tiny frames of one texture.
inline void registerCardFrames() {
  engine::FrameAtlas& atlas = engine::FrameAtlas::instance();
  // The atlas is shared, so one card name stands for the whole set: if it is there, an earlier
  // call has registered everything.
  if (atlas.hasFrame("crd_s_1")) return;
  // 4 by 6 pixels at four bytes each is 96 bytes, all 255, which is opaque white. The pictures
  // need to exist, not to differ.
  engine::Image* image = engine::Image::createWithPixels(4, 6, std::vector<uint8_t>(4 * 6 * 4, 255));
  engine::Texture* texture = engine::Texture::create(image, "test-cards");
  std::vector<std::string> names = {"card_back_0",         "card_back_1",         "card_back_2",
                                    "card_back_3",         "crd_space_redeal_ok", "crd_space_redeal_ng",
                                    "s3crd_space_tableau", "s1crd_space_free",    "card_transparent",
                                    "bg_stocknum",         "card_tap_highlight",  "crd_joker"};
  // Adds 4 * 13 = 52 names such as "crd_h_12" to the twelve above, so 64 frames are registered,
  // all over the same rectangle.
  for (const char suit : std::string("shcd")) {
    for (int n = 1; n <= 13; ++n) names.push_back(std::string("crd_") + suit + "_" + std::to_string(n));
  }
  for (const std::string& name : names) {
    atlas.addFrame(name,
                   engine::SpriteFrame::create(name, texture, engine::Rect(0, 0, 4, 6), false, {}, {4, 6}));
  }
}

// A card's list type and index must agree with the pile that holds it, so dealing and moving
// change both together. Tests ask legalMoves for a choice and hand it to play, which makes the
// move and closes its undo unit. saveGame and restoreGame carry the same piles under the same keys
// and have to be changed as a pair.
class TestTableGame : public CardGame {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kRows = 3;

  explicit TestTableGame(int kind = 5) : CardGame(kind) {
    restLeftover = 2;
    scoreDisplay.mode = 1;
  }

  // Sized once and not resized afterwards: createTypesLists, allPiles and pileOf hand out pointers
  // to these columns, and a resize could leave them dangling.
  std::vector<CardList> columns = std::vector<CardList>(kColumns);
  CardList foundation;
  int setupCalls = 0;

  // ---- The variant's operations ----
  void setup(int width, int height) override {
    ++setupCalls;
    updateCardWidth(40);
    startGameOrStop(width, height);
  }
  // The touch lookups find nothing, so moves come through play and not through screen positions.
  CardList findDragCardArray(float, float) override { return {}; }
  TCard* findDropCard(TCard*, float, float) override { return nullptr; }
  TCard* findTapCard(float, float) override { return nullptr; }
  // The size passed in is ignored, so the layout is the same for every screen a test uses.
  void updateLocateInfo(int, int) override {
    stockX = 10;
    stockY = 10;
    columnGap = 4;
    openFanStep = 20;
  }
  void dealCard() override {
    // A replay whose deal did not read leaves no cards: nothing to lay out.
    if (allCards.size() < static_cast<size_t>(kColumns * kRows)) return;
    for (TCard* card : allCards) addToArea(card);
    size_t next = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int c = 0; c < kColumns; ++c) {
        // Cards are dealt across the rows, so card row * 4 + c goes to column c: column 2 gets
        // cards 2, 6 and 10.
        TCard* card = allCards[next++];
        card->setListTypeIndex(LISTTYPE_SHUFFLE, c);
        card->touchable = true;
        // The last row is pushed last and is therefore back() of its column, the card that
        // legalMoves looks at.
        if (row == kRows - 1) card->toOpen();
        columns[c].push_back(card);
        addToArea(card);
      }
    }
    // Whatever is left after the first twelve goes face down to the stock, 40 cards from a single
    // deck.
    CardList rest(allCards.begin() + static_cast<long>(next), allCards.end());
    moveToLeftover(rest, false, 0);
    for (TCard* card : specialCards) addToArea(card);
    initPointCards();
    startAnime();
  }
  // Works out each position from the piles alone, so it can be run after a deal and after a
  // restore alike. The second card of column 2 lands at x = 10 + 50 * 2 = 110 and y = 80 + 20 =
  // 100.
  void initPointCards() override {
    for (int c = 0; c < kColumns; ++c) {
      for (size_t r = 0; r < columns[c].size(); ++r) {
        columns[c][r]->setPosition(androidP2sceneP(10.0f + 50 * c, 80.0f + 20 * r));
      }
    }
    for (TCard* card : foundation) card->setPosition(androidP2sceneP(210, 10));
    for (TCard* card : leftoverCards) card->setPosition(getLeftoverPoint());
    for (size_t i = 0; i < leftoverOpenCards.size(); ++i) {
      leftoverOpenCards[i]->setPosition(getLeftoverPoint() +
                                        getPointLeftoverOpen(leftoverOpenCards[i], 1, 0));
    }
  }
  void moveCurrent(TCard* card, int listType, int listIndex, bool touchable) override {
    // Taken out of its old pile first, so that the card is not in two piles when it is pushed.
    takeOut(card);
    card->setListTypeIndex(listType, listIndex);
    card->touchable = touchable;
    pileOf(listType, listIndex)->push_back(card);
  }
  // The inner position is the list index, so the columns must be added in order. The pointers lead
  // to the live piles, not to copies.
  TypesLists createTypesLists() override {
    TypesLists types;
    types[LISTTYPE_LEFTOVER] = {&leftoverCards};
    types[LISTTYPE_LEFTOVEROPEN] = {&leftoverOpenCards};
    for (CardList& column : columns) types[LISTTYPE_SHUFFLE].push_back(&column);
    types[LISTTYPE_ALIGNMENT] = {&foundation};
    return types;
  }
  bool isGameOver() override { return deadEnd; }
  bool isSupportHint() override { return true; }
  bool clearCheck() override {
    // Counts the calls so that a test can tell whether a move led to a check.
    ++clearChecks;
    if (foundation.size() == allCards.size()) {
      clearGame();
      return true;
    }
    return gameOverCheck();
  }
  void saveGame(engine::VarMap& map) override {
    CardGame::saveGame(map);
    // An empty map after the base call means there is nothing to save, and restoreGame ignores an
    // empty map, so no piles are added.
    if (map.empty()) return;
    map["columns"] = TCard::toValueVector(columns);
    map["foundation"] = TCard::toValueVector(foundation);
    // The first entry of leftoverCards is left out, because restoreGame keeps the one already in
    // place. The + 1 needs at least that entry to exist.
    map["stock"] = TCard::toValueVector(CardList(leftoverCards.begin() + 1, leftoverCards.end()));
    map["waste"] = TCard::toValueVector(leftoverOpenCards);
    map["restLeftover"] = restLeftover;
    if (isEnableUndo()) mUndoManager.save(map);
  }
  // Reads and checks everything before it changes anything, as a real variant must.
  void restoreGame(const engine::VarMap& map) override {
    if (map.empty()) return;
    SavedCommon common;
    if (!readSavedCommon(map, common)) return;
    // A working copy of the deck, from which each match takes the cards it finds. A card named
    // twice then finds no partner, and one not named at all is left over; both refuse the restore.
    CardList working = allCards;
    std::vector<SavedPile> cols(kColumns);
    SavedPile found, stock, waste;
    bool ok = matchColumns(lookup(map, "columns"), working, cols);
    // The match stands before "&& ok", so it runs even after an earlier failure, and a false
    // result sticks to the end.
    ok = matchSavedCards(lookup(map, "foundation").asList(), working, found) && ok;
    ok = matchSavedCards(lookup(map, "stock").asList(), working, stock) && ok;
    ok = matchSavedCards(lookup(map, "waste").asList(), working, waste) && ok;
    // Every card in exactly one pile.
    if (!ok || !working.empty()) return refuseRestore("the piles do not hold the deck");
    // The history is read into a local manager and swapped in only near the end, so a refused
    // restore leaves the present history untouched.
    MyUndoManager history;
    if (isEnableUndo() && !readUndoHistory(map, history))
      return refuseRestore("the undo history does not fit");
    // From here on the game is changed; all the ways to refuse lie above this line.
    applySavedCommon(common);
    for (int c = 0; c < kColumns; ++c) {
      columns[c].clear();
      placeSavedCards(cols[c], columns[c]);
    }
    foundation.clear();
    placeSavedCards(found, foundation);
    leftoverOpenCards.clear();
    placeSavedCards(waste, leftoverOpenCards);
    // Keeps only the first entry, which the save leaves out, and the saved stock goes behind it.
    // The minimum stops resize from adding a null card to an empty pile.
    leftoverCards.resize(std::min<size_t>(1, leftoverCards.size()));
    placeSavedCards(stock, leftoverCards);
    restLeftover = lookup(map, "restLeftover").asInt();
    if (isEnableUndo()) mUndoManager.swap(history);
    initPointCards();
  }

  // ---- Moves a player could make, for the tests ----
  struct Move {
    // The card stays null for a stock move, and the column counts only for ToColumn.
    enum class Kind { Stock, ToColumn, ToFoundation } kind;
    TCard* card = nullptr;
    int column = 0;
  };
  // Lists moves for the piles as they are now. After one has been played the rest may name cards
  // that are covered, so ask again before each move.
  std::vector<Move> legalMoves() {
    std::vector<Move> moves;
    if (canTapLeftoverCard()) moves.push_back({Move::Kind::Stock});
    std::vector<TCard*> tops;
    for (CardList& column : columns) {
      if (!column.empty() && column.back()->isOpen()) tops.push_back(column.back());
    }
    if (!leftoverOpenCards.empty()) tops.push_back(leftoverOpenCards.back());
    for (TCard* card : tops) {
      moves.push_back({Move::Kind::ToFoundation, card});
      for (int c = 0; c < kColumns; ++c) {
        // A card's own column is not a move. A column's top card thus has 1 + 3 = 4 moves and an
        // open stock card 1 + 4 = 5.
        if (!(card->getListType() == LISTTYPE_SHUFFLE && card->getListIndex() == c)) {
          moves.push_back({Move::Kind::ToColumn, card, c});
        }
      }
    }
    return moves;
  }
  void play(const Move& move) {
    if (move.kind == Move::Kind::Stock) {
      onTapLeftover();
      nextUndoUnit();
      return;
    }
    TCard* card = move.card;
    // The origin has to be read before setListTypeIndex overwrites it; the lines after the move
    // need it to turn up the right card.
    const int fromType = card->getListType();
    const int fromIndex = card->getListIndex();
    takeOut(card);
    if (move.kind == Move::Kind::ToFoundation) {
      card->setListTypeIndex(LISTTYPE_ALIGNMENT, 0);
      foundation.push_back(card);
      addScore(10);
    } else {
      card->setListTypeIndex(LISTTYPE_SHUFFLE, move.column);
      columns[move.column].push_back(card);
    }
    // Turns up the card that was uncovered. The empty test guards back(), and a card that is
    // already open adds no undo record.
    if (fromType == LISTTYPE_SHUFFLE && !columns[fromIndex].empty()) columns[fromIndex].back()->toOpen();
    if (fromType == LISTTYPE_LEFTOVEROPEN) setEventLettoverOpen();
    // Closing the unit comes last, so that one undo takes back the move, its points and the turned
    // card together.
    nextUndoUnit();
  }

  // Set by a test to make isGameOver answer true, since this game has no dead-end rule of its own.
  bool deadEnd = false;
  int clearChecks = 0;

 private:
  bool matchColumns(const engine::Var& stored, CardList& working, std::vector<SavedPile>& cols) {
    // More than four columns are refused. Fewer are let through with the remaining ones empty, and
    // the later test for unmatched cards decides.
    if (stored.type() != engine::Var::Type::List || stored.asList().size() > cols.size()) return false;
    bool ok = true;
    for (size_t c = 0; c < stored.asList().size(); ++c) {
      const engine::Var& list = stored.asList()[c];
      ok = list.type() == engine::Var::Type::List && matchSavedCards(list.asList(), working, cols[c]) && ok;
    }
    return ok;
  }
  // With a play area the card becomes its child unless it already has a parent. Without one, a
  // counted reference in kept holds the card instead.
  void addToArea(TCard* card) {
    engine::Node* area = playArea();
    if (area != nullptr && card->getParent() == nullptr) area->addChild(card);
    if (area == nullptr) kept.emplace_back(card);
  }
  // Searches all the piles instead of relying on the card's list type, so it works even while type
  // and pile disagree. The order of the other cards is kept.
  void takeOut(TCard* card) {
    for (CardList* pile : allPiles()) {
      pile->erase(std::remove(pile->begin(), pile->end(), card), pile->end());
    }
  }
  // A pile missing from this list would keep its card after a move, so a new pile has to be added
  // here as well as in pileOf and createTypesLists.
  std::vector<CardList*> allPiles() {
    std::vector<CardList*> piles = {&foundation, &leftoverCards, &leftoverOpenCards};
    for (CardList& column : columns) piles.push_back(&column);
    return piles;
  }
  CardList* pileOf(int listType, int listIndex) {
    switch (listType) {
      case LISTTYPE_ALIGNMENT:
        return &foundation;
      case LISTTYPE_LEFTOVER:
        return &leftoverCards;
      case LISTTYPE_LEFTOVEROPEN:
        return &leftoverOpenCards;
      default:
        // Any other type falls to the columns, with the index clamped into range: -1 gives column
        // 0 and 7 gives column 3.
        return &columns[static_cast<size_t>(std::clamp(listIndex, 0, kColumns - 1))];
    }
  }
  // Without a play area the test keeps the cards alive itself.
  std::vector<engine::Ref<TCard>> kept;
};

}  // namespace cardtest
