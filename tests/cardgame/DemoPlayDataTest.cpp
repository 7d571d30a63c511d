// The demonstration table: for each kind a well-formed deal of whole decks and a move list the
// replay queue accepts; kinds without data answer nothing.
#include "Classes/cardgame/DemoPlayData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/cardgame/AutoPlayManager.h"

namespace {

// Pairs a kind with the number of 52-card decks its deal must hold; the expected text length
// follows from it, so two decks ask for 1 + 2 * 52 * 2 = 209 characters.
struct DemoCase {
  int kind;
  int decks;
};

// Each deck's 52 cards once: "N", then a suit digit "0"-"3" and a rank "1"-"9", "A"-"D" per card.
void expectWholeDecks(const std::string& deal, int decks) {
  // A fatal check leaves only this helper, not the calling test. It has to come first because
  // front() on an empty string is undefined.
  ASSERT_FALSE(deal.empty());
  EXPECT_EQ(deal.front(), 'N');
  // The exact length is what makes deal[i + 1] below valid: one deck gives 105 characters, and the
  // last pair sits at 103 and 104.
  ASSERT_EQ(deal.size(), 1u + 2u * 52u * static_cast<size_t>(decks));
  std::multiset<std::string> cards;
  for (size_t i = 1; i < deal.size(); i += 2) {
    const char suit = deal[i];
    const char rank = deal[i + 1];
    EXPECT_TRUE(suit >= '0' && suit <= '3') << deal.substr(i, 2);
    EXPECT_TRUE((rank >= '1' && rank <= '9') || (rank >= 'A' && rank <= 'D')) << deal.substr(i, 2);
    cards.insert(deal.substr(i, 2));
  }
  // If 52 * decks entries each occur exactly decks times, there are 52 different codes, which is
  // every suit and rank pair the range checks allow.
  for (const std::string& card : cards) EXPECT_EQ(cards.count(card), static_cast<size_t>(decks)) << card;
  EXPECT_EQ(cards.size(), 52u * static_cast<size_t>(decks));
}

class DemoPlayDataKindTest : public testing::TestWithParam<DemoCase> {};

TEST_P(DemoPlayDataKindTest, HoldsADealOfWholeDecksAndALoadableMoveList) {
  const std::vector<std::string> demo = DemoPlayData::getDemoWinningDealAndAutoPlayData(GetParam().kind);
  // A kind without data is reported as skipped, not failed; the tests further down name the kinds
  // that must have data.
  if (demo.empty()) GTEST_SKIP() << "no demonstration generated for kind " << GetParam().kind;
  ASSERT_EQ(demo.size(), 2u);
  expectWholeDecks(demo[0], GetParam().decks);
  AutoPlayManager queue;
  ASSERT_TRUE(queue.load(demo[1]));
  // An accepted but empty move list would replay nothing, so at least one move is required.
  EXPECT_GT(queue.getCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemoPlayDataKindTest,
                         testing::Values(DemoCase{0, 1}, DemoCase{1, 1}, DemoCase{2, 2}, DemoCase{3, 2},
                                         DemoCase{4, 1}, DemoCase{5, 1}, DemoCase{6, 1}, DemoCase{7, 1},
                                         DemoCase{8, 1}, DemoCase{112, 1}, DemoCase{113, 2}, DemoCase{116, 1},
                                         DemoCase{117, 3}, DemoCase{118, 3}, DemoCase{901, 1},
                                         DemoCase{902, 1}),
                         [](const testing::TestParamInfo<DemoCase>& row) {
                           // The suffix replaces the default row index, so a failure names its
                           // kind, as in Kind112. Suffixes must be unique and alphanumeric, so a
                           // negative kind could not be listed here.
                           return "Kind" + std::to_string(row.param.kind);
                         });

TEST(DemoPlayDataTest, TheOfferedPyramidKindsHaveDemonstrations) {
  // The parameterised test would merely skip these two kinds if their data went missing; here that
  // is a failure.
  EXPECT_EQ(DemoPlayData::getDemoWinningDealAndAutoPlayData(5).size(), 2u);
  EXPECT_EQ(DemoPlayData::getDemoWinningDealAndAutoPlayData(6).size(), 2u);
}

TEST(DemoPlayDataTest, PackTwoKindsShareTheBaseKindsData) {
  EXPECT_EQ(DemoPlayData::getDemoWinningDealAndAutoPlayData(901),
            DemoPlayData::getDemoWinningDealAndAutoPlayData(0));
  EXPECT_EQ(DemoPlayData::getDemoWinningDealAndAutoPlayData(902),
            DemoPlayData::getDemoWinningDealAndAutoPlayData(1));
}

TEST(DemoPlayDataTest, OtherKindsHaveNone) {
  // The values sit just outside the known groups: 9 follows 8, 114 follows 113, 119 follows 118,
  // and 900 and 903 enclose the pair 901 and 902.
  for (int kind : {-1, 9, 42, 114, 119, 900, 903}) {
    EXPECT_TRUE(DemoPlayData::getDemoWinningDealAndAutoPlayData(kind).empty()) << kind;
  }
}

}  // namespace
