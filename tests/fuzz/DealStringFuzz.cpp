// The deal string, read by the game (when it deals a stored or fetched deal) and by the deal tool
// (when it checks what it stores). The first byte picks the deck: '2' two decks, 'J' one deck with
// its joker, anything else one deck; the rest is the deal string.
#include "tools/dealdb/common/Deal.h"

#include <vector>

#include "Classes/cardgame/CardGame.h"
#include "FuzzSupport.h"

namespace {

// A deal the game accepted names every card of the deck exactly once per deck.
void checkWholeDeck(const CardGame::DealParse& parsed, int decks, bool jokers) {
  std::vector<int> seen(5 * 14, 0);
  for (const CardGame::DealCard& card : parsed.cards) {
    const bool joker = card.suit == 4;
    fuzz::require(card.suit >= 0 && card.suit <= (jokers ? 4 : 3), "game: suit outside the deck");
    fuzz::require(joker || (card.number >= 1 && card.number <= 13), "game: rank outside 1..13");
    ++seen[static_cast<size_t>(card.suit * 14 + (joker ? 0 : card.number))];
  }
  for (int suit = 0; suit < 4; ++suit) {
    for (int number = 1; number <= 13; ++number) {
      fuzz::require(seen[static_cast<size_t>(suit * 14 + number)] == decks,
                    "game: a card missing or repeated");
    }
  }
  fuzz::require(seen[4 * 14] == (jokers ? decks : 0), "game: jokers miscounted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int decks = data[0] == '2' ? 2 : 1;
  const bool jokers = data[0] == 'J';
  const std::string deal = fuzz::text(data + 1, size - 1);

  const CardGame::DealParse game = CardGame::parseDealString(deal, decks, jokers);
  if (game.ok()) checkWholeDeck(game, decks, jokers);
  // The deal tool knows no jokers: it writes and checks joker-free decks only.
  if (jokers) return 0;

  const dealdb::ParsedDeal tool = dealdb::parseDealString(deal, decks);
  fuzz::require(game.ok() == tool.deal.has_value(),
                "the game and the deal tool disagree on accepting a deal");
  if (!game.ok()) return 0;
  fuzz::require(game.cards.size() == tool.deal->cards.size(), "the readers read different card counts");
  for (size_t i = 0; i < game.cards.size(); ++i) {
    const dealdb::Card& c = tool.deal->cards[i];
    fuzz::require(game.cards[i].number == c.rank && game.cards[i].suit == c.suit,
                  "the readers read different cards");
  }
  return 0;
}
