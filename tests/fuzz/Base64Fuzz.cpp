// Base64 as the HTTP client decodes and encodes it: any bytes encode and decode back unchanged, and a
// text the decoder accepts is well formed and decodes alike when written again.
#include "engine/net/Base64.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::text(data, size);

  const std::string encoded = engine::base64Encode(bytes);
  fuzz::require(encoded.size() == (bytes.size() + 2) / 3 * 4, "encoded length");
  const auto decodedBack = engine::base64Decode(encoded);
  fuzz::require(decodedBack && *decodedBack == bytes, "encoded bytes do not decode back");

  const auto decoded = engine::base64Decode(bytes);
  if (!decoded) return 0;
  fuzz::require(bytes.size() % 4 == 0, "an accepted text has a length of whole groups");
  fuzz::require(decoded->size() <= bytes.size() / 4 * 3 && decoded->size() + 2 >= bytes.size() / 4 * 3,
                "decoded length");
  fuzz::require(engine::base64Decode(engine::base64Encode(*decoded)) == decoded,
                "decoded bytes written again");
  return 0;
}
