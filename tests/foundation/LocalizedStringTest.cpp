// Localised texts: the table-file grammar and its quirks, and the lookup with its lazy, language-bound
// load from a real asset tree.
#include "Classes/foundation/LocalizedString.h"

#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "engine/device/Device.h"
#include "engine/resources/Files.h"
#include "support/FileRootsGuard.h"

namespace {

using foundation_test::TempDir;

TEST(LocalizedStringParse, EntryGrammarAndItsEdges) {
  struct Case {
    const char* name;
    const char* file;
    LocalizedTable expected;
  };
  // The results fit a key that ends one character before the equals sign: that character is a
  // blank in the plain entry, the closing quote in "Hello"= and the letter o in Hello=, which
  // leaves "Hell". A line with a block comment marker is lost whole, so "a" goes although it
  // stands before the marker. A doubled backslash is no escape: in b\\nc the first backslash stays
  // and the second forms a line break with the n.
  const Case cases[] = {
      {"plain entry", "\"Hello\" = \"Bonjour\";\n", {{"Hello", "Bonjour"}}},
      {"escapes in key and text", "\"two\\nlines\" = \"deux\\nlignes\";\n", {{"two\nlines", "deux\nlignes"}}},
      {"escape run continues after each line break", "\"k\" = \"a\\n\\nb\\\\nc\";", {{"k", "a\n\nb\\\nc"}}},
      {"web address makes a comment line", "\"Site\" = \"https://example.com\";\n", {}},
      {"block comment markers",
       "/* header */\n\"a\" = \"1\"; /*\n\"b\" = \"*/\";\n\"c\" = \"3\";\n",
       {{"c", "3"}}},
      {"no blanks around equals", "\"Hello\"=\"Bonjour\";\n", {{"Hello", "Bonjour"}}},
      {"no quotes, blanks kept", "Hello = Bonjour;\n", {{"Hello", "Bonjour"}}},
      {"no quotes, no blanks: last key character lost", "Hello=Bonjour;\n", {{"Hell", "Bonjour"}}},
      {"first entry of a key wins", "\"k\" = \"first\";\n\"k\" = \"second\";\n", {{"k", "first"}}},
      {"line without equals", "\"k\" \"v\";\njust text\n", {}},
      {"last line without line feed", "\"a\" = \"1\";\n\"b\" = \"2\";", {{"a", "1"}, {"b", "2"}}},
      {"equals inside the text", "\"k\" = \"a=b\";\n", {{"k", "a=b"}}},
      {"tabs around", "\t\"k\"\t=\t\"v\";\t\n", {{"k", "v"}}},
      {"runs of quotes and semicolons trimmed", "\"\"k\"\" = \"\"v\";;\n", {{"k", "v"}}},
      {"japanese key", "\"はい\" = \"Yes\";\n\"いいえ\" = \"No\";\n", {{"はい", "Yes"}, {"いいえ", "No"}}},
      {"empty text", "\"k\" = \"\";\n", {{"k", ""}}},
      {"blank and empty lines", "\n\n   \n\"k\" = \"v\";\n\n", {{"k", "v"}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizedStrings::parse(c.file), c.expected) << c.name;
  }
}

// An asset tree of its own with the two table files, and the file lookup pointed at it.
class LocalizedStringTest : public ::testing::Test {
 protected:
  // The language and the loaded table are process-wide, so each test starts from a known file
  // lookup and no table. Without the reset, a table loaded by an earlier test would go on
  // answering here.
  void SetUp() override {
    engine::Files& files = engine::Files::instance();
    mSavedLanguage = engine::Device::language();
    files.setAssetRoot(assets.path());
    files.setSearchPaths({"Published"});
    files.setResolutionOrder({});
    LocalizedStrings::reset();
  }
  // The second reset keeps texts from this temporary tree out of later tests.
  void TearDown() override {
    engine::Device::setLanguage(mSavedLanguage);
    LocalizedStrings::reset();
  }

  // Only the English table has the "two\nlines" entry. The doubled backslash in the C++ literal
  // puts a backslash and an n into the file, not a line break.
  void writeTables() {
    assets.write("Published/Localized_ja", "\"greeting\" = \"こんにちは\";\n\"はい\" = \"はい\";\n");
    assets.write("Published/Localized_en",
                 "\"greeting\" = \"Hello\";\n\"はい\" = \"Yes\";\n\"two\\nlines\" = \"Two\\nlines\";\n");
  }

  TempDir assets;

 private:
  // Constructed before SetUp changes the roots and destroyed before assets, as members go in
  // reverse order of declaration. Keep it declared after assets.
  engine::testsupport::FileRootsGuard mFileRoots;
  engine::Language mSavedLanguage = engine::Language::English;
};

TEST_F(LocalizedStringTest, TableFollowsTheDeviceLanguage) {
  writeTables();
  struct Case {
    engine::Language language;
    const char* greeting;
    const char* yes;
  };
  for (Case c :
       {Case{engine::Language::Japanese, "こんにちは", "はい"},
        Case{engine::Language::English, "Hello", "Yes"}, Case{engine::Language::Other, "Hello", "Yes"}}) {
    // Needed in every round: the first lookup fixes the language, so without the reset the English
    // case would still answer in Japanese.
    LocalizedStrings::reset();
    engine::Device::setLanguage(c.language);
    EXPECT_STREQ(LocalizedString("greeting"), c.greeting);
    // Covers the overload for std::string with a second argument, which does not change the text
    // found.
    EXPECT_STREQ(LocalizedString(std::string("はい"), "button"), c.yes);
  }
}

TEST_F(LocalizedStringTest, LanguageIsFixedByTheFirstLoad) {
  writeTables();
  engine::Device::setLanguage(engine::Language::English);
  EXPECT_STREQ(LocalizedString("greeting"), "Hello");
  engine::Device::setLanguage(engine::Language::Japanese);
  EXPECT_STREQ(LocalizedString("greeting"), "Hello") << "a later language change waits for the next start";
}

TEST_F(LocalizedStringTest, MissingKeyIsShownAsItIs) {
  writeTables();
  engine::Device::setLanguage(engine::Language::English);
  const char* literal = "プレイ情報を\n取得できませんでした。";
  // Both sides are const char*, so this compares addresses, not characters: a miss returns the
  // very pointer that was passed in.
  EXPECT_EQ(LocalizedString(literal), literal) << "the fallback is the caller's own characters";
  std::string key = "unknown key";
  // The fallback for a std::string points into that string, so it is valid only as long as the
  // string lives and stays unchanged. A result from a temporary must not be kept.
  EXPECT_EQ(LocalizedString(key), key.c_str());
  EXPECT_STREQ(LocalizedString(nullptr), "");
}

TEST_F(LocalizedStringTest, KeyWithARealLineBreakFindsTheEscapedEntry) {
  writeTables();
  engine::Device::setLanguage(engine::Language::English);
  EXPECT_STREQ(LocalizedString("two\nlines"), "Two\nlines");
  // Here the key holds a backslash and an n as two characters. Lookup does not unescape keys, so
  // this misses and comes back unchanged.
  EXPECT_STREQ(LocalizedString("two\\nlines"), "two\\nlines");
}

TEST_F(LocalizedStringTest, FoundTextStaysValid) {
  writeTables();
  engine::Device::setLanguage(engine::Language::English);
  const char* first = LocalizedString("greeting");
  // The misses must neither reload nor move the stored texts. Their results are ignored because
  // each points into a temporary that is gone after the statement.
  for (int i = 0; i < 100; ++i) LocalizedString(std::string("miss ") + std::to_string(i));
  // An address comparison again: the same stored text must be returned, not an equal copy.
  EXPECT_EQ(LocalizedString("greeting"), first);
  EXPECT_STREQ(first, "Hello");
}

// No reset is called between the steps. An empty result does not count as loaded, so the next
// lookup reads the file again, until a table with entries ends the retries.
TEST_F(LocalizedStringTest, EmptyOrMissingTableIsTriedAgain) {
  engine::Device::setLanguage(engine::Language::English);
  EXPECT_STREQ(LocalizedString("greeting"), "greeting");  // no file yet
  assets.write("Published/Localized_en", "// only a comment\n");
  EXPECT_STREQ(LocalizedString("greeting"), "greeting");  // a file without entries
  EXPECT_TRUE(LocalizedStrings::table().empty());
  writeTables();
  EXPECT_STREQ(LocalizedString("greeting"), "Hello");
}

TEST_F(LocalizedStringTest, JapaneseDeviceDoesNotFallBackToTheEnglishTable) {
  // Only the English file exists, so the key itself coming back shows that no other language was
  // tried.
  assets.write("Published/Localized_en", "\"greeting\" = \"Hello\";\n");
  engine::Device::setLanguage(engine::Language::Japanese);
  EXPECT_STREQ(LocalizedString("greeting"), "greeting");
}

}  // namespace
