// Translation of solver steps into replay moves over the game's pile lists.
#include "tools/dealdb/pyramid/PyramidReplay.h"

#include <algorithm>

#include "tools/dealdb/pyramid/Pyramid.h"

namespace dealdb::pyramid {

namespace {

constexpr int kBaseCard = -1;

struct Piles {
  std::vector<int> pyramid;  // deal positions in list order
  std::vector<int> stock;    // the base card first, the top card last
  std::vector<int> waste;    // the first drawn card first
  int discard = 0;

  Piles() {
    for (int i = 0; i < kPyramidCards; ++i) pyramid.push_back(i);
    stock.push_back(kBaseCard);
    for (int k = kStockCards - 1; k >= 0; --k) stock.push_back(kPyramidCards + k);
  }

  // Pile kind and position of a card that is in the pyramid or on the waste.
  std::pair<int, int> locate(int card) const {
    auto p = std::find(pyramid.begin(), pyramid.end(), card);
    if (p != pyramid.end()) return {pile::Pyramid, int(p - pyramid.begin())};
    auto w = std::find(waste.begin(), waste.end(), card);
    return {pile::Waste, int(w - waste.begin())};
  }

  void take(int card) {
    std::erase(pyramid, card);
    std::erase(waste, card);
  }
};

}  // namespace

std::vector<Move> toReplay(const std::vector<Step>& steps) {
  Piles piles;
  std::vector<Move> out;
  out.reserve(steps.size());
  for (const Step& step : steps) {
    switch (step.kind) {
      case StepKind::Draw:
        out.push_back(Move::transfer(pile::Stock, 0, int(piles.stock.size()) - 1, pile::Waste, 0,
                                     int(piles.waste.size())));
        piles.waste.push_back(piles.stock.back());
        piles.stock.pop_back();
        break;
      case StepKind::Redeal: {
        const int n = int(piles.waste.size());
        out.push_back(Move::transfer(pile::Waste, 0, n - 1, pile::Stock, 0, 1, n));
        piles.stock.insert(piles.stock.end(), piles.waste.rbegin(), piles.waste.rend());
        piles.waste.clear();
        break;
      }
      case StepKind::Remove: {
        const auto [type, at] = piles.locate(step.card);
        if (step.partner < 0) {
          out.push_back(Move::transfer(type, 0, at, pile::Discard, 0, piles.discard));
        } else {
          const auto [withType, withAt] = piles.locate(step.partner);
          out.push_back(Move::pair(type, 0, at, withType, 0, withAt, pile::Discard, 0, piles.discard));
        }
        piles.take(step.card);
        piles.discard += 1;
        if (step.partner >= 0) {
          piles.take(step.partner);
          piles.discard += 1;
        }
        break;
      }
    }
  }
  return out;
}

}  // namespace dealdb::pyramid
