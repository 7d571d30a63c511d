// Independent Pyramid move checker: the game's piles as plain lists, every move checked by rule.
#include "tools/dealdb/pyramid/Pyramid.h"

#include <string>

namespace dealdb::pyramid {

namespace {

struct PyramidCard {
  Card card;
  int row = 0;
  int column = 0;
};

struct WasteCard {
  Card card;
  int slot = 0;  // display slot in the kind with two playable waste cards: 0 = drawn last
};

// The kind's rules, spelled out here again on purpose: the checker shares no rule code with the
// solver, so a mistake in one is caught by the other.
struct KindRules {
  int target = 13;
  bool secondWasteCard = false;
};

std::optional<KindRules> kindRules(int kind) {
  if (kind == 5 || kind == 6) return KindRules{13, false};
  if (kind == 7 || kind == 8) return KindRules{14, false};
  if (kind == 116) return KindRules{13, true};
  return std::nullopt;
}

class Table {
 public:
  Table(const Deal& deal, KindRules rules) : mRules(rules) {
    std::size_t next = 0;
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c <= r; ++c) mPyramid.push_back(PyramidCard{deal.cards[next++], r, c});
    }
    // The stock list starts with its base card (no card); the rest go on last-first, so the
    // first card after the pyramid ends on top.
    mStockSize = 1;
    for (std::size_t i = deal.cards.size(); i > next; --i) {
      mStock.push_back(deal.cards[i - 1]);
      ++mStockSize;
    }
  }

  bool cleared() const { return mPyramid.empty(); }

  // Applies one move; an empty answer means it was legal, else the reason it is not.
  std::string apply(const Move& m) {
    if (cleared()) return "move after the pyramid was cleared";
    if (m.fromType == 2) return draw(m);
    if (m.fromType == 3 && m.toType == 2) return redeal(m);
    if (m.toType == 1) return removal(m);
    return "not a Pyramid move";
  }

  std::string leftover() const { return std::to_string(mPyramid.size()) + " pyramid cards left"; }

 private:
  bool covered(const PyramidCard& p) const {
    for (const PyramidCard& q : mPyramid) {
      if (q.row == p.row + 1 && (q.column == p.column || q.column == p.column + 1)) return true;
    }
    return false;
  }

  int playableWasteCount() const {
    const int size = int(mWaste.size());
    if (size == 0) return 0;
    if (mRules.secondWasteCard && mWaste.back().slot == 0) return std::min(2, size);
    return 1;
  }

  std::string draw(const Move& m) {
    if (m.hasWith() || m.count != 1) return "a draw moves one card";
    if (mStock.empty()) return "draw from an empty stock";
    if (m.fromIndex != 0 || m.fromCard != mStockSize - 1) return "draw does not take the stock's top card";
    if (m.toType != 3 || m.toIndex != 0 || m.toCard != int(mWaste.size()))
      return "draw does not go onto the waste";
    if (mRules.secondWasteCard && !mWaste.empty()) mWaste.back().slot = 1;
    mWaste.push_back(WasteCard{mStock.back(), 0});
    mStock.pop_back();
    --mStockSize;
    return "";
  }

  std::string redeal(const Move& m) {
    if (m.hasWith()) return "a redeal moves no second card";
    if (!mStock.empty()) return "redeal while the stock still holds cards";
    if (mRedeals == 0) return "no redeal left";
    if (mWaste.empty()) return "redeal of an empty waste";
    const int n = int(mWaste.size());
    if (m.fromIndex != 0 || m.fromCard != n - 1 || m.count != n)
      return "redeal does not take the whole waste";
    if (m.toIndex != 0 || m.toCard != 1) return "redeal does not go onto the stock";
    --mRedeals;
    // The waste goes back top card first, so the first drawn card is on top again.
    while (!mWaste.empty()) {
      mStock.push_back(mWaste.back().card);
      mWaste.pop_back();
      ++mStockSize;
    }
    return "";
  }

  // Takes the named card if it may be played now; answers its number, or 0 with a reason.
  int pick(int type, int index, int at, std::string& why, int& wasteAt, int& pyramidAt) const {
    if (index != 0) {
      why = "pile number is not 0";
      return 0;
    }
    if (type == 0) {
      if (at < 0 || at >= int(mPyramid.size())) {
        why = "no such pyramid card";
        return 0;
      }
      if (covered(mPyramid[std::size_t(at)])) {
        why = "pyramid card is covered";
        return 0;
      }
      pyramidAt = at;
      return mPyramid[std::size_t(at)].card.rank;
    }
    if (type == 3) {
      const int size = int(mWaste.size());
      if (at < 0 || at >= size || at < size - playableWasteCount()) {
        why = "waste card is not playable";
        return 0;
      }
      wasteAt = at;
      return mWaste[std::size_t(at)].card.rank;
    }
    why = "cards leave only the pyramid or the waste";
    return 0;
  }

  std::string removal(const Move& m) {
    if (m.count != 1) return "a removal names its cards one by one";
    if (m.toIndex != 0 || m.toCard != int(mDiscard.size()))
      return "removal does not go onto the discard pile";
    std::string why;
    int wasteA = -1, pyramidA = -1, wasteB = -1, pyramidB = -1;
    const int a = pick(m.fromType, m.fromIndex, m.fromCard, why, wasteA, pyramidA);
    if (a == 0) return why;
    int sum = a;
    if (m.hasWith()) {
      const int b = pick(m.withType, m.withIndex, m.withCard, why, wasteB, pyramidB);
      if (b == 0) return why;
      if (m.withType == m.fromType && m.withCard == m.fromCard) return "a card cannot pair with itself";
      sum += b;
    }
    if (sum != mRules.target) return "numbers do not add up to " + std::to_string(mRules.target);
    // Remove by position, the higher position first so the lower one stays valid.
    const int highWaste = std::max(wasteA, wasteB), lowWaste = std::min(wasteA, wasteB);
    const int highPyr = std::max(pyramidA, pyramidB), lowPyr = std::min(pyramidA, pyramidB);
    for (int w : {highWaste, lowWaste}) {
      if (w < 0) continue;
      mDiscard.push_back(mWaste[std::size_t(w)].card);
      mWaste.erase(mWaste.begin() + w);
    }
    for (int p : {highPyr, lowPyr}) {
      if (p < 0) continue;
      mDiscard.push_back(mPyramid[std::size_t(p)].card);
      mPyramid.erase(mPyramid.begin() + p);
    }
    return "";
  }

  KindRules mRules;
  std::vector<PyramidCard> mPyramid;
  std::vector<Card> mStock;  // the real cards, top last (the base card is counted in mStockSize)
  int mStockSize = 0;
  std::vector<WasteCard> mWaste;
  std::vector<Card> mDiscard;
  int mRedeals = 2;
};

}  // namespace

CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves) {
  CheckResult result;
  const auto rules = kindRules(kind);
  if (!rules || deal.cards.size() != 52) {
    result.verdict = CheckResult::Verdict::Illegal;
    result.reason = "not a Pyramid deal";
    return result;
  }
  Table table(deal, *rules);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const std::string why = table.apply(moves[i]);
    if (!why.empty()) {
      result.verdict = CheckResult::Verdict::Illegal;
      result.moveIndex = i;
      result.reason = why;
      return result;
    }
  }
  result.moveIndex = moves.size();
  result.verdict = table.cleared() ? CheckResult::Verdict::Cleared : CheckResult::Verdict::NotCleared;
  if (!table.cleared()) result.reason = table.leftover();
  return result;
}

}  // namespace dealdb::pyramid
