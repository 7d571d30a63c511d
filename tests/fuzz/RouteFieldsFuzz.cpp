// The local service's readers of the fields its routes take from paths and forms: whole numbers,
// decimals, nicknames, countries and path segments.
#include <cmath>

#include "FuzzSupport.h"
#include "service/RouteHelpers.h"

// The whole input goes to each reader in turn, and most results are checked only when the reader
// accepts, so a refusal is a valid answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::text(data, size);
  if (const std::optional<long long> whole = service::readWholeNumber(text)) {
    // Eighteen digits fit in a long long, whose largest value has nineteen.
    fuzz::require(text.size() <= 18, "a whole number longer than 18 characters was read");
    (void)whole;
  }
  if (const std::optional<double> decimal = service::readDecimal(text)) {
    fuzz::require(std::isfinite(*decimal) && *decimal >= 0, "a decimal read out of range");
    (void)service::timeText(*decimal);
  }
  if (service::isNickname(text)) {
    // size() counts bytes, so the bound is 64; UTF-8 takes at most four per character.
    fuzz::require(!text.empty() && text.size() <= 16 * 4, "a nickname of the wrong length was accepted");
  }
  if (service::isCountry(text, true)) fuzz::require(text.size() == 3, "a country of the wrong length");
  size_t segmentBytes = 0;
  const std::vector<std::string> segments = service::pathSegments(text);
  for (const std::string& segment : segments) segmentBytes += segment.size();
  // Separators add nothing to the sum, so exceeding the input would mean bytes were repeated or
  // invented.
  fuzz::require(segmentBytes <= text.size(), "path segments longer than the path");
  (void)service::maskUserId(text);
  return 0;
}
