// MyHelpers: splitting texts, int-bool list texts, link queries, clock texts and the country codes.
#include "MyHelpers.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The leading decimal int of a text (after blanks, with a sign), clamped to the int range; 0 when none.
int leadingInt(const std::string& text) {
  // strtol itself saturates at the limits of long, so "3000000000" ends as INT_MAX whether long
  // has 32 or 64 bits, and the cast below never gets a value outside int.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

// Empty pieces are kept, so n separators give n + 1 pieces: "a,,b" on "," becomes "a", "", "b". An
// empty text gives one empty piece, not an empty list, and the callers below count on having a
// parts[0].
std::vector<std::string> MyHelpers::splitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // An empty separator is found at every position without moving start forward, so the loop below
  // would never end.
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  for (size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Order and repeated keys are kept, unlike in parseUrlParams. Parts after the second are dropped:
// "a:1:2" with ":" gives ("a", "1").
std::vector<std::pair<std::string, std::string>> MyHelpers::splitStringPair(
    const std::string& text, const std::string& itemSeparator, const std::string& pairSeparator) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& item : splitString(text, itemSeparator)) {
    std::vector<std::string> parts = splitString(item, pairSeparator);
    // Skips an item without the pair separator, which includes the single empty item that an empty
    // text yields.
    if (parts.size() < 2) continue;
    pairs.emplace_back(parts[0], parts[1]);
  }
  return pairs;
}

// Keys and values are taken as they stand, with no percent-decoding and no removal of a leading
// "?". For "a=1&b&c=2=3&a=4" the result is just a → "4".
std::map<std::string, std::string> MyHelpers::parseUrlParams(const std::string& text) {
  std::map<std::string, std::string> params;
  for (const std::string& item : splitString(text, "&")) {
    std::vector<std::string> parts = splitString(item, "=");
    // A value that itself contains "=" makes three parts and loses the whole item, while "k=" has
    // two and is stored with an empty value.
    if (parts.size() != 2) continue;
    params[parts[0]] = parts[1];
  }
  return params;
}

// Writes the form string2vectorIntBool reads back: (3, true), (12, false) becomes "3_1,12_0", and
// an empty list becomes an empty text.
std::string MyHelpers::vectorIntBool2string(const IntBoolList& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(list[i].first);
    text += list[i].second ? "_1" : "_0";
  }
  return text;
}

MyHelpers::IntBoolList MyHelpers::string2vectorIntBool(const std::string& text) {
  IntBoolList list;
  if (text.empty()) return list;
  for (const std::string& item : splitString(text, ",")) {
    std::vector<std::string> parts = splitString(item, "_");
    // A malformed item ends the reading instead of being skipped: "3_1,x,5_0" gives only (3,
    // true). Items read before it are kept.
    if (parts.size() < 2) break;
    // Only the exact text "1" counts as true; "01" or "true" reads as false.
    list.emplace_back(leadingInt(parts[0]), parts[1] == "1");
  }
  return list;
}

// "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5. The two separators may be any character, and
// minutes or seconds above 59 are simply added up.
double MyHelpers::hhmmss99ToSec(const std::string& text) {
  int hours = 0;
  int minutes = 0;
  float seconds = 0.0f;
  char first = 0;
  char second = 0;
  // All five fields must be read, so a short text such as "02:03" returns 0.0, which a caller
  // can't tell from a real time of zero.
  if (std::sscanf(text.c_str(), "%d%c%d%c%f", &hours, &first, &minutes, &second, &seconds) != 5) return 0.0;
  return static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 +
         static_cast<double>(seconds);
}

std::vector<std::string> MyHelpers::getLangCodeList() {
  // NOTE: the picker shows this order: "JPN" first, then the Japanese reading order of the names.
  static const char* const kCodes[] = {
      "JPN", "ISL", "IRL", "AZE", "AFG", "USA", "VIR", "ASM", "ARE", "DZA", "ARG", "ABW", "ALB", "ARM", "AIA",
      "AGO", "ATG", "AND", "YEM", "GBR", "IOT", "VGB", "ISR", "ITA", "IRQ", "IRN", "IND", "IDN", "WLF", "UGA",
      "UKR", "UZB", "URY", "ECU", "EGY", "EST", "ETH", "ERI", "SLV", "AUS", "AUT", "ALA", "OMN", "NLD", "GHA",
      "CPV", "GGY", "GUY", "KAZ", "QAT", "UMI", "CAN", "GAB", "CMR", "GMB", "KHM", "MNP", "GIN", "GNB", "CYP",
      "CUB", "CUW", "GRC", "KIR", "KGZ", "GTM", "GLP", "GUM", "KWT", "COK", "GRL", "CXR", "GEO", "GRD", "HRV",
      "CYM", "KEN", "CIV", "CCK", "CRI", "COM", "COL", "COG", "COD", "SAU", "SGS", "WSM", "STP", "BLM", "ZMB",
      "SPM", "SMR", "MAF", "SLE", "DJI", "GIB", "JEY", "JAM", "SYR", "SGP", "SXM", "ZWE", "CHE", "SWE", "SDN",
      "SJM", "ESP", "SUR", "LKA", "SVK", "SVN", "SWZ", "SYC", "GNQ", "SEN", "SRB", "KNA", "VCT", "SHN", "LCA",
      "SOM", "SLB", "TCA", "THA", "KOR", "TWN", "TJK", "TZA", "CZE", "TCD", "CAF", "CHN", "TUN", "PRK", "CHL",
      "TUV", "DNK", "DEU", "TGO", "TKL", "DOM", "DMA", "TTO", "TKM", "TUR", "TON", "NGA", "NRU", "NAM", "ATA",
      "NIU", "NIC", "NER", "ESH", "NCL", "NZL", "NPL", "NFK", "NOR", "HMD", "BHR", "HTI", "PAK", "VAT", "PAN",
      "VUT", "BHS", "PNG", "BMU", "PLW", "PRY", "BRB", "PSE", "HUN", "BGD", "TLS", "PCN", "FJI", "PHL", "FIN",
      "BTN", "BVT", "PRI", "FRO", "FLK", "BRA", "FRA", "GUF", "PYF", "ATF", "BGR", "BFA", "BRN", "BDI", "VNM",
      "BEN", "VEN", "BLR", "BLZ", "PER", "BEL", "POL", "BIH", "BWA", "BES", "BOL", "PRT", "HKG", "HND", "MHL",
      "MAC", "MKD", "MDG", "MYT", "MWI", "MLI", "MLT", "MTQ", "MYS", "IMN", "FSM", "ZAF", "SSD", "MMR", "MEX",
      "MUS", "MRT", "MOZ", "MCO", "MDV", "MDA", "MAR", "MNG", "MNE", "MSR", "JOR", "LAO", "LVA", "LTU", "LBY",
      "LIE", "LBR", "ROU", "LUX", "RWA", "LSO", "LBN", "REU", "RUS",
  };
  // Each call copies the static table into a new vector, so a caller may reorder or trim its own
  // list freely.
  return std::vector<std::string>(std::begin(kCodes), std::end(kCodes));
}
