// The packaged localisation tables: every line is an entry, both languages hold the same keys, and
// every key the code and the packaged layouts look up is there. The keys are read from the sources
// themselves (the code's LocalizedString calls, the kinds table, the layouts' label texts), so a new
// key without an entry fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "LocalizationKeyScan.h"

namespace {

using localization_test::KeySource;

// Binary mode keeps a carriage return in the text, so the line-feed check in EveryLineIsAnEntry
// can see it on platforms that translate line ends. A file that cannot be opened gives an empty
// string and no error of its own, which is why the callers need their own checks for emptiness or
// missing keys.
std::string readTable(const char* name) {
  std::ifstream in(std::string(SOLITAIRE_ASSETS_DIR) + "/Published/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts the lines that hold anything besides blanks and tabs. The final line feed adds no extra
// line, so "a\n\n \nb\n" gives 2. A comment line counts as well although parse drops it, so one
// comment in a packaged table makes the two numbers differ.
size_t countEntryLines(const std::string& text) {
  size_t lines = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t") != std::string::npos) ++lines;
  }
  return lines;
}

class PackagedTable : public ::testing::TestWithParam<const char*> {};

TEST_P(PackagedTable, EveryLineIsAnEntry) {
  std::string text = readTable(GetParam());
  // Must stop the test here: text.back() below is undefined for an empty string.
  ASSERT_FALSE(text.empty()) << GetParam();
  EXPECT_EQ(text.find('\r'), std::string::npos) << "line feeds only";
  EXPECT_EQ(text.back(), '\n');
  // A line holding a comment pair, a duplicate key or no "=" would be dropped silently.
  EXPECT_EQ(LocalizedStrings::parse(text).size(), countEntryLines(text));
}

TEST_P(PackagedTable, HoldsTheKeysTheCodeLooksUp) {
  LocalizedTable table = LocalizedStrings::parse(readTable(GetParam()));
  for (const char* key :
       {Constant::MESSAGE::TODAY_RETRY_TITLE, Constant::MESSAGE::TODAY_RETRY_MESSAGE, "はい", "いいえ"}) {
    // find leaves the table as it is, and the assertion on the next line must come before the
    // iterator is dereferenced.
    auto it = table.find(key);
    ASSERT_NE(it, table.end()) << key;
    EXPECT_FALSE(it->second.empty()) << key;
  }
}

// The values are file names under Published. A further language needs its name here and in the
// second instantiation below.
INSTANTIATE_TEST_SUITE_P(Tables, PackagedTable, ::testing::Values("Localized_ja", "Localized_en"));

TEST(PackagedTables, BothLanguagesHoldTheSameKeys) {
  LocalizedTable ja = LocalizedStrings::parse(readTable("Localized_ja"));
  LocalizedTable en = LocalizedStrings::parse(readTable("Localized_en"));
  std::vector<std::string> jaKeys;
  std::vector<std::string> enKeys;
  for (const auto& entry : ja) jaKeys.push_back(entry.first);
  for (const auto& entry : en) enKeys.push_back(entry.first);
  // Vectors compare element by element, so this relies on both tables iterating equal key sets in
  // the same order.
  EXPECT_EQ(jaKeys, enKeys);
  // at throws for a missing key, which ends the test as a failure instead of comparing with an
  // empty text.
  EXPECT_EQ(en.at("はい"), "Yes");
  EXPECT_EQ(en.at("いいえ"), "No");
  EXPECT_EQ(ja.at("はい"), "はい");
}

class TablesHoldEveryLookedUpKey : public ::testing::TestWithParam<const char*> {};

TEST_P(TablesHoldEveryLookedUpKey, FromTheCodeTheKindsTableAndTheLayouts) {
  LocalizedTable table = LocalizedStrings::parse(readTable(GetParam()));
  // Reads the source tree at run time, so the directory compiled in as SOLITAIRE_SOURCE_DIR must
  // still exist where the test runs.
  localization_test::ScanResult scan = localization_test::scanKeys(SOLITAIRE_SOURCE_DIR);
  // A call whose key the scan cannot work out, such as one with a run-time key, is reported as a
  // problem. Failing on each one keeps such a call from escaping the key check below.
  for (const std::string& problem : scan.problems) ADD_FAILURE() << problem;
  ASSERT_FALSE(scan.keys.empty());
  for (const KeySource& key : scan.keys) {
    EXPECT_TRUE(table.count(key.key) != 0)
        << GetParam() << " lacks \"" << key.key << "\" (" << key.where << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, TablesHoldEveryLookedUpKey,
                         ::testing::Values("Localized_ja", "Localized_en"));

TEST(PackagedTables, JapaneseKeysMapToThemselvesInTheJapaneseTable) {
  LocalizedTable ja = LocalizedStrings::parse(readTable("Localized_ja"));
  LocalizedTable en = LocalizedStrings::parse(readTable("Localized_en"));
  for (const char* key : {"ピラミッド", "ピラミッド(Open)", "手詰まりです...", "IDを入力してください。"}) {
    EXPECT_EQ(ja.at(key), key);
    EXPECT_NE(en.at(key), key) << "the English table translates a Japanese key";
  }
  // The table file holds a backslash and an n. parse turns them into one line feed, so the key
  // searched for here contains the real character.
  EXPECT_EQ(ja.at("ピラミッド\n(Open)"), "ピラミッド\n(Open)") << "the escape stands for a real line break";
  EXPECT_EQ(en.at("ピラミッド\n(Open)"), "Pyramid\n(Open)");
}

// The scan itself: it must find keys in each of its sources, or the check above proves nothing.
TEST(LocalizationKeyScan, FindsKeysInEverySource) {
  localization_test::ScanResult scan = localization_test::scanKeys(SOLITAIRE_SOURCE_DIR);
  // The key must match exactly but the place only in part, because the recorded place holds more
  // than the bare file name, such as a line number.
  auto found = [&](const std::string& key, const std::string& wherePart) {
    for (const KeySource& k : scan.keys) {
      if (k.key == key && k.where.find(wherePart) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(found("IDを入力してください。", "PopupRestoreId.cpp")) << "a literal argument";
  EXPECT_TRUE(found("手詰まりです...", "CardGameMoves.cpp")) << "a named constant";
  EXPECT_TRUE(found("ピラミッド(Open)", "Games.cpp")) << "the kinds table";
  EXPECT_TRUE(found("ピラミッド\n(Open)", "Games.cpp")) << "a short-name key with a line break";
  EXPECT_TRUE(found("Welcome", "PopupStart.ccbi")) << "a label text";
  EXPECT_TRUE(found("Start afresh", "PopupStart.ccbi")) << "a button title";
}

TEST(LocalizationKeyScan, ReadsCallsFromSourceText) {
  // Five source lines, each with its own trap: escaped quotes in a constant, a call inside a
  // comment, an escape and padded parentheses, a qualified constant, and a "//" inside a string
  // that must not hide the call after it.
  const std::string source =
      "constexpr const char* kHint = \"hint \\\"quoted\\\"\";\n"
      "// LocalizedString(\"in a comment\") is not a call\n"
      "void f() { show(LocalizedString(\"a\\nb\")); show(LocalizedString( kHint )); }\n"
      "void g() { show(LocalizedString(Constant::MESSAGE::TODAY_RETRY_TITLE)); }\n"
      "const char* url = \"http://x\"; void h(const char* k) { LocalizedString(k); }\n";
  localization_test::ScanResult scan;
  // The map supplies constants that the scanned text does not define itself. kHint is absent from
  // it, so its value has to come from the first source line.
  localization_test::scanSource("x.cpp", source, {{"TODAY_RETRY_TITLE", "TODAY_RETRY_TITLE"}}, &scan);
  std::vector<std::string> keys;
  for (const KeySource& k : scan.keys) keys.push_back(k.key);
  // Keys come in the order of the calls, not of the definitions: kHint is defined first but looked
  // up second.
  EXPECT_EQ(keys, (std::vector<std::string>{"a\nb", "hint \"quoted\"", "TODAY_RETRY_TITLE"}));
  ASSERT_EQ(scan.problems.size(), 1u) << "the call with a run-time key";
  // h stands on the fifth line of the text, so the reported number also shows that comments and
  // strings did not upset the line count.
  EXPECT_NE(scan.problems[0].find("x.cpp:5"), std::string::npos) << scan.problems[0];
}

}  // namespace
