// MyHelpers: the JSON-to-preferences import, nested object paths and the readers of web replies.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Constant.h"
#include "MyHelpers.h"
#include "MyUserDefault.h"
#include "engine/json/JsonTree.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using PreferenceType = MyHelpers::PreferenceType;
using Rules = MyHelpers::PreferenceImportRules;

constexpr size_t kKeysNamedInLog = 5;
constexpr size_t kLoggedKeyLength = 64;

bool startsWithAny(const std::string& key, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (key.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool keyAllowed(const std::string& key, const Rules& rules) {
  if (!rules.allowedPrefixes.empty() && !startsWithAny(key, rules.allowedPrefixes)) return false;
  return !startsWithAny(key, rules.refusedPrefixes);
}

// Toward zero; beyond the int range the nearest end of it.
int clampToInt(double number) {
  if (std::isnan(number)) return 0;
  if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(number);
}

enum class WriteResult { Written, WrongType, NotStored };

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
      return WriteResult::WrongType;
  }
  return WriteResult::WrongType;
}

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

PreferenceType fromStoreType(engine::KeyValueStore::EntryType type) {
  using EntryType = engine::KeyValueStore::EntryType;
  switch (type) {
    case EntryType::None:
      return PreferenceType::Unknown;
    case EntryType::Bool:
      return PreferenceType::Bool;
    case EntryType::Int:
      return PreferenceType::Int;
    case EntryType::Float:
      return PreferenceType::Float;
    case EntryType::Double:
      return PreferenceType::Double;
    case EntryType::String:
      return PreferenceType::String;
  }
  return PreferenceType::Unknown;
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
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  return true;
}

bool parseLeadingFloat(const std::string& text, float& out) {
  const char* start = text.c_str();
  char* end = nullptr;
  float value = std::strtof(start, &end);
  if (end == start || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

MyHelpers::PreferenceImportRules MyHelpers::restoreImportRules() {
  PreferenceImportRules rules;
  rules.allowedPrefixes = Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST;
  rules.refusedPrefixes = Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST;
  rules.storedType = [](const std::string& key) {
    return fromStoreType(engine::KeyValueStore::instance().typeOf(key));
  };
  return rules;
}

int MyHelpers::json2MyUserDefault(const picojson::object& object, bool overwrite) {
  return json2MyUserDefault(object, overwrite, PreferenceImportRules{});
}

int MyHelpers::json2MyUserDefault(const picojson::object& object, bool overwrite,
                                  const PreferenceImportRules& rules) {
  MyUserDefault* prefs = MyUserDefault::getInstance();
  int written = 0;
  size_t refused = 0;
  std::string namedKeys;
  auto refuse = [&refused, &namedKeys](const std::string& key) {
    if (refused++ < kKeysNamedInLog)
      namedKeys += (namedKeys.empty() ? "\"" : ", \"") + key.substr(0, kLoggedKeyLength) + "\"";
  };
  for (const auto& [key, value] : object) {
    if (!keyAllowed(key, rules)) {
      refuse(key);
      continue;
    }
    if (!overwrite && prefs->isExistKey(key)) continue;
    PreferenceType type = rules.storedType ? rules.storedType(key) : PreferenceType::Unknown;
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
  prefs->synchronize();
  logRefusals(refused, namedKeys);
  return written;
}

picojson::object MyHelpers::picojsonGetObject(const picojson::object& object, const std::string& path) {
  const picojson::object* current = &object;
  for (const std::string& part : splitString(path, "/")) {
    auto found = current->find(part);
    if (found == current->end() || !found->second.is<picojson::object>()) return picojson::object();
    current = &found->second.get<picojson::object>();
  }
  return *current;
}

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

double MyHelpers::Json_getDouble(const engine::JsonNode* node, const std::string& name, double defaultValue) {
  if (node == nullptr) return defaultValue;
  for (const engine::JsonNode* child = node->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->name() != name) continue;
    if (child->type() == engine::JsonType::Number) return static_cast<double>(child->floatValue());
    if (child->type() != engine::JsonType::String) continue;
    const std::string& text = child->stringValue();
    if (text.find(':') != std::string::npos) return hhmmss99ToSec(text);
    float parsed = 0.0f;
    if (parseLeadingFloat(text, parsed)) return static_cast<double>(parsed);
  }
  return defaultValue;
}
