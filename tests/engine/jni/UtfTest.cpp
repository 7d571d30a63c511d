// UTF-8 <-> UTF-16: characters outside the BMP survive both ways; ill-formed input is replaced.
#include "engine/jni/Utf.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::utf;

TEST(Utf, RoundTripsEveryPlane) {
  const std::string samples[] = {
      "",
      "plain ASCII",
      "Gr\xC3\xBC\xC3\x9F"
      "e",                                     // Latin-1 range
      "\xE3\x82\xB7\xE3\x82\xA7\xE3\x82\xA2",  // シェア
      "\xF0\x9F\x98\x80 smile",                // U+1F600, outside the BMP
      "\xF4\x8F\xBF\xBF",                      // U+10FFFF, the last code point
      std::string("nul\0inside", 10),
  };
  for (const std::string& s : samples) {
    size_t badIn = 9;
    size_t badOut = 9;
    std::u16string units = utf8ToUtf16(s, &badIn);
    EXPECT_EQ(utf16ToUtf8(units, &badOut), s);
    EXPECT_EQ(badIn, 0u) << s;
    EXPECT_EQ(badOut, 0u) << s;
  }
}

TEST(Utf, EmojiBecomesASurrogatePair) {
  EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf, IllFormedUtf8IsReplacedOncePerSequence) {
  struct Case {
    std::string bytes;
    std::u16string expected;
    size_t invalid;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb", 1},                                      // a byte that never starts a sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD", 2},                      // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3},            // overlong 3-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},  // above U+10FFFF
      {"\xE3\x82", u"\uFFFD", 1},                            // cut at the end
      {"\xE3\x82z", u"\uFFFDz", 1},                          // cut before an ASCII byte, which survives
      {"\x80", u"\uFFFD", 1},                                // stray continuation byte
  };
  for (const Case& c : cases) {
    size_t invalid = 0;
    EXPECT_EQ(utf8ToUtf16(c.bytes, &invalid), c.expected);
    EXPECT_EQ(invalid, c.invalid);
  }
}

TEST(Utf, UnpairedSurrogatesAreReplaced) {
  size_t invalid = 0;
  EXPECT_EQ(utf16ToUtf8(u"a\xD83D"
                        "b",
                        &invalid),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(invalid, 1u);
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xDE00'), &invalid), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(u"\xDE00\xD83D", &invalid), "\xEF\xBF\xBD\xEF\xBF\xBD");  // reversed pair
  EXPECT_EQ(invalid, 2u);
}

TEST(Utf, ModifiedUtf8EncodesNulAndSurrogatesApart) {
  EXPECT_EQ(utf16ToModifiedUtf8(std::u16string(u"a\0b", 3)),
            "a\xC0\x80"
            "b");
  // U+1F600 is two 3-byte forms, not one 4-byte form.
  EXPECT_EQ(utf16ToModifiedUtf8(u"\xD83D\xDE00"), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(modifiedUtf8ToUtf16("\xED\xA0\xBD\xED\xB8\x80"), std::u16string(u"\xD83D\xDE00"));
  EXPECT_EQ(modifiedUtf8ToUtf16("a\xC0\x80"
                                "b"),
            std::u16string(u"a\0b", 3));
}

TEST(Utf, ModifiedUtf8RefusesWhatTheJvmRefuses) {
  EXPECT_FALSE(modifiedUtf8ToUtf16("\xF0\x9F\x98\x80"));  // standard 4-byte form
  EXPECT_FALSE(modifiedUtf8ToUtf16("\xC1\x81"));          // overlong
  EXPECT_FALSE(modifiedUtf8ToUtf16("\xE3\x82"));          // cut
  EXPECT_FALSE(modifiedUtf8ToUtf16(std::string("a\0b", 3)));
}

}  // namespace
