// Parsing of the auto-play move list by number count, and the queue's hand-out rules.
#include "Classes/cardgame/AutoPlayManager.h"

#include <gtest/gtest.h>

namespace {

using Item = AutoPlayManager::PlayItem;

// Arguments run from, to, with, then count, whereas a nine-number text names the with triple
// before the to triple. 255 in a byte field means unset; the count stays a full int.
Item item(int ft, int fi, int fc, int tt, int ti, int tc, int wt, int wi, int wc, int count) {
  Item made;
  made.fromType = static_cast<uint8_t>(ft);
  made.fromIndex = static_cast<uint8_t>(fi);
  made.fromCard = static_cast<uint8_t>(fc);
  made.toType = static_cast<uint8_t>(tt);
  made.toIndex = static_cast<uint8_t>(ti);
  made.toCard = static_cast<uint8_t>(tc);
  made.withType = static_cast<uint8_t>(wt);
  made.withIndex = static_cast<uint8_t>(wi);
  made.withCard = static_cast<uint8_t>(wc);
  made.count = count;
  return made;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ParseCase {
  const char* name;
  const char* text;
  Item expected;
};

class AutoPlayParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(AutoPlayParseTest, OneMoveReadsByItsNumberCount) {
  AutoPlayManager queue;
  ASSERT_TRUE(queue.load(GetParam().text));
  ASSERT_EQ(queue.getCount(), 1);
  EXPECT_EQ(queue.nextItem(), GetParam().expected);
}

// Six numbers give a count of 1, and a seventh number is the count. Nine numbers put the with
// triple in the middle: 0-0-23, 0-0-20, 1-0-4 goes from 0-0-23 to 1-0-4 with 0-0-20. Other lengths
// above six use the first six. Bytes wrap, so 300 becomes 44. A leading minus makes an empty first
// piece that reads as 0, so "-1-0-0-1-0-1" is seven numbers, 0 1 0 0 1 0 and a count of 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, AutoPlayParseTest,
    testing::Values(
        ParseCase{"SixNumbers", "2-0-24-3-0-0", item(2, 0, 24, 3, 0, 0, 255, 255, 255, 1)},
        ParseCase{"SevenNumbersGiveTheCount", "0-4-4-0-2-3-2", item(0, 4, 4, 0, 2, 3, 255, 255, 255, 2)},
        ParseCase{"NineNumbersNameThePairBeforeTheTarget", "0-0-23-0-0-20-1-0-4",
                  item(0, 0, 23, 1, 0, 4, 0, 0, 20, 1)},
        ParseCase{"EightNumbersReadAsSix", "1-2-3-4-5-6-7-8", item(1, 2, 3, 4, 5, 6, 255, 255, 255, 1)},
        ParseCase{"TenNumbersReadAsSix", "1-2-3-4-5-6-7-8-9-10", item(1, 2, 3, 4, 5, 6, 255, 255, 255, 1)},
        ParseCase{"RedealOfThirteen", "3-0-12-2-0-1-13", item(3, 0, 12, 2, 0, 1, 255, 255, 255, 13)},
        ParseCase{"BytesKeepTheirLowEightBits", "300-0-0-1-0-0", item(44, 0, 0, 1, 0, 0, 255, 255, 255, 1)},
        ParseCase{"TheCountKeepsTheWholeInt", "0-0-0-0-0-0-300", item(0, 0, 0, 0, 0, 0, 255, 255, 255, 300)},
        ParseCase{"NumbersReadAsAtoiDoes", " 7-x-3abc-+2-0-0", item(7, 0, 3, 2, 0, 0, 255, 255, 255, 1)},
        ParseCase{"ALeadingMinusIsASeparator", "-1-0-0-1-0-1", item(0, 1, 0, 0, 1, 0, 255, 255, 255, 1)}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

TEST(AutoPlayManagerTest, MovesQueueInTextOrder) {
  AutoPlayManager queue;
  ASSERT_TRUE(queue.load("2-0-24-3-0-0,0-4-4-0-2-3-2,0-0-23-0-0-20-1-0-4"));
  EXPECT_EQ(queue.getCount(), 3);
  EXPECT_EQ(queue.nextItem().fromCard, 24);
  // 20 comes from the middle triple of the nine-number move, so the last item is the last one in
  // the text.
  EXPECT_EQ(queue.getLastItem().withCard, 20);
  queue.removeTopItem();
  EXPECT_EQ(queue.nextItem().count, 2);
  EXPECT_EQ(queue.getCount(), 2);
}

// The first move of each failing text is valid, so a count that stays at 2 shows that nothing is
// queued until the whole list has parsed. The trailing comma fails as well, because it leaves an
// empty move after it.
TEST(AutoPlayManagerTest, AShortMoveFailsTheWholeListAndKeepsTheOldQueue) {
  AutoPlayManager queue;
  EXPECT_FALSE(queue.load("2-0-24-3-0-0,1-2"));
  EXPECT_EQ(queue.getCount(), 0);
  ASSERT_TRUE(queue.load("2-0-24-3-0-0,2-0-23-3-0-1"));
  EXPECT_FALSE(queue.load("2-0-24-3-0-0,1-2"));
  EXPECT_EQ(queue.getCount(), 2);
  EXPECT_FALSE(queue.load("2-0-24-3-0-0,"));
  EXPECT_EQ(queue.getCount(), 2);
}

// The count is 0 in each text by a different way: written out, read from "x", and shifted into
// seventh place by the leading minus, which turns six written numbers into seven. In the middle
// text the valid first move does not save the list.
TEST(AutoPlayManagerTest, ASevenNumberMoveOfNoCardsFailsTheWholeList) {
  AutoPlayManager queue;
  ASSERT_TRUE(queue.load("2-0-24-3-0-0"));
  for (const char* text : {"0-4-4-0-2-3-0", "2-0-24-3-0-0,0-4-4-0-2-3-x", "-1-0-0-1-0-0"}) {
    EXPECT_FALSE(queue.load(text)) << text;
    EXPECT_EQ(queue.getCount(), 1) << text;
    EXPECT_EQ(queue.nextItem().fromCard, 24) << text;
  }
}

TEST(AutoPlayManagerTest, AnEmptyTextIsInvalid) {
  AutoPlayManager queue;
  EXPECT_FALSE(queue.load(""));
  EXPECT_EQ(queue.getCount(), 0);
}

// The empty item has 255 in all nine byte fields and a count of 0, which no loaded move can have
// since a zero count is refused. Removing from an empty queue does nothing.
TEST(AutoPlayManagerTest, AnEmptyQueueAnswersTheEmptyItemEveryTime) {
  AutoPlayManager queue;
  const Item empty = item(255, 255, 255, 255, 255, 255, 255, 255, 255, 0);
  EXPECT_EQ(queue.nextItem(), empty);
  EXPECT_EQ(queue.nextItem(), empty);
  EXPECT_EQ(queue.getLastItem(), empty);
  queue.removeTopItem();
  EXPECT_EQ(queue.getCount(), 0);
}

// Reading the front does not take it off; a move leaves the queue through removeTopItem or clear.
TEST(AutoPlayManagerTest, NextItemLeavesTheMoveQueued) {
  AutoPlayManager queue;
  ASSERT_TRUE(queue.load("2-0-24-3-0-0,2-0-23-3-0-1"));
  EXPECT_EQ(queue.nextItem(), queue.nextItem());
  EXPECT_EQ(queue.getCount(), 2);
  queue.clear();
  EXPECT_EQ(queue.getCount(), 0);
}

TEST(AutoPlayManagerTest, RecordingHooksRecordNothing) {
  AutoPlayManager queue;
  // Switched on, so the empty queue below cannot be put down to the flag being off.
  queue.recording = true;
  queue.addFromTo(2, 0, 24, 3, 0, 0, 1);
  queue.addFromTo(0, 0, 23, 0, 0, 20, 1, 0, 4);
  EXPECT_EQ(queue.getCount(), 0);
}

// Zero is a real type and index, so a with triple of 0, 0, 20 counts as a pair; only the 255 marks
// mean there is none.
TEST(AutoPlayManagerTest, ThePairFlagFollowsTheWithFields) {
  EXPECT_FALSE(item(0, 0, 0, 0, 0, 0, 255, 255, 255, 1).hasWith());
  EXPECT_TRUE(item(0, 0, 0, 0, 0, 0, 0, 0, 20, 1).hasWith());
}

}  // namespace
