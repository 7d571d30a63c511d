// The packaged localisation tables: every line is an entry, both languages hold the same keys, and the
// keys the code looks up are there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Constant.h"
#include "LocalizedString.h"

namespace {

std::string readTable(const char* name) {
  std::ifstream in(std::string(SOLITAIRE_ASSETS_DIR) + "/Published/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
    auto it = table.find(key);
    ASSERT_NE(it, table.end()) << key;
    EXPECT_FALSE(it->second.empty()) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, PackagedTable, ::testing::Values("Localized_ja", "Localized_en"));

TEST(PackagedTables, BothLanguagesHoldTheSameKeys) {
  LocalizedTable ja = LocalizedStrings::parse(readTable("Localized_ja"));
  LocalizedTable en = LocalizedStrings::parse(readTable("Localized_en"));
  std::vector<std::string> jaKeys;
  std::vector<std::string> enKeys;
  for (const auto& entry : ja) jaKeys.push_back(entry.first);
  for (const auto& entry : en) enKeys.push_back(entry.first);
  EXPECT_EQ(jaKeys, enKeys);
  EXPECT_EQ(en.at("はい"), "Yes");
  EXPECT_EQ(en.at("いいえ"), "No");
  EXPECT_EQ(ja.at("はい"), "はい");
}

}  // namespace
