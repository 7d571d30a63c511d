// Move-list text: the three forms the game's replay reads, and the strict reader's refusals.
#include "tools/dealdb/common/Move.h"

#include <gtest/gtest.h>

namespace dealdb {
namespace {

TEST(MoveList, WritesEachFormTheReplayReads) {
  EXPECT_EQ(formatMove(Move::transfer(2, 0, 24, 3, 0, 0)), "2-0-24-3-0-0");
  EXPECT_EQ(formatMove(Move::transfer(0, 4, 4, 0, 2, 3, 2)), "0-4-4-0-2-3-2");
  EXPECT_EQ(formatMove(Move::pair(0, 0, 23, 0, 0, 20, 1, 0, 4)), "0-0-23-0-0-20-1-0-4");
  EXPECT_EQ(formatMove(Move::transfer(3, 0, 12, 2, 0, 1, 13)), "3-0-12-2-0-1-13");
  EXPECT_EQ(formatMoveList({Move::transfer(2, 0, 24, 3, 0, 0), Move::pair(0, 0, 23, 0, 0, 20, 1, 0, 4)}),
            "2-0-24-3-0-0,0-0-23-0-0-20-1-0-4");
}

TEST(MoveList, ReadsTheFormsBackFieldForField) {
  const auto moves = parseMoveList("2-0-24-3-0-0,0-4-4-0-2-3-2,0-0-23-0-0-20-1-0-4");
  ASSERT_TRUE(moves);
  ASSERT_EQ(moves->size(), 3u);
  EXPECT_EQ((*moves)[0], Move::transfer(2, 0, 24, 3, 0, 0));
  EXPECT_FALSE((*moves)[0].hasWith());
  EXPECT_EQ((*moves)[1].count, 2);
  const Move& pair = (*moves)[2];
  EXPECT_TRUE(pair.hasWith());
  EXPECT_EQ(pair.withCard, 20);
  EXPECT_EQ(pair.toType, 1);
  EXPECT_EQ(pair.toCard, 4);
  EXPECT_EQ(pair.count, 1);
}

TEST(MoveList, EightNumbersReadAsTheSixNumberForm) {
  const auto moves = parseMoveList("1-2-3-4-5-6-7-8");
  ASSERT_TRUE(moves);
  EXPECT_EQ((*moves)[0], Move::transfer(1, 2, 3, 4, 5, 6, 1));
}

TEST(MoveList, RoundTripsAWrittenList) {
  const std::vector<Move> list{Move::transfer(2, 0, 24, 3, 0, 0), Move::transfer(3, 0, 0, 2, 0, 1),
                               Move::transfer(0, 1, 5, 1, 3, 0, 7), Move::pair(3, 0, 4, 3, 0, 3, 1, 0, 10)};
  const auto back = parseMoveList(formatMoveList(list));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
}

TEST(MoveList, RefusesWhatTheGameWouldMisreadOrWrap) {
  const char* cases[] = {
      "",                  // the game refuses an empty list too
      "2-0-24-3-0-0,1-2",  // one short move spoils the whole list
      "2-0-24-3-0",        // five numbers
      "2-0-24-3-0-0,",     // empty last move
      "2-0-300-3-0-0",     // a byte field that would wrap to 44
      "2-0--1-3-0-0",      // negative
      "2-0-24-3-0-0-0",    // count 0
      "2-0-x-3-0-0",       // not a number
      " 2-0-24-3-0-0",     // blanks the game would skip
  };
  for (const char* text : cases) EXPECT_FALSE(parseMoveList(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace dealdb
