// Reading the app-parameter document with defaults.
#include "GameUserDocument.h"

#include <climits>
#include <cmath>

#include "engine/log/Log.h"

namespace app_document {

namespace {

// Looks up members of a parsed JSON value and falls back to one shared null value or the caller's
// default. The readers build on member(), and has() tells an absent member, which stays silent,
// from one of the wrong type, which is logged. Returned references point into the caller's
// document or to the static null, so they must not outlive the document.
const picojson::value& nullValue() {
  static const picojson::value value;
  return value;
}

void logWrongType(const std::string& key, const char* wanted) {
  engine::logf(engine::LogPriority::Warn, "GameUser", "app parameters: \"%s\" is not %s; its default is used",
               key.c_str(), wanted);
}

}  // namespace

const picojson::value& member(const picojson::value& object, const std::string& key) {
  if (!object.is<picojson::object>()) return nullValue();
  const picojson::object& members = object.get<picojson::object>();
  const auto found = members.find(key);
  return found == members.end() ? nullValue() : found->second;
}

bool has(const picojson::value& object, const std::string& key) {
  return object.is<picojson::object>() && object.get<picojson::object>().count(key) > 0;
}

const picojson::value& objectMember(const picojson::value& object, const std::string& key) {
  const picojson::value& value = member(object, key);
  if (value.is<picojson::object>()) return value;
  // An explicit null counts as present, so it is logged too.
  if (has(object, key)) logWrongType(key, "an object");
  return nullValue();
}

const picojson::value& arrayMember(const picojson::value& object, const std::string& key) {
  const picojson::value& value = member(object, key);
  if (value.is<picojson::array>()) return value;
  if (has(object, key)) logWrongType(key, "a list");
  return nullValue();
}

bool asInt(const picojson::value& value, int* out) {
  if (!value.is<double>()) return false;
  const double number = value.get<double>();
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(number)) return false;
  // The bounds are tested before the cast: 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT_MAX.
  if (number >= static_cast<double>(INT_MAX)) {
    *out = INT_MAX;
  } else if (number <= static_cast<double>(INT_MIN)) {
    *out = INT_MIN;
  } else {
    *out = static_cast<int>(number);
  }
  return true;
}

int readInt(const picojson::value& object, const std::string& key, int defaultValue) {
  int result = defaultValue;
  if (asInt(member(object, key), &result)) return result;
  if (has(object, key)) logWrongType(key, "a number");
  return defaultValue;
}

float readFloat(const picojson::value& object, const std::string& key, float defaultValue) {
  const picojson::value& value = member(object, key);
  // Finiteness is tested after narrowing: 1e39 is finite as a double but not as a float, so it
  // gives the default.
  if (value.is<double>() && std::isfinite(static_cast<float>(value.get<double>()))) {
    return static_cast<float>(value.get<double>());
  }
  if (has(object, key)) logWrongType(key, "a number");
  return defaultValue;
}

std::string readString(const picojson::value& object, const std::string& key,
                       const std::string& defaultValue) {
  const picojson::value& value = member(object, key);
  // An empty text is a valid value and does not fall back to the default.
  if (value.is<std::string>()) return value.get<std::string>();
  if (has(object, key)) logWrongType(key, "a text");
  return defaultValue;
}

}  // namespace app_document
