// Deal strings: the exact text the game reads, round trips and every refusal.
#include "tools/dealdb/common/Deal.h"

#include <gtest/gtest.h>

#include "DealdbTestSupport.h"
#include "tools/dealdb/common/Shuffle.h"

namespace dealdb {
namespace {

using testing::card;
using testing::cardName;

// Pins the deal text down with fixed literals as well as round trips, because a round trip alone
// would accept a mistake that formatDealString and parseDealString share. The text is an N
// followed by two characters per card, and the parser also needs the number of decks. It returns
// either a deal or an error with the index of the card concerned.
TEST(DealString, WritesSuitDigitThenRankCharacter) {
  Deal deal = testing::dealWith({{0, "KH"}, {1, "5D"}, {2, "AS"}, {3, "TC"}});
  const std::string s = formatDealString(deal);
  ASSERT_EQ(s.size(), 105u);
  // After the N, 1D is the king of hearts, 35 the five of diamonds, 01 the ace of spades and 2A
  // the ten of clubs.
  EXPECT_EQ(s.substr(0, 9), "N1D35012A");
}

TEST(DealString, RoundTripsShuffledDealsOfOneToThreeDecks) {
  for (int decks = 1; decks <= 3; ++decks) {
    for (std::uint64_t seed : {0ull, 7ull, 123456789ull}) {
      const Deal deal = shuffledDeal(decks, seed);
      const std::string s = formatDealString(deal);
      // Each deck adds 52 cards of two characters, so the lengths are 105, 209 and 313.
      ASSERT_EQ(s.size(), std::size_t(1 + 104 * decks));
      const ParsedDeal back = parseDealString(s, decks);
      ASSERT_TRUE(back.deal) << describe(back.error);
      EXPECT_EQ(*back.deal, deal);
    }
  }
}

TEST(DealString, ReadsEveryRankCharacter) {
  const std::string s = formatDealString(orderedDeck(1));
  EXPECT_EQ(s.substr(1, 26), "0102030405060708090A0B0C0D");
  const auto back = parseDealString(s, 1);
  ASSERT_TRUE(back.deal);
  EXPECT_EQ(back.deal->cards[9], card("TS"));
  EXPECT_EQ(back.deal->cards[12], card("KS"));
  EXPECT_EQ(back.deal->cards[13], card("AH"));
}

struct Refusal {
  const char* name;
  std::string text;
  int decks;
  DealStringError error;
  // Counts cards from 0, and is -1 when the lead is missing and no card was reached.
  int cardIndex;
};

// Overwrites as many characters as with holds, so the length stays the same and only the intended
// error can arise.
std::string replaced(std::string s, std::size_t at, const std::string& with) {
  return s.replace(at, with.size(), with);
}

TEST(DealString, RefusesWhatTheGameWouldDealDifferently) {
  const std::string good = formatDealString(orderedDeck(1));
  // Card k occupies characters 1 + 2k and 2 + 2k, so position 5 is the suit of card 2 and position
  // 20 the rank of card 9. The last row has 52 + 51 + 1 = 104 cards, the right number for two
  // decks, so only counting copies exposes its third ace of spades at index 103.
  const Refusal cases[] = {
      {"empty", "", 1, DealStringError::MissingLead, -1},
      {"no leading N", good.substr(1) + "0", 1, DealStringError::MissingLead, -1},
      {"lower-case n", "n" + good.substr(1), 1, DealStringError::MissingLead, -1},
      {"cut in the middle of a card", good.substr(0, 104), 1, DealStringError::OddLength, 51},
      {"short by a card", good.substr(0, 103), 1, DealStringError::WrongCardCount, 51},
      {"only the lead", "N", 1, DealStringError::WrongCardCount, 0},
      {"joker suit", replaced(good, 5, "4"), 1, DealStringError::BadSuit, 2},
      {"suit letter", replaced(good, 1, "S"), 1, DealStringError::BadSuit, 0},
      {"rank zero", replaced(good, 2, "0"), 1, DealStringError::BadRank, 0},
      {"rank past king", replaced(good, 2, "E"), 1, DealStringError::BadRank, 0},
      {"lower-case rank", replaced(good, 20, "a"), 1, DealStringError::BadRank, 9},
      {"space as rank", replaced(good, 2, " "), 1, DealStringError::BadRank, 0},
      {"repeated card", replaced(good, 3, "01"), 1, DealStringError::RepeatedCard, 1},
      {"one card too many", good + "01", 1, DealStringError::RepeatedCard, 52},
      {"one deck where two are due", good, 2, DealStringError::WrongCardCount, 52},
      {"third copy in a two-deck deal", good + good.substr(1, 102) + "01", 2, DealStringError::RepeatedCard,
       103},
  };
  for (const Refusal& c : cases) {
    const ParsedDeal r = parseDealString(c.text, c.decks);
    EXPECT_FALSE(r.deal) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name << ": " << describe(r.error);
    EXPECT_EQ(r.cardIndex, c.cardIndex) << c.name;
  }
}

TEST(DealString, NamesCardsForMessages) {
  EXPECT_EQ(cardName(card("KH")), "KH");
  EXPECT_EQ(cardName(Card{10, 3}), "TD");
  EXPECT_EQ(cardName(Card{1, 0}), "AS");
}

}  // namespace
}  // namespace dealdb
