// Splitting texts, the int-bool list text, pair lists, link queries, clock texts and country codes.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using IntBoolList = MyHelpers::IntBoolList;

TEST(MyHelpersListsTest, SplitStringKeepsEmptyPieces) {
  struct Case {
    std::string text;
    std::string separator;
    Strings pieces;
  };
  // There is always one piece more than there are separators found, so an empty text gives one
  // empty piece and not an empty list. A separator of several characters is matched as a whole,
  // and an empty one leaves the text in one piece.
  const Case cases[] = {
      {"", ",", {""}},
      {",a,", ",", {"", "a", ""}},
      {"a,b,c", ",", {"a", "b", "c"}},
      {"abc", ",", {"abc"}},
      {",,", ",", {"", "", ""}},
      {"a\nb", "\n", {"a", "b"}},
      {"2024-01-05", "-", {"2024", "01", "05"}},
      {"a::b", "::", {"a", "b"}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MyHelpers::splitString(c.text, c.separator), c.pieces) << "\"" << c.text << "\"";
}

TEST(MyHelpersListsTest, IntBoolTextReadsUntilTheFirstBrokenItem) {
  struct Case {
    std::string text;
    IntBoolList pairs;
  };
  // Reading ends at the first item without an underscore, so in "5_1,x,7_0" the valid 7_0 is lost
  // too. Only a flag of 1 reads as true; 2 or an empty flag gives false. A number too large for an
  // int stops at 2147483647.
  const Case cases[] = {
      {"", {}},
      {"5_1,7_0", {{5, true}, {7, false}}},
      {"5_1,x,7_0", {{5, true}}},
      {"5_2", {{5, false}}},
      {"12_1,15_0,40_1", {{12, true}, {15, false}, {40, true}}},
      {"x_1", {{0, true}}},  // no leading number reads 0
      {"-3_1", {{-3, true}}},
      {"8abc_1_9", {{8, true}}},  // the leading number; later parts ignored
      {"5_1,", {{5, true}}},      // the empty last item stops reading
      {"5_", {{5, false}}},
      {"99999999999_1", {{2147483647, true}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MyHelpers::string2vectorIntBool(c.text), c.pairs) << "\"" << c.text << "\"";
}

TEST(MyHelpersListsTest, IntBoolListWritesItemsWithoutSpaces) {
  struct Case {
    IntBoolList pairs;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{{3, true}}, "3_1"},
      {{{12, true}, {15, false}, {40, true}}, "12_1,15_0,40_1"},
      {{{-1, false}, {0, true}}, "-1_0,0_1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyHelpers::vectorIntBool2string(c.pairs), c.text);
    // Reading the written text back has to give the same pairs, including negative numbers and the
    // empty list.
    EXPECT_EQ(MyHelpers::string2vectorIntBool(c.text), c.pairs) << "round trip of \"" << c.text << "\"";
  }
}

TEST(MyHelpersListsTest, PairListSkipsItemsWithoutAPair) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(MyHelpers::splitStringPair("05=3,12=1", ",", "="), (Pairs{{"05", "3"}, {"12", "1"}}));
  // Unlike the int-bool text, a broken item is skipped and reading goes on, so 12 is kept after
  // "bad". Of an item with more than two parts the first two are used: "12=1=9" gives 12 and 1.
  EXPECT_EQ(MyHelpers::splitStringPair("05=3,bad,12=1=9,", ",", "="), (Pairs{{"05", "3"}, {"12", "1"}}));
  // Empty sides are allowed as long as the separator is there, so "=" alone is a pair of two empty
  // texts.
  EXPECT_EQ(MyHelpers::splitStringPair("=,a=", ",", "="), (Pairs{{"", ""}, {"a", ""}}));
  EXPECT_TRUE(MyHelpers::splitStringPair("", ",", "=").empty());
}

TEST(MyHelpersListsTest, UrlParamsTakeExactPairsAsTheyAre) {
  using Map = std::map<std::string, std::string>;
  struct Case {
    std::string text;
    Map params;
  };
  // An item must split into exactly two parts, so "a=1=2" is dropped here although the pair list
  // would accept it. A repeated name keeps its last value, and empty items between ampersands are
  // skipped.
  const Case cases[] = {
      {"a=1&b=2&a=3", {{"a", "3"}, {"b", "2"}}},
      {"a=1=2&c", {}},
      {"", {}},
      {"k=%20+x&e=", {{"k", "%20+x"}, {"e", ""}}},  // no decoding, "+" stays
      {"&&x=1&", {{"x", "1"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MyHelpers::parseUrlParams(c.text), c.params) << "\"" << c.text << "\"";
}

TEST(MyHelpersListsTest, ClockTextNeedsAllFiveParts) {
  struct Case {
    const char* text;
    double seconds;
  };
  // The five parts are three numbers with one separator character between each two. If one is
  // missing the result is 0, as for "1:02:" without seconds, and no partial time is returned. The
  // seconds are read in single precision, so 59.99 is expected as 59.99f.
  const Case cases[] = {
      {"1:02:03.5", 3723.5},
      {"01:02:03.5", 3723.5},
      {"00:00:59.99", 59.99f},
      {"0:1:2", 62.0},
      {"2-30-15", 2 * 3600 + 30 * 60 + 15.0},  // any one character between the fields
      {"1:02", 0.0},
      {"", 0.0},
      {"ab:cd:ef", 0.0},
      {"1:02:", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MyHelpers::hhmmss99ToSec(c.text), c.seconds) << "\"" << c.text << "\"";
}

TEST(MyHelpersListsTest, CountryCodesInPickerOrder) {
  std::vector<std::string> codes = MyHelpers::getLangCodeList();
  // Stops the test on a wrong count, because the lines below read fixed positions.
  ASSERT_EQ(codes.size(), 249u);
  EXPECT_EQ(codes.front(), "JPN");
  EXPECT_EQ(codes[5], "USA");
  EXPECT_EQ(codes.back(), "RUS");
  // A set drops repeats, so equal sizes mean that no code appears twice.
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size()) << "no code twice";
  for (const std::string& code : codes) {
    ASSERT_EQ(code.size(), 3u) << code;
    // Compared against plain ASCII ranges, so the result does not depend on the locale.
    for (char c : code) EXPECT_TRUE(c >= 'A' && c <= 'Z') << code;
  }
}

}  // namespace
