// Reading the app-parameter document: every value is looked up by name with a default. A value of
// the wrong type keeps the default and is logged with its key, so a bad document changes nothing
// it cannot read.
#pragma once

#include <picojson.h>

#include <string>

namespace app_document {

/// The member of an object value; the shared null value when absent or when `object` is no object.
const picojson::value& member(const picojson::value& object, const std::string& key);
/// True when the object has the member (of any type, null included).
bool has(const picojson::value& object, const std::string& key);
/// The member when it is an object; else the null value (logged when present with another type).
const picojson::value& objectMember(const picojson::value& object, const std::string& key);
/// The member when it is an array; else the null value (logged when present with another type).
const picojson::value& arrayMember(const picojson::value& object, const std::string& key);

/// A number member truncated toward zero into the int range; the default when absent or no number.
int readInt(const picojson::value& object, const std::string& key, int defaultValue);
/// A number member in single precision; the default when absent, no number or not finite.
float readFloat(const picojson::value& object, const std::string& key, float defaultValue);
/// A string member; the default when absent or no string.
std::string readString(const picojson::value& object, const std::string& key,
                       const std::string& defaultValue);
/// A number value (an array element) as an int, or false when it is none.
bool asInt(const picojson::value& value, int* out);

}  // namespace app_document
