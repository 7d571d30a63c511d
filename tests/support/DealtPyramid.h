// Pyramid dealing a given deal string instead of choosing one, for tests and benchmarks that play
// a chosen table.
#pragma once

#include <string>
#include <utility>

#include "Classes/rules/Pyramid.h"

namespace play_test {

class DealtPyramid : public Pyramid {
 public:
  DealtPyramid(int kind, std::string deal) : Pyramid(kind), mDeal(std::move(deal)) {}
  void shuffleCards() override {
    CardList deck = allCards;
    CardList ordered = createWinningDealsCardList(mDeal, deck);
    if (!ordered.empty()) allCards = ordered;
  }

 private:
  std::string mDeal;
};

}  // namespace play_test
