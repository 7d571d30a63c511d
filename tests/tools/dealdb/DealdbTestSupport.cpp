// Shared helpers for the deal database tests.
#include "DealdbTestSupport.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "tools/dealdb/common/Families.h"
#include "tools/dealdb/common/Kinds.h"

namespace dealdb::testing {

namespace {
// Rank letters from the ace up, suit letters in the deal string's suit order.
constexpr std::string_view kRanks = "A23456789TJQK";
// A letter's position is the suit number, S 0, H 1, C 2 and D 3, so reordering them changes every
// card built by name.
constexpr std::string_view kSuits = "SHCD";
}  // namespace

Card card(const std::string& name) {
  // A name shorter than two characters throws std::out_of_range from at, and characters after the
  // second are ignored.
  const auto r = kRanks.find(name.at(0));
  const auto s = kSuits.find(name.at(1));
  if (r == std::string_view::npos || s == std::string_view::npos)
    throw std::invalid_argument("bad card " + name);
  return Card{std::uint8_t(r + 1), std::uint8_t(s)};
}

std::string cardName(Card card) {
  std::string s;
  // The range is tested first because rank 0 would index before the start of the letters.
  s.push_back(card.rank >= 1 && card.rank <= 13 ? kRanks[card.rank - 1] : '?');
  s.push_back(card.suit <= 3 ? kSuits[card.suit] : '?');
  return s;
}

Deal dealWith(std::initializer_list<std::pair<int, const char*>> placed) {
  // used is indexed by card and taken by deal position. Positions must be distinct and lie in 0 to
  // 51, or the filling below runs out of cards.
  std::array<bool, 52> used{};
  std::array<bool, 52> taken{};
  Deal deal;
  deal.cards.resize(52);
  for (const auto& [at, name] : placed) {
    const Card c = card(name);
    deal.cards[std::size_t(at)] = c;
    used[std::size_t(c.index())] = true;
    taken[std::size_t(at)] = true;
  }
  // Moves only forward through the card indexes. With just KH placed at 0, position 1 gets the ace
  // of spades.
  int next = 0;
  for (std::size_t at = 0; at < 52; ++at) {
    if (taken[at]) continue;
    while (used[std::size_t(next)]) ++next;
    deal.cards[at] = Card::fromIndex(next);
    used[std::size_t(next)] = true;
  }
  return deal;
}

std::string replayRow(const DatabaseRow& row) {
  const std::string at = "idx " + std::to_string(row.idx) + " kind " + std::to_string(row.kind) + ": ";
  const auto info = kindInfo(row.kind);
  if (!info) return at + "unknown kind";
  const FamilyOps ops = familyOps(info->family);
  const ParsedDeal deal = parseDealString(row.cards, info->decks);
  if (!deal.deal) return at + "deal string: " + describe(deal.error);
  const auto moves = parseMoveList(row.solution);
  if (!moves) return at + "move list does not parse";
  // Reached only once both the deal and the move list have parsed, since both are dereferenced
  // here.
  const CheckResult r = ops.check(*deal.deal, row.kind, *moves);
  if (r.cleared()) return "";
  return at + describe(r.verdict) + " at move " + std::to_string(r.moveIndex) + ": " + r.reason;
}

}  // namespace dealdb::testing
