// The Pyramid rule questions on small tables: removals, covering, tap partners, the dead-end
// test with its hints, and the stock and two-slot waste rules. The game asks these same
// functions; PyramidRemovalTest and PyramidStockTest play the moves on the real game.
#include "Classes/rules/PyramidRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "rules/PyramidTableBuilder.h"

namespace {

using namespace pyramid_test;
using Ref = PyramidCardRef;
using Hint = PyramidRules::Hint;

// A place is covered by what lies in the row below it at the same column and at the next one. Each
// case builds its own table, with the third argument listing the places already emptied.
TEST(PyramidRules, CoveredMeansACardBelowInTheSameOrNextColumn) {
  const PyramidTable full = table(PyramidRules::kThirteen);
  // Row 6 is the base row with nothing below it, so its seven cards are free even in a full
  // pyramid.
  for (int c = 0; c < 7; ++c) EXPECT_FALSE(PyramidRules::isCovered(full.pyramid, 6, c));
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c <= r; ++c) EXPECT_TRUE(PyramidRules::isCovered(full.pyramid, r, c)) << r << "," << c;
  }
  // (5,2) rests on (6,2) and (6,3): it stays covered until both are gone.
  EXPECT_TRUE(PyramidRules::isCovered(table(PyramidRules::kThirteen, {}, {{6, 2}}).pyramid, 5, 2));
  EXPECT_TRUE(PyramidRules::isCovered(table(PyramidRules::kThirteen, {}, {{6, 3}}).pyramid, 5, 2));
  // Both supports of (5,2) are gone, so it is free. The next check uses the same two gaps for
  // (5,1), which rests on (6,1) and (6,2): (6,1) still stands, so that card stays covered.
  EXPECT_FALSE(PyramidRules::isCovered(table(PyramidRules::kThirteen, {}, {{6, 2}, {6, 3}}).pyramid, 5, 2));
  EXPECT_TRUE(PyramidRules::isCovered(table(PyramidRules::kThirteen, {}, {{6, 2}, {6, 3}}).pyramid, 5, 1));
}

// isReachablePyramid sees only the list of cards, so a removed card is simply a place nobody
// holds. That is why the empty list passes as a pyramid played out to its end, while a gap above a
// standing card fails.
TEST(PyramidRules, AReachablePyramidHasEveryCardInPlaceOnceAndNoCardHeldUpByAGap) {
  struct Row {
    const char* name;
    // The pyramid is built only when the loop below calls this, so each row starts from its own
    // cards and a change made for one row cannot leak into another.
    std::function<std::vector<PyramidCard>()> make;
    bool reachable;
  };
  // Builds a full pyramid and lets the given change spoil it, for lists that removing cards cannot
  // produce.
  auto with = [](std::function<void(std::vector<PyramidCard>&)> change) {
    // The change is captured by value because the returned function runs long after this call has
    // ended; a reference to the parameter would dangle by then.
    return [change] {
      std::vector<PyramidCard> p = table(PyramidRules::kThirteen).pyramid;
      change(p);
      return p;
    };
  };
  const Row rows[] = {
      {"the dealt pyramid", [] { return table(PyramidRules::kThirteen).pyramid; }, true},
      {"an empty pyramid", [] { return std::vector<PyramidCard>{}; }, true},
      {"base cards gone",
       [] {
         // A position real play can leave: (6,2) and (6,3) go first, which frees (5,2) to go as
         // well.
         return table(PyramidRules::kThirteen, {}, {{6, 2}, {6, 3}, {5, 2}}).pyramid;
       },
       true},
      {"the apex gone, its rows standing",
       [] {
         // The apex rests on (1,0) and (1,1), and both still stand, so it could not have been
         // taken.
         return table(PyramidRules::kThirteen, {}, {{0, 0}}).pyramid;
       },
       false},
      {"a card gone while a card below it stands",
       [] {
         // Taking (5,2) needs (6,2) and (6,3) gone, but only (6,3) is, so one missing support is
         // not enough.
         return table(PyramidRules::kThirteen, {}, {{6, 3}, {5, 2}}).pyramid;
       },
       false},
      {"a card beyond its row", with([](auto& p) { p.back().column = 7; }), false},
      {"a card below the base row", with([](auto& p) { p.back().row = 7; }), false},
      {"a negative column", with([](auto& p) { p.back().column = -1; }), false},
      {"two cards at one place", with([](auto& p) { p.push_back(p.back()); }), false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PyramidRules::isReachablePyramid(row.make()), row.reachable) << row.name;
}

// Each row: a table, the card and the partner named on it, and whether the removal is legal.
struct RemovalRow {
  std::string name;
  std::function<PyramidTable()> make;
  // The card is looked up on the finished table and not stored in the row, since a ref is a pile
  // and an index that means something only for the table it was taken from.
  std::function<Ref(const PyramidTable&)> card;
  // An empty answer means the card is played alone, as a king is when the sum is 13.
  std::function<std::optional<Ref>(const PyramidTable&)> partner;
  bool legal;
};

// Partner function for the rows that name a single card; it ignores the table.
std::optional<Ref> none(const PyramidTable&) {
  return std::nullopt;
}

TEST(PyramidRules, LegalAndIllegalRemovals) {
  const RemovalRow rows[] = {
      {"king alone on the base row, sum 13",
       [] {
         // The second argument sets single cards as row, column and number, so this puts a 13 at
         // (6,3). It meets the sum of 13 by itself.
         return table(PyramidRules::kThirteen, {{6, 3, 13}});
       },
       [](auto& t) { return at(t, 6, 3); }, none, true},
      {"king alone with sum 14",
       [] {
         // The same king falls one short of 14 when alone, so under this sum it needs the ace of
         // the next row: 13 + 1 = 14.
         return table(PyramidRules::kFourteen, {{6, 3, 13}});
       },
       [](auto& t) { return at(t, 6, 3); }, none, false},
      {"king and ace with sum 14",
       [] {
         return table(PyramidRules::kFourteen, {{6, 3, 13}, {6, 0, 1}});
       },
       [](auto& t) { return at(t, 6, 3); }, [](auto& t) { return std::optional(at(t, 6, 0)); }, true},
      {"queen alone",
       [] {
         // A free queen is only 12, which shows that a card may go alone by its number and not
         // merely because it is uncovered.
         return table(PyramidRules::kThirteenOpen, {{6, 3, 12}});
       },
       [](auto& t) { return at(t, 6, 3); }, none, false},
      {"6 and 7 make 13",
       [] {
         return table(PyramidRules::kThirteenOpen, {{6, 1, 6}, {6, 5, 7}});
       },
       [](auto& t) { return at(t, 6, 1); }, [](auto& t) { return std::optional(at(t, 6, 5)); }, true},
      {"6 and 7 miss 14",
       [] {
         return table(PyramidRules::kFourteenOpen, {{6, 1, 6}, {6, 5, 7}});
       },
       [](auto& t) { return at(t, 6, 1); }, [](auto& t) { return std::optional(at(t, 6, 5)); }, false},
      {"6 and 8 make 14",
       [] {
         return table(PyramidRules::kFourteenOpen, {{6, 1, 6}, {6, 5, 8}});
       },
       [](auto& t) { return at(t, 6, 1); }, [](auto& t) { return std::optional(at(t, 6, 5)); }, true},
      {"7 with itself for 14",
       [] {
         // The numbers add up, 7 + 7 = 14, but both refs name the same card. A test of the sum
         // alone would let one card be its own partner.
         return table(PyramidRules::kFourteenOpen, {{6, 1, 7}});
       },
       [](auto& t) { return at(t, 6, 1); }, [](auto& t) { return std::optional(at(t, 6, 1)); }, false},
      {"covered king, face up",
       [] {
         // The number is right and the card is face up, yet (6,2) and (6,3) still lie over (5,2),
         // so being covered decides.
         return table(PyramidRules::kThirteenOpen, {{5, 2, 13}});
       },
       [](auto& t) { return at(t, 5, 2); }, none, false},
      {"covered 6 on the 7 that covers it",
       [] {
         // 6 + 7 = 13, and the 7 is one of the two cards lying on the 6. Covering is judged before
         // the move, so leaving together with its cover does not free the 6; (6,3) would hold it
         // down in either case.
         return table(PyramidRules::kThirteenOpen, {{5, 2, 6}, {6, 2, 7}});
       },
       [](auto& t) { return at(t, 6, 2); }, [](auto& t) { return std::optional(at(t, 5, 2)); }, false},
      {"half-uncovered 6 with a free 7",
       [] {
         // Only (6,2) is gone, so (6,3) still covers the 6. The next row clears both places and
         // the same pair of 6 and 7 becomes legal.
         return table(PyramidRules::kThirteenOpen, {{5, 2, 6}, {6, 0, 7}}, {{6, 2}});
       },
       [](auto& t) { return at(t, 5, 2); }, [](auto& t) { return std::optional(at(t, 6, 0)); }, false},
      {"uncovered 6 with a free 7",
       [] {
         return table(PyramidRules::kThirteenOpen, {{5, 2, 6}, {6, 0, 7}}, {{6, 2}, {6, 3}});
       },
       [](auto& t) { return at(t, 5, 2); }, [](auto& t) { return std::optional(at(t, 6, 0)); }, true},
      {"face-down uncovered king",
       [] {
         PyramidTable t = table(PyramidRules::kThirteen, {{5, 2, 13}}, {{6, 2}, {6, 3}});
         // Clearing (6,2) and (6,3) frees the king, so it is turned face down by hand here to show
         // that an uncovered card must also be open before it can be removed.
         t.pyramid[at(t, 5, 2).index].open = false;
         return t;
       },
       [](auto& t) { return at(t, 5, 2); }, none, false},
      {"king on the waste top",
       [] {
         // Waste entries are number and slot, listed from the bottom up, so the last one is the
         // top: here the king lies on the 3.
         return table(PyramidRules::kThirteen, {}, {}, {{3, 0}, {13, 0}});
       },
       [](auto& t) { return waste(t); }, none, true},
      {"king under the waste top",
       [] {
         // The same two cards in the other order. The king is now one below the top, which
         // waste(t, 1) names, and with a one-card waste it is out of reach.
         return table(PyramidRules::kThirteen, {}, {}, {{13, 0}, {3, 0}});
       },
       [](auto& t) { return waste(t, 1); }, none, false},
      {"waste top with a base card",
       [] {
         return table(PyramidRules::kThirteen, {{6, 6, 9}}, {}, {{4, 0}});
       },
       [](auto& t) { return waste(t); }, [](auto& t) { return std::optional(at(t, 6, 6)); }, true},
      {"card under the waste top with a base card",
       [] {
         // 4 + 9 = 13 as in the row before, but a 2 now lies on the 4, so the sum no longer helps.
         return table(PyramidRules::kThirteen, {{6, 6, 9}}, {}, {{4, 0}, {2, 0}});
       },
       [](auto& t) { return waste(t, 1); }, [](auto& t) { return std::optional(at(t, 6, 6)); }, false},
      {"kind 116: the slot-1 card with a base card",
       [] {
         // With two slots the top card lies in slot 0 and the card under it in slot 1, and both
         // can be played. So the 4 under the 2 pairs with the 9, which the one-card waste refused.
         return table(PyramidRules::kVeryOpen, {{6, 6, 9}}, {}, {{4, 1}, {2, 0}});
       },
       [](auto& t) { return waste(t, 1); }, [](auto& t) { return std::optional(at(t, 6, 6)); }, true},
      {"kind 116: the two shown waste cards together",
       [] {
         return table(PyramidRules::kVeryOpen, {}, {}, {{5, 1}, {8, 0}});
       },
       [](auto& t) { return waste(t); }, [](auto& t) { return std::optional(waste(t, 1)); }, true},
      {"kind 116: slot-1 card once the slot-0 card is gone",
       [] {
         // Both cards carry slot 1, so the top one is the card shown there and nothing is shown in
         // slot 0. The 5 beneath it is hidden, and 5 + 8 = 13 does not make the pair legal.
         return table(PyramidRules::kVeryOpen, {}, {}, {{5, 1}, {8, 1}});
       },
       [](auto& t) { return waste(t, 1); }, [](auto& t) { return std::optional(waste(t)); }, false},
      {"kind 116: the third waste card",
       [] {
         // Slots 0 and 1 are taken by the 3 and the 2 on top. The 4 at depth two is out of reach
         // although 4 + 9 = 13 and its own slot number is 0.
         return table(PyramidRules::kVeryOpen, {{6, 6, 9}}, {}, {{4, 0}, {2, 1}, {3, 0}});
       },
       [](auto& t) { return waste(t, 2); }, [](auto& t) { return std::optional(at(t, 6, 6)); }, false},
      {"the stock top, a king", [] { return table(PyramidRules::kThirteen, {}, {}, {}, {13}); },
       [](auto&) { return stockTop(); }, none, false},
      {"the stock top with a base card",
       [] {
         // 6 + 7 = 13, but a stock card has to be drawn before it can be played. The next row
         // swaps card and partner, so the refusal must not depend on which of the two refs names
         // the stock.
         return table(PyramidRules::kThirteen, {{6, 0, 6}}, {}, {}, {7});
       },
       [](auto&) { return stockTop(); }, [](auto& t) { return std::optional(at(t, 6, 0)); }, false},
      {"a base card with the stock top",
       [] {
         return table(PyramidRules::kThirteen, {{6, 0, 6}}, {}, {}, {7});
       },
       [](auto& t) { return at(t, 6, 0); }, [](auto&) { return std::optional(stockTop()); }, false},
  };
  for (const RemovalRow& row : rows) {
    // One table serves both lookups and the question itself, so the refs and the piles they index
    // belong together.
    const PyramidTable t = row.make();
    EXPECT_EQ(PyramidRules::isRemovable(t, row.card(t), row.partner(t)), row.legal) << row.name;
  }
}

TEST(PyramidRules, TwoSlotWasteCountsAtMostWhatItHolds) {
  // The count depends on the slot of the top card as well as on the size of the waste: 4 in slot 1
  // under 5 in slot 0 gives 2, but with the 5 in slot 1 only that card is shown and the count is
  // 1.
  EXPECT_EQ(PyramidRules::countTouchableWaste(table(PyramidRules::kVeryOpen)), 0);
  EXPECT_EQ(PyramidRules::countTouchableWaste(table(PyramidRules::kVeryOpen, {}, {}, {{4, 0}})), 1);
  EXPECT_EQ(PyramidRules::countTouchableWaste(table(PyramidRules::kVeryOpen, {}, {}, {{4, 1}, {5, 0}})), 2);
  EXPECT_EQ(PyramidRules::countTouchableWaste(table(PyramidRules::kVeryOpen, {}, {}, {{4, 0}, {5, 1}})), 1);
  // Two cards lie on this waste too, but with a one-card waste just the top one counts.
  EXPECT_EQ(PyramidRules::countTouchableWaste(table(PyramidRules::kThirteen, {}, {}, {{4, 0}, {5, 0}})), 1);
}

// The expected value is the index at which the returning card is inserted. With slots {1, 0} a
// slot-1 card goes in at 1, beneath the top card; in the other rows it goes on the end, which is 0
// for an empty waste.
TEST(PyramidRules, UndoPutsASlotOneCardBackBelowTheTop) {
  struct Row {
    std::vector<int> wasteSlots;
    int slot;
    // The one-card mode ignores slots: {1, 0} with slot 1 gives 2 there, where the two-slot mode
    // gives 1.
    PyramidWasteMode mode;
    int expected;
  };
  const Row rows[] = {
      {{1, 0}, 1, PyramidWasteMode::TwoSlots, 1},  // the slot-0 card is still shown: go under it
      {{1, 1}, 1, PyramidWasteMode::TwoSlots, 2}, {{1, 0}, 0, PyramidWasteMode::TwoSlots, 2},
      {{}, 1, PyramidWasteMode::TwoSlots, 0},     {{1, 0}, 1, PyramidWasteMode::TopCard, 2},
  };
  for (const Row& r : rows) {
    std::vector<PyramidCard> w;
    // The cards differ in nothing but their slot, so the slots alone can explain the index that
    // comes back.
    for (int s : r.wasteSlots) w.push_back({1, 0, 0, true, true, s});
    EXPECT_EQ(PyramidRules::wasteInsertIndex(w, r.slot, r.mode), r.expected);
  }
}

TEST(PyramidRules, TapPartnerPrefersTheDeepestRow) {
  // A 7 on the base row and a 7 in row 4 freed by clearing below it; the base-row one wins.
  const PyramidTable t = table(PyramidRules::kThirteenOpen, {{6, 6, 6}, {6, 3, 7}, {4, 0, 7}},
                               {{6, 0}, {6, 1}, {6, 2}, {5, 0}, {5, 1}});
  // Makes sure the 7 in row 4 is really free. If it were covered, choosing the base-row 7 would
  // say nothing about preferring the deeper row.
  ASSERT_FALSE(PyramidRules::isCovered(t.pyramid, 4, 0));
  EXPECT_EQ(PyramidRules::findPartner(t, at(t, 6, 6)), std::optional(at(t, 6, 3)));
  // Tapping the chosen 7 leads back to the 6, so here the search gives the same pair from either
  // end.
  EXPECT_EQ(PyramidRules::findPartner(t, at(t, 6, 3)), std::optional(at(t, 6, 6)));
}

// When two partners lie in the same row, their leftRightCount decides: one point for each standing
// neighbour and one for lying at an end of the row.
TEST(PyramidRules, TapPartnerTiesInARowGoByNeighbourCount) {
  struct Row {
    std::string name;
    PyramidTable t;
    // Taken from the table outside the rows. It still fits the copy in the row, as a ref is
    // compared and used by pile and index.
    Ref tapped;
    Position expected;
  };
  const PyramidTable tied = table(PyramidRules::kThirteenOpen, {{6, 6, 6}, {6, 1, 7}, {6, 3, 7}});
  // Without (6,2) both sevens count 1: (6,1) has just (6,0) beside it and (6,3) just (6,4). That
  // (6,3) still wins shows the limit is the tapped card's count of 2, not the count of the first
  // seven.
  const PyramidTable loner = table(PyramidRules::kThirteenOpen, {{6, 6, 6}, {6, 1, 7}, {6, 3, 7}}, {{6, 2}});
  const PyramidTable wasteTied = table(PyramidRules::kThirteenOpen, {{6, 0, 7}, {6, 3, 7}}, {}, {{6, 0}});
  // Removing (6,4) leaves (6,3) with one neighbour, a count of 1, against 2 for (6,0), which has
  // the row's end and (6,1). The later card is therefore chosen.
  const PyramidTable wasteLoner =
      table(PyramidRules::kThirteenOpen, {{6, 0, 7}, {6, 3, 7}}, {{6, 4}}, {{6, 0}});
  const Row rows[] = {
      // The tapped end card counts 2 (an end, one neighbour); (6,3) also counts 2: the first stays.
      {"equal counts keep the first", tied, at(tied, 6, 6), {6, 1}},
      // With (6,2) gone, (6,3) counts 1 < 2 and wins.
      {"a strictly smaller count wins", loner, at(loner, 6, 6), {6, 3}},
      // A waste card starts from the first candidate's own count: (6,0) counts 2, (6,3) counts 2.
      {"waste tap, equal counts", wasteTied, waste(wasteTied), {6, 0}},
      {"waste tap, smaller count", wasteLoner, waste(wasteLoner), {6, 3}},
  };
  for (const Row& r : rows) {
    const auto p = PyramidRules::findPartner(r.t, r.tapped);
    // Must stop the test on an empty answer, because the next line reads through the optional.
    ASSERT_TRUE(p) << r.name;
    EXPECT_EQ(*p, at(r.t, r.expected.first, r.expected.second)) << r.name;
  }
}

TEST(PyramidRules, TapPartnerFallsBackToTheWasteAndRefusesCoveredCards) {
  // The 4 at (6,2) needs a 9. The one at (5,0) is still covered by (6,0) and (6,1), so the search
  // passes it over and reaches the 9 in waste slot 1.
  const PyramidTable t = table(PyramidRules::kVeryOpen, {{6, 2, 4}, {5, 0, 9}}, {}, {{9, 1}, {2, 0}});
  EXPECT_EQ(PyramidRules::findPartner(t, at(t, 6, 2)), std::optional(waste(t, 1)));
  EXPECT_EQ(PyramidRules::findPartner(t, at(t, 5, 0)), std::nullopt);  // covered
  // A waste card whose only partner is the other shown waste card pairs with it.
  const PyramidTable w = table(PyramidRules::kVeryOpen, {}, {}, {{5, 1}, {8, 0}});
  EXPECT_EQ(PyramidRules::findPartner(w, waste(w)), std::optional(waste(w, 1)));
  EXPECT_EQ(PyramidRules::findPartner(w, waste(w, 1)), std::optional(waste(w)));
  // With only the top playable, the card below it is no partner.
  const PyramidTable top = table(PyramidRules::kThirteen, {}, {}, {{5, 0}, {8, 0}});
  // 5 + 8 = 13 again, but the one-card waste lets just the 8 be played, and the aces in the
  // pyramid do not fit it.
  EXPECT_EQ(PyramidRules::findPartner(top, waste(top)), std::nullopt);
}

TEST(PyramidRules, LeftRightCount) {
  // The gap at (6,2) takes a point from the cards on both sides of it; a missing neighbour is not
  // looked past to the next standing card.
  const PyramidTable t = table(PyramidRules::kThirteenOpen, {}, {{6, 2}});
  EXPECT_EQ(PyramidRules::leftRightCount(t.pyramid, at(t, 6, 0).index), 2);  // end + (6,1)
  EXPECT_EQ(PyramidRules::leftRightCount(t.pyramid, at(t, 6, 1).index), 1);  // (6,0) only
  EXPECT_EQ(PyramidRules::leftRightCount(t.pyramid, at(t, 6, 3).index), 1);  // (6,4) only
  EXPECT_EQ(PyramidRules::leftRightCount(t.pyramid, at(t, 6, 6).index), 2);
  // The apex is first and last in its row at once, yet that counts as one end and not two.
  EXPECT_EQ(PyramidRules::leftRightCount(t.pyramid, at(t, 0, 0).index), 1);  // the apex is an end
}

// The tables hold aces wherever no other number is set, and 1 + 1 is far from 13, so each row's
// result comes from the few cards, stock and redeals it names.
TEST(PyramidRules, DeadEndTestOverStockAndRedeals) {
  struct Row {
    std::string name;
    PyramidTable t;
    // True needs more than no removal: the stock must be empty too, and no redeal usable. A redeal
    // left over with an empty waste does not help, since there is nothing to turn back into the
    // stock.
    bool noMoveLeft;
  };
  const Row rows[] = {
      {"aces only, nothing left to draw", table(PyramidRules::kThirteenOpen, {}, {}, {}, {}, 0), true},
      {"aces only, a stock card", table(PyramidRules::kThirteenOpen, {}, {}, {}, {1}, 0), false},
      {"aces only, waste and a redeal left", table(PyramidRules::kThirteenOpen, {}, {}, {{1, 0}}, {}, 1),
       false},
      {"aces only, waste and no redeal left", table(PyramidRules::kThirteenOpen, {}, {}, {{1, 0}}, {}, 0),
       true},
      {"aces only, empty waste, a redeal left", table(PyramidRules::kThirteenOpen, {}, {}, {}, {}, 1), true},
      {"a king on the base row", table(PyramidRules::kThirteen, {{6, 4, 13}}, {}, {}, {}, 0), false},
      {"a covered king", table(PyramidRules::kThirteenOpen, {{5, 4, 13}}, {}, {}, {}, 0), true},
      {"a pair on the base row", table(PyramidRules::kThirteenOpen, {{6, 0, 3}, {6, 6, 10}}, {}, {}, {}, 0),
       false},
      {"a pair of base card and waste top",
       table(PyramidRules::kThirteenOpen, {{6, 0, 3}}, {}, {{10, 0}}, {}, 0), false},
      {"a pair with the card under the waste top",
       table(PyramidRules::kThirteenOpen, {{6, 0, 3}}, {}, {{10, 0}, {1, 0}}, {}, 0), true},
      {"kind 116, a pair with the slot-1 card",
       table(PyramidRules::kVeryOpen, {{6, 0, 3}}, {}, {{10, 1}, {1, 0}}, {}, 0), false},
      {"a covered pair", table(PyramidRules::kThirteenOpen, {{5, 2, 3}, {6, 2, 10}}, {}, {}, {}, 0), true},
  };
  for (const Row& r : rows) {
    // Only the verdict is checked here; the hints that the same search can gather are tested
    // below.
    EXPECT_EQ(PyramidRules::searchMoves(r.t, PyramidRules::Search::DeadEnd).noMoveLeft, r.noMoveLeft)
        << r.name;
  }
}

TEST(PyramidRules, AFaceDownUncoveredCardIsTheFirstHint) {
  // Clearing (6,5) and (6,6) frees (5,5). The king at (6,0) is a legal move of its own, so a
  // single hint naming (5,5) shows that turning a card comes before removals.
  PyramidTable t = table(PyramidRules::kThirteen, {{6, 0, 13}}, {{6, 5}, {6, 6}});
  t.pyramid[at(t, 5, 5).index].open = false;
  const auto r = PyramidRules::searchMoves(t, PyramidRules::Search::Hints);
  EXPECT_FALSE(r.noMoveLeft);
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(r.hints.size(), 1u);
  EXPECT_EQ(r.hints[0], (Hint{at(t, 5, 5), std::nullopt}));
}

TEST(PyramidRules, HintSearchReportsEveryMoveInOrder) {
  // Candidates: (6,0)=3, (6,1)=13, then the waste top 10.
  const PyramidTable t = table(PyramidRules::kThirteenOpen, {{6, 0, 3}, {6, 1, 13}},
                               {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}, {{10, 0}});
  // Row 5 is now uncovered from (5,2) on; keep it out of the way with aces (they are).
  const auto r = PyramidRules::searchMoves(t, PyramidRules::Search::Hints);
  EXPECT_FALSE(r.noMoveLeft);
  const Ref a = at(t, 6, 0), k = at(t, 6, 1), w = waste(t);
  // Every (A, B) over the candidates in order: the king alone whenever it is A or B, pairs A+B.
  std::vector<Hint> expected;
  std::vector<Ref> cands;
  for (const PyramidCard& c : t.pyramid) {
    // Freed here are (6,0), (6,1) and (5,2) to (5,5); (5,0) and (5,1) still have a card below
    // them. They keep the order of the pyramid list, which fixes the order of the hints.
    if (!PyramidRules::isCovered(t.pyramid, c.row, c.column)) cands.push_back(at(t, c.row, c.column));
  }
  // The waste top is the last candidate, so it must be added after the pyramid cards for the order
  // to match.
  cands.push_back(w);
  auto num = [&](Ref x) {
    // An index counts within its own pile, so the pile has to be chosen before the number is read.
    return x.pile == PyramidPile::Waste ? t.waste[x.index].number : t.pyramid[x.index].number;
  };
  // With seven candidates the king turns up seven times as x and seven times as y, giving 14
  // single hints. The 3 and the 10 add one pair in each direction, so 16 hints are expected,
  // repeats included.
  for (Ref x : cands) {
    for (Ref y : cands) {
      if (num(x) == 13) expected.push_back({x, std::nullopt});
      if (num(y) == 13) expected.push_back({y, std::nullopt});
      // The candidate is not paired with itself; the king's own turn as both x and y has already
      // given two single hints above.
      if (!(x == y) && num(x) + num(y) == 13) expected.push_back({x, y});
    }
  }
  EXPECT_EQ(r.hints, expected);
  // These two checks name the moves outright, so two lists that were equal but both empty could
  // not pass.
  EXPECT_NE(std::find(r.hints.begin(), r.hints.end(), Hint{a, w}), r.hints.end());
  EXPECT_NE(std::find(r.hints.begin(), r.hints.end(), Hint{k, std::nullopt}), r.hints.end());
}

TEST(PyramidRules, NoPairButARedealPointsTheHintAtTheStock) {
  // The waste top 4 finds no 9 among the aces, the stock is empty and one redeal is left, so
  // turning the waste is the single move.
  const PyramidTable t = table(PyramidRules::kThirteenOpen, {}, {}, {{2, 0}, {4, 0}}, {}, 1);
  const auto r = PyramidRules::searchMoves(t, PyramidRules::Search::Hints);
  EXPECT_FALSE(r.noMoveLeft);
  ASSERT_EQ(r.hints.size(), 1u);
  // The hint names the stock as a place to tap: the ref is valid as an answer even though no card
  // lies there.
  EXPECT_EQ(r.hints[0], (Hint{stockTop(), std::nullopt}));
}

TEST(PyramidRules, WhatAStockTapDoes) {
  // A card in the stock is drawn, and the kind decides the form: one waste pile here, two slots in
  // the next check.
  EXPECT_EQ(PyramidRules::stockTap(table(PyramidRules::kThirteen, {}, {}, {}, {4})),
            PyramidRules::StockTap::Draw);
  EXPECT_EQ(PyramidRules::stockTap(table(PyramidRules::kVeryOpen, {}, {}, {}, {4})),
            PyramidRules::StockTap::DrawTwoSlots);
  // With the stock empty the redeal count decides: 2 left turns the waste over, and 0 in the next
  // check is reported as no redeal left.
  EXPECT_EQ(PyramidRules::stockTap(table(PyramidRules::kVeryOpen, {}, {}, {{3, 0}}, {}, 2)),
            PyramidRules::StockTap::Redeal);
  EXPECT_EQ(PyramidRules::stockTap(table(PyramidRules::kThirteen, {}, {}, {{3, 0}}, {}, 0)),
            PyramidRules::StockTap::NoRedealLeft);
}

TEST(PyramidRules, CanTapStock) {
  // Two redeals are left but both stock and waste are empty, so a tap would have nothing to draw
  // or turn.
  EXPECT_FALSE(PyramidRules::canTapStock(table(PyramidRules::kThirteen, {}, {}, {}, {}, 2)));
  EXPECT_TRUE(PyramidRules::canTapStock(table(PyramidRules::kThirteen, {}, {}, {{3, 0}}, {}, 1)));
  // A count of -1 still allows the tap, so the test for a redeal must not be written as greater
  // than zero.
  EXPECT_TRUE(PyramidRules::canTapStock(table(PyramidRules::kThirteen, {}, {}, {{3, 0}}, {}, -1)));
  EXPECT_FALSE(PyramidRules::canTapStock(table(PyramidRules::kThirteen, {}, {}, {{3, 0}}, {}, 0)));
  // Drawing costs no redeal, so a stock card can be tapped with the count at 0.
  EXPECT_TRUE(PyramidRules::canTapStock(table(PyramidRules::kThirteen, {}, {}, {}, {3}, 0)));
}

// The limit is the number of cards the waste can show: one card fills a one-card waste, while the
// two-slot waste still has room after one and is full with slots 1 and 0 taken.
TEST(PyramidRules, WasteLowEnoughToDrawByItself) {
  EXPECT_TRUE(PyramidRules::isBelowWaste(table(PyramidRules::kThirteen)));
  EXPECT_FALSE(PyramidRules::isBelowWaste(table(PyramidRules::kThirteen, {}, {}, {{3, 0}})));
  EXPECT_TRUE(PyramidRules::isBelowWaste(table(PyramidRules::kVeryOpen, {}, {}, {{3, 0}})));
  EXPECT_FALSE(PyramidRules::isBelowWaste(table(PyramidRules::kVeryOpen, {}, {}, {{3, 1}, {4, 0}})));
}

TEST(PyramidRules, ClearedOnlyWhenThePyramidIsEmpty) {
  // Leaves a waste card and two stock cards on the table, so the second check shows that they do
  // not stand in the way of a clear.
  PyramidTable t = table(PyramidRules::kThirteenOpen, {}, {}, {{3, 0}}, {4, 5});
  EXPECT_FALSE(PyramidRules::isCleared(t));
  t.pyramid.clear();
  EXPECT_TRUE(PyramidRules::isCleared(t));
}

}  // namespace
