// Freecell move checker: the game's piles with their base cards, every rule checked, and the
// automatic foundation moves the game would make required next in the list.
#include "tools/dealdb/freecell/Freecell.h"

#include <optional>
#include <string>

namespace dealdb::freecell {

namespace {

// Replays a move list on explicit piles and reports the first move the rules refuse, or whether
// all 52 cards reached the foundations. For each move, check asks pendingAutoMove whether the game
// would move by itself, then has refusal judge the listed move, and only after that lets play
// change the piles. They share one Piles value, where the base element makes a card's index in its
// pile equal its height counted from 1. play checks nothing itself, so it must follow an accepted
// move.
constexpr int kBase = -1;  // element 0 of every pile

struct Piles {
  std::vector<std::vector<int>> columns = std::vector<std::vector<int>>(8, {kBase});
  std::vector<std::vector<int>> foundations = std::vector<std::vector<int>>(4, {kBase});
  std::vector<std::vector<int>> cells = std::vector<std::vector<int>>(4, {kBase});
};

// Indices run suit by suit, thirteen each: index 14 has rank 14 % 13 + 1 = 2 and suit 14 / 13 = 1.
int rank(int card) {
  return card % 13 + 1;
}
int suit(int card) {
  return card / 13;
}
bool red(int card) {
  return suit(card) == 1 || suit(card) == 3;
}
bool mayLieOn(int upper, int lower) {
  return lower != kBase && red(upper) != red(lower) && rank(upper) + 1 == rank(lower);
}
bool takes(const std::vector<int>& foundation, int card) {
  // Only the base is there, so an ace of any suit may start the pile; that ace then fixes its
  // suit.
  if (foundation.size() == 1) return rank(card) == 1;
  return suit(foundation.back()) == suit(card) && rank(foundation.back()) + 1 == rank(card);
}

int freePlaces(const Piles& p) {
  int n = 0;
  for (const auto& c : p.cells) n += c.size() == 1 ? 1 : 0;
  for (const auto& c : p.columns) n += c.size() == 1 ? 1 : 0;
  return n;
}

std::vector<std::vector<int>>* listOf(Piles& p, int type) {
  switch (type) {
    case pile::Column:
      return &p.columns;
    case pile::Foundation:
      return &p.foundations;
    case pile::FreeCell:
      return &p.cells;
    default:
      return nullptr;
  }
}

/// The automatic move the game makes now, if any: free cells first, then column tops.
std::optional<Move> pendingAutoMove(const Piles& p) {
  // Takes the lowest-numbered foundation that fits, so an ace goes to the first empty one.
  auto to = [&](int card) -> int {
    for (std::size_t f = 0; f < p.foundations.size(); ++f) {
      if (takes(p.foundations[f], card)) return int(f);
    }
    return -1;
  };
  for (int type : {pile::FreeCell, pile::Column}) {
    const auto& list = type == pile::FreeCell ? p.cells : p.columns;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].size() < 2) continue;
      const int f = to(list[i].back());
      if (f >= 0) {
        return Move::transfer(type, int(i), int(list[i].size() - 1), pile::Foundation, f,
                              int(p.foundations[std::size_t(f)].size()));
      }
    }
  }
  return std::nullopt;
}

/// Checks one move against the rules; "" when it may be played.
std::string refusal(Piles& p, const Move& m) {
  auto* from = listOf(p, m.fromType);
  auto* to = listOf(p, m.toType);
  // Foundations are valid targets but never sources, so a card sent up stays there.
  if (!from || !to || m.fromType == pile::Foundation) return "no such source or target pile kind";
  if (m.hasWith()) return "a second card is never moved along in Freecell";
  if (m.fromIndex >= int(from->size()) || m.toIndex >= int(to->size())) return "pile number out of range";
  const auto& src = (*from)[std::size_t(m.fromIndex)];
  const auto& dst = (*to)[std::size_t(m.toIndex)];
  if (&src == &dst) return "source and target are the same pile";
  // With the base and five cards (size 6), fromCard 4 needs count 2. Refusing fromCard 0 keeps the
  // base in place.
  if (m.count < 1 || m.fromCard < 1 || m.fromCard + m.count != int(src.size()))
    return "the cards moved are not the top of the source";
  for (std::size_t i = std::size_t(m.fromCard) + 1; i < src.size(); ++i) {
    if (!mayLieOn(src[i], src[i - 1])) return "the cards moved are not an ordered run";
  }
  const int bottom = src[std::size_t(m.fromCard)];
  switch (m.toType) {
    case pile::Foundation:
      if (m.count != 1 || !takes(dst, bottom)) return "the foundation does not take the card";
      // A foundation target names the slot the card will fill, while a column target names its
      // present top, which is 0 when empty.
      if (m.toCard != int(dst.size())) return "wrong foundation position";
      return "";
    case pile::FreeCell:
      if (m.count != 1 || dst.size() != 1 || m.toCard != 1) return "the free cell is not empty";
      return "";
    default:
      break;
  }
  if (m.toCard != int(dst.size()) - 1) return "the target is not the column's top card";
  // freePlaces counts the empty target too, which stands in for the plus one below: two free cells
  // and this column alone allow 3 cards.
  if (dst.size() == 1) return m.count <= freePlaces(p) ? "" : "run too long for an empty column";
  if (m.count > freePlaces(p) + 1) return "run longer than the free places allow";
  return mayLieOn(bottom, dst.back()) ? "" : "the column does not take the run";
}

void play(Piles& p, const Move& m) {
  auto& src = (*listOf(p, m.fromType))[std::size_t(m.fromIndex)];
  auto& dst = (*listOf(p, m.toType))[std::size_t(m.toIndex)];
  // Copy before cutting the source. The two piles must differ, which refusal ensures, as the
  // insert could invalidate iterators into its own vector.
  dst.insert(dst.end(), src.begin() + m.fromCard, src.end());
  src.resize(std::size_t(m.fromCard));
}

}  // namespace

CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves) {
  CheckResult result;
  if (kind != kKind || deal.decks != 1 || deal.cards.size() != 52) {
    result.verdict = CheckResult::Verdict::Illegal;
    result.reason = "not a Freecell deal";
    return result;
  }
  Piles p;
  // Dealt row by row, so columns 0 to 3 get seven cards and the others six.
  for (std::size_t k = 0; k < 52; ++k) p.columns[k % 8].push_back(deal.cards[k].index());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    // No automatic move before the player's first move.
    const auto automatic = i == 0 ? std::nullopt : pendingAutoMove(p);
    // A listed move that matches the automatic one still goes through refusal.
    std::string why = automatic && !(*automatic == m)
                          ? "the game moves " + formatMove(*automatic) + " by itself here"
                          : refusal(p, m);
    if (!why.empty()) {
      result.verdict = CheckResult::Verdict::Illegal;
      result.moveIndex = i;
      result.reason = formatMove(m) + ": " + why;
      return result;
    }
    play(p, m);
  }
  result.moveIndex = moves.size();
  std::size_t home = 0;
  // Each pile's base is not a card, hence the minus one. Automatic moves still due after the last
  // listed move are not played, so their cards count as missing.
  for (const auto& f : p.foundations) home += f.size() - 1;
  result.verdict = home == 52 ? CheckResult::Verdict::Cleared : CheckResult::Verdict::NotCleared;
  if (home != 52) result.reason = std::to_string(52 - home) + " cards are not on the foundations";
  return result;
}

}  // namespace dealdb::freecell
