// MyHelpers: percent-encoding, Base64, MD5 hex digests and the six-digit transfer code.
#include "MyHelpers.h"

#include <cstdio>

#include "MD5.h"
#include "engine/net/Base64.h"
#include "engine/net/FormBody.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Hex positions of the digest that make the transfer code: seven characters spread over the whole
// digest (28 bits). NOTE: fixed for good: backups made by one build are restored by later ones.
constexpr int kTransferCodeDigits[] = {1, 6, 11, 16, 21, 26, 31};
constexpr unsigned kTransferCodeRange = 1000000;

unsigned hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<unsigned>(digit - '0');
  return static_cast<unsigned>(digit - 'a' + 10);
}

}  // namespace

std::string MyHelpers::urlEncode(const std::string& text) {
  return engine::urlEncode(text, engine::HexCase::Lower);
}

std::string MyHelpers::base64Encode(const std::string& text) {
  return engine::base64Encode(text);
}

std::string MyHelpers::bin2String(const unsigned char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return std::string();
  std::string hex;
  hex.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    hex += kHexDigits[bytes[i] >> 4];
    hex += kHexDigits[bytes[i] & 0x0F];
  }
  return hex;
}

std::string MyHelpers::createMD5(const std::string& text) {
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5_Init(&context);
  MD5_Update(&context, text.data(), text.size());
  MD5_Final(digest, &context);
  return bin2String(digest, static_cast<int>(MD5_DIGEST_LENGTH));
}

std::string MyHelpers::createNumberFromNumber(int number) {
  std::string digest = createMD5(std::to_string(number));
  unsigned value = 0;
  for (int position : kTransferCodeDigits)
    value = value * 16 + hexValue(digest[static_cast<size_t>(position)]);
  char code[16];
  std::snprintf(code, sizeof(code), "%06u", value % kTransferCodeRange);
  return code;
}
