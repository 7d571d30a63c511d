// Deal string writing and strict reading.
#include "tools/dealdb/common/Deal.h"

#include <array>

namespace dealdb {

namespace {

char rankChar(int rank) {
  // Ranks above 9 go on with letters, so each rank takes one character: 10 is 'A' and 13 is 'D'.
  return rank <= 9 ? char('0' + rank) : char('A' + rank - 10);
}

int rankOf(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'D') return c - 'A' + 10;
  // No card has rank 0, so it marks a bad character. Lower case letters end up here too.
  return 0;
}

// Leaves the deal unset, so a caller can test either the deal or the error.
ParsedDeal refuse(DealStringError error, int cardIndex) {
  ParsedDeal r;
  r.error = error;
  r.cardIndex = cardIndex;
  return r;
}

}  // namespace

const char* describe(DealStringError error) {
  switch (error) {
    case DealStringError::None:
      return "ok";
    case DealStringError::MissingLead:
      return "deal string does not start with N";
    case DealStringError::OddLength:
      return "deal string ends in the middle of a card";
    case DealStringError::BadSuit:
      return "suit character is not 0 to 3";
    case DealStringError::BadRank:
      return "rank character is not 1 to 9 or A to D";
    case DealStringError::RepeatedCard:
      return "card appears more often than there are decks";
    case DealStringError::WrongCardCount:
      return "deal does not hold 52 cards per deck";
  }
  return "unknown";
}

std::string formatDealString(const Deal& deal) {
  std::string s = "N";
  s.reserve(1 + 2 * deal.cards.size());
  for (const Card& c : deal.cards) {
    s.push_back(char('0' + c.suit));
    s.push_back(rankChar(c.rank));
  }
  return s;
}

ParsedDeal parseDealString(std::string_view text, int decks) {
  if (text.empty() || text[0] != 'N') return refuse(DealStringError::MissingLead, -1);
  // The position is that of the cut card: "N0D1" has three characters after the N, and 3 / 2 gives
  // card 1, counted from 0.
  if ((text.size() - 1) % 2 != 0) return refuse(DealStringError::OddLength, int(text.size() - 1) / 2);
  std::array<int, 52> seen{};
  Deal deal;
  deal.decks = decks;
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    const int at = int(i / 2);
    const char s = text[i];
    const char r = text[i + 1];
    if (s < '0' || s > '3') return refuse(DealStringError::BadSuit, at);
    const int rank = rankOf(r);
    if (rank == 0) return refuse(DealStringError::BadRank, at);
    Card card{std::uint8_t(rank), std::uint8_t(s - '0')};
    // Suit and rank were checked above, which keeps the index within 0 to 51.
    if (++seen[card.index()] > decks) return refuse(DealStringError::RepeatedCard, at);
    deal.cards.push_back(card);
  }
  // No card can exceed decks by now, so a full count proves that each appears exactly decks times.
  // The decks test is needed for a bare "N" with 0 decks, whose count of 0 would otherwise match.
  if (decks < 1 || deal.cards.size() != std::size_t(52 * decks)) {
    return refuse(DealStringError::WrongCardCount, int(deal.cards.size()));
  }
  ParsedDeal ok;
  ok.deal = std::move(deal);
  return ok;
}

}  // namespace dealdb
