// MyHelpers: the JSON-to-preferences import, nested object paths and the readers of web replies.
#include "MyHelpers.h"

#include <picojson.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "Constant.h"
#include "MyUserDefault.h"
#include "engine/json/JsonTree.h"

namespace {

using PreferenceType = MyHelpers::PreferenceType;
using Rules = MyHelpers::PreferenceImportRules;

constexpr size_t kKeysNamedInLog = 5;
constexpr size_t kLoggedKeyLength = 64;

// A key shorter than the prefix does not match, and an empty prefix matches every key.
bool startsWithAny(const std::string& key, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (key.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

// An empty allowed list admits any key, while a refused prefix wins even over an allowed one.
bool keyAllowed(const std::string& key, const Rules& rules) {
  if (!rules.allowedPrefixes.empty() && !startsWithAny(key, rules.allowedPrefixes)) return false;
  return !startsWithAny(key, rules.refusedPrefixes);
}

// Toward zero; beyond the int range the nearest end of it.
int clampToInt(double number) {
  // NaN compares false with both limits below, so without this line it would reach the cast, which
  // is undefined for it.
  if (std::isnan(number)) return 0;
  if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(number);
}

// WrongType is counted and named in the import's log line; NotStored is passed over silently.
enum class WriteResult { Written, WrongType, NotStored };

// The expected type picks the setter, not the look of the number. With no known type a number is
// stored as an int, so 3.7 becomes 3; a key expected to hold a bool or a string takes no number at
// all.
WriteResult writeNumber(MyUserDefault* prefs, const std::string& key, double number, PreferenceType type) {
  switch (type) {
    case PreferenceType::Unknown:
    case PreferenceType::Int:
      prefs->setIntegerForKey(key, clampToInt(number));
      return WriteResult::Written;
    case PreferenceType::Float:
      prefs->setFloatForKey(key, static_cast<float>(number));
      return WriteResult::Written;
    case PreferenceType::Double:
      prefs->setDoubleForKey(key, number);
      return WriteResult::Written;
    case PreferenceType::Bool:
    case PreferenceType::String:
    case PreferenceType::None:
      return WriteResult::WrongType;
  }
  return WriteResult::WrongType;
}

// Only booleans, numbers and strings can become preferences. The JSON type must agree with the
// expected one, so the text "1" is refused for an Int key rather than converted. Null, arrays and
// nested objects end as NotStored.
WriteResult writeMember(MyUserDefault* prefs, const std::string& key, const picojson::value& value,
                        PreferenceType type) {
  if (value.is<bool>()) {
    if (type != PreferenceType::Unknown && type != PreferenceType::Bool) return WriteResult::WrongType;
    prefs->setBoolForKey(key, value.get<bool>());
    return WriteResult::Written;
  }
  if (value.is<double>()) return writeNumber(prefs, key, value.get<double>(), type);
  if (value.is<std::string>()) {
    if (type != PreferenceType::Unknown && type != PreferenceType::String) return WriteResult::WrongType;
    prefs->setStringForKey(key, value.get<std::string>());
    return WriteResult::Written;
  }
  return WriteResult::NotStored;
}

// One row of the table below: a key pattern as read by matchesPattern, and the type a value must
// have to be written under such a key.
struct KeyType {
  const char* pattern;
  PreferenceType type;
};

// Every key the system itself stores under the exported prefixes, with its type. In a pattern "%d"
// stands for a decimal int (a game kind, a stage, a place) and "%s" for any non-empty name.
constexpr KeyType kRestorableKeys[] = {
    {"rankingUserId", PreferenceType::String},
    {"rankingAgreement", PreferenceType::Bool},
    {"userId", PreferenceType::String},
    {"digit", PreferenceType::String},
    {"options.soundEnabled", PreferenceType::Bool},
    {"options.notificationEnabled", PreferenceType::Bool},
    {"options.ranking", PreferenceType::Bool},
    {"options.ghost", PreferenceType::Bool},
    {"options.cardNo", PreferenceType::Int},
    {"options.cardBackNo", PreferenceType::Int},
    {"options.backgroundNo", PreferenceType::Int},
    {"shared", PreferenceType::Bool},
    {"selectGame", PreferenceType::Int},
    {"campaign.campaign", PreferenceType::Bool},
    {"campaign.downloaded", PreferenceType::Bool},
    {"campaign.campaignKey", PreferenceType::String},
    {"campaign.topLogo", PreferenceType::String},
    {"campaign.topBg", PreferenceType::String},
    {"campaign.topBtnCp", PreferenceType::String},
    {"campaign.back.anc", PreferenceType::Bool},
    {"solitaire.maxStageIndex", PreferenceType::Int},
    {"solitaireDeal.%d", PreferenceType::Int},
    {"solitaire_stage_%d.%d", PreferenceType::Int},
    {"daily.present.day", PreferenceType::String},
    {"message.key.%s", PreferenceType::Int},
    {"unlockedCardCount", PreferenceType::Int},
    {"unlockedCardBackCount", PreferenceType::Int},
    {"unlockedBackgroundCount", PreferenceType::Int},
    {"app.allClearCount", PreferenceType::Int},
    {"app.AppliId", PreferenceType::String},
    {"game.playCount.%d", PreferenceType::Int},
    {"game.clearCount.%d", PreferenceType::Int},
    {"game.clearTotalTime.%d", PreferenceType::Int},
    {"game.clearTotalPoint.%d", PreferenceType::Int},
    {"game.win.%d", PreferenceType::Bool},
    {"game.serialwin.%d", PreferenceType::Int},
    {"game.serialwinmax.%d", PreferenceType::Int},
    {"game.seriallose.%d", PreferenceType::Int},
    {"review.shown", PreferenceType::Bool},
    {"setting.select", PreferenceType::Int},
    {"Solitaire_%d.%d", PreferenceType::Int},
    {"Sol.op.stockLocate", PreferenceType::Int},
    {"Sol.op.autoAlignmentCard", PreferenceType::Bool},
    {"Sol.op.dragHighlight", PreferenceType::Bool},
    {"Sol.op.ngAnime", PreferenceType::Bool},
};

// A decimal int at the front of text (optional "-", at least one digit); answers its length, 0 for none.
size_t decimalLength(std::string_view text) {
  size_t length = !text.empty() && text.front() == '-' ? 1 : 0;
  size_t digits = 0;
  while (length + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[length + digits])))
    ++digits;
  return digits == 0 ? 0 : length + digits;
}

// Eats pattern and key together from the front, and matches only when both run out. For
// "solitaire_stage_%d.%d" and "solitaire_stage_3.12" the literal part goes character by character,
// the first %d takes "3", the dot matches itself and the second %d takes "12". A key ending in
// "3.12x" leaves "x" over and fails.
bool matchesPattern(std::string_view pattern, std::string_view key) {
  while (!pattern.empty()) {
    // A %s takes the whole rest of the key, dots included, so it can match only as the last thing
    // in a pattern.
    if (pattern.substr(0, 2) == "%s") return key.size() > 0 && pattern.size() == 2;
    if (pattern.substr(0, 2) == "%d") {
      size_t length = decimalLength(key);
      if (length == 0) return false;
      pattern.remove_prefix(2);
      key.remove_prefix(length);
      continue;
    }
    if (key.empty() || key.front() != pattern.front()) return false;
    pattern.remove_prefix(1);
    key.remove_prefix(1);
  }
  return key.empty();
}

// The first matching row wins. A key no row matches gets None, which makes the import refuse it
// whatever its prefix.
PreferenceType restorableType(const std::string& key) {
  for (const KeyType& entry : kRestorableKeys) {
    if (matchesPattern(entry.pattern, key)) return entry.type;
  }
  return PreferenceType::None;
}

// One line for the whole import: counts, and the first few refused keys (never a value).
void logRefusals(size_t refusedCount, const std::string& namedKeys) {
  if (refusedCount == 0) return;
  MyHelpers::log("preference import: %zu member(s) refused (key not restorable or of the wrong type): %s",
                 refusedCount, namedKeys.c_str());
}

// The leading decimal int of a text, clamped to the int range; nothing when it has none.
bool parseLeadingInt(const std::string& text, int& out) {
  const char* start = text.c_str();
  char* end = nullptr;
  long value = std::strtol(start, &end, 10);
  if (end == start) return false;
  // strtol stops at the first character that is no digit, so "12abc" gives 12. Where long is wider
  // than int the clamp does the narrowing; where it is not, strtol has already stopped at the
  // limits itself.
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  return true;
}

bool parseLeadingFloat(const std::string& text, float& out) {
  const char* start = text.c_str();
  char* end = nullptr;
  float value = std::strtof(start, &end);
  // Unlike the int reader, which clamps, this one rejects what it cannot hold: "1e99" overflows to
  // infinity and counts as no number, as do the texts "inf" and "nan".
  if (end == start || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

// A key must pass all three rules to be restored: an allowed prefix, no refused prefix, and a row
// in the table of restorable keys. A new preference that backups should bring back therefore needs
// its row in that table as well as a fitting prefix.
MyHelpers::PreferenceImportRules MyHelpers::restoreImportRules() {
  PreferenceImportRules rules;
  rules.allowedPrefixes = Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST;
  rules.refusedPrefixes = Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST;
  rules.storedType = restorableType;
  return rules;
}

int MyHelpers::json2MyUserDefault(const picojson::object& object, bool overwrite) {
  return json2MyUserDefault(object, overwrite, PreferenceImportRules{});
}

// Answers how many members were written. Refused members, values that cannot be stored and,
// without overwrite, keys that already exist are left out of that number. One bad member does not
// stop the rest.
int MyHelpers::json2MyUserDefault(const picojson::object& object, bool overwrite,
                                  const PreferenceImportRules& rules) {
  MyUserDefault* prefs = MyUserDefault::getInstance();
  int written = 0;
  size_t refused = 0;
  std::string namedKeys;
  auto refuse = [&refused, &namedKeys](const std::string& key) {
    // Every refusal raises the count, but only the first five keys are named, each cut to 64
    // bytes, so a large or odd input cannot flood the log.
    if (refused++ < kKeysNamedInLog)
      namedKeys += (namedKeys.empty() ? "\"" : ", \"") + key.substr(0, kLoggedKeyLength) + "\"";
  };
  for (const auto& [key, value] : object) {
    // Without a storedType function the type stays Unknown, and the JSON value itself decides how
    // it is stored.
    PreferenceType type = rules.storedType ? rules.storedType(key) : PreferenceType::Unknown;
    if (!keyAllowed(key, rules) || type == PreferenceType::None) {
      refuse(key);
      continue;
    }
    // Tested after the refusal checks, so a forbidden key is reported even when it already exists
    // here.
    if (!overwrite && prefs->isExistKey(key)) continue;
    switch (writeMember(prefs, key, value, type)) {
      case WriteResult::Written:
        ++written;
        break;
      case WriteResult::WrongType:
        refuse(key);
        break;
      case WriteResult::NotStored:
        break;
    }
  }
  // Called once after the loop rather than for each member.
  prefs->synchronize();
  logRefusals(refused, namedKeys);
  return written;
}

// Walks down by pointer, so only the object finally reached is copied. A missing step, or one that
// is not an object, gives an empty object, which the caller cannot tell from an empty one really
// found at that path.
picojson::object MyHelpers::picojsonGetObject(const picojson::object& object, const std::string& path) {
  const picojson::object* current = &object;
  for (const std::string& part : splitString(path, "/")) {
    auto found = current->find(part);
    if (found == current->end() || !found->second.is<picojson::object>()) return picojson::object();
    current = &found->second.get<picojson::object>();
  }
  return *current;
}

// Takes the first child of that name that can be read as an int: a number, or a text starting with
// one. An unusable child does not end the search, so a later one with the same name can still
// answer before the default does.
int MyHelpers::Json_getInt(const engine::JsonNode* node, const std::string& name, int defaultValue) {
  if (node == nullptr) return defaultValue;
  for (const engine::JsonNode* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->name() != name) continue;
    if (child->type() == engine::JsonType::Number) return child->intValue();
    int parsed = 0;
    if (child->type() == engine::JsonType::String && parseLeadingInt(child->stringValue(), parsed))
      return parsed;
  }
  return defaultValue;
}

// Searches as Json_getInt does, but also reads clock texts. Numbers and plain texts both pass
// through float, so the double returned carries only float precision.
double MyHelpers::Json_getDouble(const engine::JsonNode* node, const std::string& name, double defaultValue) {
  if (node == nullptr) return defaultValue;
  for (const engine::JsonNode* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->name() != name) continue;
    if (child->type() == engine::JsonType::Number) return static_cast<double>(child->floatValue());
    if (child->type() != engine::JsonType::String) continue;
    const std::string& text = child->stringValue();
    // The colon test must come before the number parser, which would stop at the colon and read
    // "1:30" as 1.
    if (text.find(':') != std::string::npos) return hhmmss99ToSec(text);
    float parsed = 0.0f;
    if (parseLeadingFloat(text, parsed)) return static_cast<double>(parsed);
  }
  return defaultValue;
}
