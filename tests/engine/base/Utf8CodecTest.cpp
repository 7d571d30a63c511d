// The one UTF-8 code-point primitive: every malformed form refused with its status and the length of
// its maximal ill-formed prefix, and every scalar value encoded and read back.
#include "engine/base/Utf8Codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::utf8::Decoded;
using engine::utf8::DecodeStatus;

// One input with the full result expected for it. For a refused input the code point is 0 and the
// length tells how many bytes belong to the bad part.
struct DecodeCase {
  const char* name;
  std::string bytes;
  DecodeStatus status;
  char32_t codePoint;
  size_t length;
};

// A refused sequence is as long as its bytes could still have begun a valid one, and at least 1.
// E2 82 followed by "(" gives 2, but E0 80 gives 1, because after E0 the second byte must be A0 or
// higher. Truncated is kept for text that ends while the sequence could still become valid. The
// NUL entry needs an explicit length, since a plain literal would end at its zero byte.
const DecodeCase kDecodes[] = {
    {"ASCII", "A", DecodeStatus::Ok, U'A', 1},
    {"NUL", std::string("\0", 1), DecodeStatus::Ok, 0, 1},
    {"two bytes", "\xC3\xA9", DecodeStatus::Ok, 0xE9, 2},
    {"smallest two-byte", "\xC2\x80", DecodeStatus::Ok, 0x80, 2},
    {"three bytes", "\xE2\x82\xAC", DecodeStatus::Ok, 0x20AC, 3},
    {"last before the surrogates", "\xED\x9F\xBF", DecodeStatus::Ok, 0xD7FF, 3},
    {"first after the surrogates", "\xEE\x80\x80", DecodeStatus::Ok, 0xE000, 3},
    {"the replacement character", "\xEF\xBF\xBD", DecodeStatus::Ok, 0xFFFD, 3},
    {"four bytes", "\xF0\x9F\x82\xA1", DecodeStatus::Ok, 0x1F0A1, 4},
    {"largest", "\xF4\x8F\xBF\xBF", DecodeStatus::Ok, 0x10FFFF, 4},
    {"followed by more", "\xC3\xA9xyz", DecodeStatus::Ok, 0xE9, 2},
    // Overlong forms.
    {"overlong NUL", "\xC0\x80", DecodeStatus::Invalid, 0, 1},
    {"overlong slash", "\xC0\xAF", DecodeStatus::Invalid, 0, 1},
    {"overlong two-byte", "\xC1\xBF", DecodeStatus::Invalid, 0, 1},
    {"overlong three-byte", "\xE0\x80\xAF", DecodeStatus::Invalid, 0, 1},
    {"overlong three-byte, highest", "\xE0\x9F\xBF", DecodeStatus::Invalid, 0, 1},
    {"overlong four-byte", "\xF0\x80\x80\xAF", DecodeStatus::Invalid, 0, 1},
    {"overlong four-byte, highest", "\xF0\x8F\xBF\xBF", DecodeStatus::Invalid, 0, 1},
    // Encoded surrogates.
    {"high surrogate", "\xED\xA0\x80", DecodeStatus::Invalid, 0, 1},
    {"low surrogate", "\xED\xBF\xBF", DecodeStatus::Invalid, 0, 1},
    // Beyond U+10FFFF.
    {"just beyond", "\xF4\x90\x80\x80", DecodeStatus::Invalid, 0, 1},
    {"lead F5", "\xF5\x80\x80\x80", DecodeStatus::Invalid, 0, 1},
    {"lead F7", "\xF7\xBF\xBF\xBF", DecodeStatus::Invalid, 0, 1},
    {"five-byte form", "\xF8\x88\x80\x80\x80", DecodeStatus::Invalid, 0, 1},
    {"lead FF", "\xFF", DecodeStatus::Invalid, 0, 1},
    // Truncated sequences: the text ends inside them.
    {"two-byte cut", "\xC3", DecodeStatus::Truncated, 0, 1},
    {"three-byte cut after one", "\xE2", DecodeStatus::Truncated, 0, 1},
    {"three-byte cut after two", "\xE2\x82", DecodeStatus::Truncated, 0, 2},
    {"four-byte cut after three", "\xF0\x9F\x82", DecodeStatus::Truncated, 0, 3},
    {"surrogate lead cut", "\xED\xA0", DecodeStatus::Invalid, 0, 1},  // already refused at its second byte
    // Broken sequences.
    {"stray continuation", "\x80", DecodeStatus::Invalid, 0, 1},
    {"stray last continuation", "\xBF", DecodeStatus::Invalid, 0, 1},
    {"broken at the second byte", "\xE2(\xA1", DecodeStatus::Invalid, 0, 1},
    {"broken at the third byte", "\xE2\x82(", DecodeStatus::Invalid, 0, 2},
    {"broken at the fourth byte", "\xF0\x9F\x82(", DecodeStatus::Invalid, 0, 3},
    {"a new lead inside", "\xE2\xC3\xA9", DecodeStatus::Invalid, 0, 1},
};

TEST(Utf8CodecTest, DecodesOneCodePointWithItsStatus) {
  for (const DecodeCase& c : kDecodes) {
    // Names the case in any failure below, as all cases share these three checks.
    SCOPED_TRACE(c.name);
    const Decoded decoded = engine::utf8::decodeOne(c.bytes, 0);
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.codePoint, c.codePoint);
    EXPECT_EQ(decoded.length, c.length);
  }
}

TEST(Utf8CodecTest, DecodesAtAnOffset) {
  // "a" is byte 0, the two-byte form takes bytes 1 and 2, and a three-byte form cut after two
  // takes bytes 3 and 4.
  const std::string text = "a\xC3\xA9\xE2\x82";
  EXPECT_EQ(engine::utf8::decodeOne(text, 1).codePoint, 0xE9u);
  // The decoder does not step back to the lead: a start on a continuation byte is refused.
  EXPECT_EQ(engine::utf8::decodeOne(text, 2).status, DecodeStatus::Invalid);  // inside a sequence
  EXPECT_EQ(engine::utf8::decodeOne(text, 3).status, DecodeStatus::Truncated);
  // The length counts from the offset, not from the start of the text.
  EXPECT_EQ(engine::utf8::decodeOne(text, 3).length, 2u);
}

// The values sit on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and 10000,
// up to the largest, 10FFFF. The encoder accepts a surrogate although the decoder refuses its
// bytes.
TEST(Utf8CodecTest, EncodesEachFormAndRefusesValuesBeyondTheRange) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  for (const Case& c : {Case{0, std::string("\0", 1)}, Case{0x7F, "\x7F"}, Case{0x80, "\xC2\x80"},
                        Case{0x7FF, "\xDF\xBF"}, Case{0x800, "\xE0\xA0\x80"}, Case{0xFFFF, "\xEF\xBF\xBF"},
                        Case{0xD800, "\xED\xA0\x80"},  // a surrogate value, for modified UTF-8
                        Case{0x10000, "\xF0\x90\x80\x80"}, Case{0x10FFFF, "\xF4\x8F\xBF\xBF"}}) {
    SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
    // Text already present shows that the bytes are appended and nothing before them is lost.
    std::string out = "x";
    EXPECT_TRUE(engine::utf8::appendCodePoint(out, c.codePoint));
    EXPECT_EQ(out, "x" + c.bytes);
  }
  // Starts with the first value past the range. The others have high bits set that a careless
  // shift could drop.
  for (char32_t beyond : {char32_t{0x110000}, char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    std::string out = "x";
    EXPECT_FALSE(engine::utf8::appendCodePoint(out, beyond));
    // A refusal leaves the output as it was, without a partial sequence.
    EXPECT_EQ(out, "x");
  }
}

// Goes through all 1,114,112 values, surrogates included, encoding each and decoding the result.
// It uses ASSERT so that a fault stops at the first bad value instead of reporting a million.
TEST(Utf8CodecTest, EveryScalarValueReadsBackAndEverySurrogateIsRefused) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    std::string bytes;
    ASSERT_TRUE(engine::utf8::appendCodePoint(bytes, cp));
    const Decoded decoded = engine::utf8::decodeOne(bytes, 0);
    // These 2048 values encode without complaint, so the refusal has to come from decodeOne.
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    ASSERT_EQ(decoded.status, surrogate ? DecodeStatus::Invalid : DecodeStatus::Ok)
        << static_cast<uint32_t>(cp);
    if (!surrogate) {
      ASSERT_EQ(decoded.codePoint, cp);
      // The decoder must use up exactly the bytes the encoder wrote, with none left over.
      ASSERT_EQ(decoded.length, bytes.size());
    }
  }
}

}  // namespace
