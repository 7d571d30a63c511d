// Base64: the RFC 4648 test vectors, binary round trips, and strict decoding.
#include "engine/net/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
  // Both members are C strings, so a vector cannot hold a zero byte; the round trip below covers
  // binary input.
  const char* bytes;
  const char* text;
};

// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesTheRfcVectors) {
  for (const Vector& v : kRfcVectors) {
    SCOPED_TRACE(v.bytes);
    EXPECT_EQ(engine::base64Encode(v.bytes), v.text);
    EXPECT_EQ(engine::base64Decode(v.text), std::optional<std::string>(v.bytes));
  }
}

TEST(Base64Test, BasicAuthorisationPair) {
  EXPECT_EQ(engine::base64Encode("Aladdin:open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(Base64Test, EveryByteValueSurvivesARoundTrip) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Cutting 0 to 3 leading bytes leaves 256, 255, 254 and 253 bytes. Modulo 3 these are 1, 0, 2
  // and 1, so each kind of padding ("==", none, "=") is exercised.
  for (size_t cut = 0; cut < 4; ++cut) {
    std::string part = bytes.substr(cut);
    std::string text = engine::base64Encode(part);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(engine::base64Decode(text), part);
  }
  // The bits 111110 111111 1111(00) give the indices 62, 63 and 60, which are '+', '/' and '8':
  // the two characters that differ from the URL-safe alphabet.
  EXPECT_EQ(engine::base64Encode("\xFB\xFF"), "+/8=");
}

TEST(Base64Test, DecodingRefusesWhatIsNotPaddedStandardBase64) {
  // Missing or surplus padding, data after padding, white space and foreign characters must each
  // give nullopt, not a partial result.
  for (const char* text :
       {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "=Zg=", "Zm9v\n", "Zm 9", "Zm9v!A==", "Zm-_", "Zm8=A"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(engine::base64Decode(text), std::nullopt);
  }
}

}  // namespace
