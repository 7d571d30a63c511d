// The MD5 digest against the published test suite, fed whole and in pieces.
#include "Classes/foundation/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/foundation/MyHelpers.h"

namespace {

struct Vector {
  std::string text;
  const char* digest;
};

// The suite of RFC 1321 (appendix A.5), plus two widely published texts and one million "a".
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
};

// Digest of the text fed in pieces of `chunk` bytes (the whole text at once for 0).
std::string digestInPieces(const std::string& text, size_t chunk) {
  MD5_CTX context;
  EXPECT_EQ(MD5_Init(&context), 1);
  if (chunk == 0) chunk = text.size() + 1;
  for (size_t at = 0; at < text.size(); at += chunk) {
    size_t length = std::min(chunk, text.size() - at);
    EXPECT_EQ(MD5_Update(&context, text.data() + at, length), 1);
  }
  unsigned char digest[MD5_DIGEST_LENGTH];
  EXPECT_EQ(MD5_Final(digest, &context), 1);
  return MyHelpers::bin2String(digest, static_cast<int>(MD5_DIGEST_LENGTH));
}

std::string label(const std::string& text) {
  return text.size() > 20 ? std::to_string(text.size()) + " bytes" : "\"" + text + "\"";
}

TEST(MD5Test, PublishedDigests) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(digestInPieces(v.text, 0), v.digest) << label(v.text);
    EXPECT_EQ(MyHelpers::createMD5(v.text), v.digest) << "createMD5 of " << label(v.text);
  }
}

TEST(MD5Test, PiecesOfAnySizeGiveTheSameDigest) {
  // Piece sizes around the 64-byte block and the 56-byte padding limit.
  const size_t kChunks[] = {1, 3, 7, 55, 56, 63, 64, 65, 127, 4096};
  for (const Vector& v : kVectors) {
    for (size_t chunk : kChunks)
      EXPECT_EQ(digestInPieces(v.text, chunk), v.digest) << label(v.text) << " by " << chunk;
  }
}

TEST(MD5Test, EmptyUpdatesChangeNothing) {
  MD5_CTX context;
  MD5_Init(&context);
  EXPECT_EQ(MD5_Update(&context, nullptr, 0), 1);
  MD5_Update(&context, "ab", 2);
  MD5_Update(&context, "", 0);
  MD5_Update(&context, "c", 1);
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5_Final(digest, &context);
  EXPECT_EQ(MyHelpers::bin2String(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5Test, NullArgumentsAreRefused) {
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  EXPECT_EQ(MD5_Init(nullptr), 0);
  MD5_Init(&context);
  EXPECT_EQ(MD5_Update(nullptr, "a", 1), 0);
  EXPECT_EQ(MD5_Update(&context, nullptr, 4), 0);
  EXPECT_EQ(MD5_Final(nullptr, &context), 0);
  EXPECT_EQ(MD5_Final(digest, nullptr), 0);
  // The refused calls left the context usable.
  EXPECT_EQ(MD5_Final(digest, &context), 1);
  EXPECT_EQ(MyHelpers::bin2String(digest, 16), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
