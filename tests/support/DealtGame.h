// A card game dealing a given deal string instead of choosing one, for tests and benchmarks that
// play a chosen table.
#pragma once

#include <string>
#include <utility>

#include "Classes/cardgame/CardGame.h"

namespace play_test {

template <class Game>
class Dealt : public Game {
 public:
  Dealt(int kind, std::string deal) : Game(kind), mDeal(std::move(deal)) {}
  void shuffleCards() override {
    CardList deck = this->allCards;
    CardList ordered = this->createWinningDealsCardList(mDeal, deck);
    if (!ordered.empty()) this->allCards = ordered;
  }

 private:
  std::string mDeal;
};

}  // namespace play_test
