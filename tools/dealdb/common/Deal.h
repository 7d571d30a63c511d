// Cards, deals and the deal string that the game reads back to deal a stored deal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dealdb {

/// Suits in the game's "shcd" order; the numbers are the suit digits of the deal string.
enum class Suit : std::uint8_t { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };

/// One playing card: rank 1 (ace) to 13 (king), suit 0 to 3 in "shcd" order.
struct Card {
  std::uint8_t rank = 1;
  std::uint8_t suit = 0;

  bool red() const { return suit == 1 || suit == 3; }
  /// 0 to 51, suit-major; equal for the copies of one card in a multi-deck deal.
  int index() const { return suit * 13 + (rank - 1); }
  static Card fromIndex(int i) { return Card{std::uint8_t(i % 13 + 1), std::uint8_t(i / 13)}; }
  friend bool operator==(const Card&, const Card&) = default;
};

/// A deal: every card of `decks` full decks, in the game's deal order (the order of the deal
/// string, which is the order the variant deals from the front).
struct Deal {
  std::vector<Card> cards;
  int decks = 1;
  friend bool operator==(const Deal&, const Deal&) = default;
};

/// Why a deal string was refused.
enum class DealStringError {
  None,
  MissingLead,     ///< does not start with "N"
  OddLength,       ///< a card is cut short (the length is even)
  BadSuit,         ///< a suit character outside '0'..'3'
  BadRank,         ///< a rank character outside '1'..'9', 'A'..'D'
  RepeatedCard,    ///< a card appears more often than there are decks
  WrongCardCount,  ///< not 52 cards per deck
};

/// Text of a refusal, for log lines and CLI messages.
const char* describe(DealStringError error);

/// Parse result: the deal, or the reason it was refused and the card position where it failed.
struct ParsedDeal {
  std::optional<Deal> deal;
  DealStringError error = DealStringError::None;
  int cardIndex = -1;
};

/// "N" followed by two characters per card: suit digit '0'..'3', rank '1'..'9' or 'A'..'D'.
std::string formatDealString(const Deal& deal);

/// Strict reader: every card of `decks` decks exactly `decks` times, nothing else.
/// NOTE: the game's own reader refuses the same strings, so a stored string always deals as the
/// solver assumed.
ParsedDeal parseDealString(std::string_view text, int decks);

}  // namespace dealdb
