// Dynamic values: conversions between the value types and the shared null.
#include "engine/base/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Parses a decimal number at the start of text (leading blanks and one sign allowed); 0 without digits.
double parseNumber(const std::string& text) {
  // Parsing stops at the first character that does not fit, so "12abc" gives 12. A caller cannot
  // tell "0" from text without a number, since both give 0.
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
  // The sign is taken off by hand because from_chars accepts no leading '+'. It is put back at the
  // end: "-2.5" is parsed as 2.5 and negated, while "+-5" fails the digit test below and gives 0.
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // NOTE: from_chars would take "inf" and "nan"; only digits (or a leading '.') start a number here.
  if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves value alone here; strtod saturates to infinity or underflows toward 0.
    value = std::strtod(std::string(p, result.ptr).c_str(), nullptr);
  } else if (result.ec != std::errc()) {
    // Reached by a '.' with no digit after it, which passes the test above but is no number.
    return 0.0;
  }
  return negative ? -value : value;
}

// Clamps before the cast, because casting NaN or a double outside the int range is undefined
// behaviour in C++. For example 3e9 gives the largest int, while -2.9 is in range and the cast
// truncates it to -2.
int doubleToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// Only text is lowered, so word must be passed in lower case. Lengths must match as well: "TRUE"
// equals "true", but " true" does not.
bool equalsIgnoringCase(const std::string& text, const char* word) {
  const size_t n = std::strlen(word);
  if (text.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

std::string doubleToText(double value) {
  char buffer[64];
  // Without a precision argument to_chars writes the shortest digits that read back as the same
  // double, so 3.0 becomes "3". It adds no terminating zero, hence the string is built up to
  // result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

bool Var::isNumber() const {
  const Type t = type();
  return t == Type::Bool || t == Type::Int || t == Type::Double;
}

int Var::asInt() const {
  switch (type()) {
    case Type::Null:
      return 0;
    case Type::Bool:
      return std::get<bool>(mData) ? 1 : 0;
    case Type::Int:
      return std::get<int>(mData);
    case Type::Double:
      return doubleToInt(std::get<double>(mData));
    case Type::String:
      // Strings go through double and so follow the Double rules: "2.9" gives 2, and "1e999"
      // parses to infinity and gives the largest int.
      return doubleToInt(parseNumber(std::get<std::string>(mData)));
    case Type::List:
      return 0;
    case Type::Map:
      return 0;
  }
  return 0;
}

bool Var::asBool() const {
  switch (type()) {
    case Type::Null:
      return false;
    case Type::Bool:
      return std::get<bool>(mData);
    case Type::Int:
      return std::get<int>(mData) != 0;
    case Type::Double: {
      const double d = std::get<double>(mData);
      // NaN compares unequal to 0.0, so without the isnan test it would read as true. A fraction
      // such as 0.5 is true here although asInt() makes it 0.
      return !std::isnan(d) && d != 0.0;
    }
    case Type::String: {
      const std::string& text = std::get<std::string>(mData);
      if (equalsIgnoringCase(text, "true")) return true;
      return parseNumber(text) != 0.0;
    }
    case Type::List:
      return false;
    case Type::Map:
      return false;
  }
  return false;
}

double Var::asDouble() const {
  switch (type()) {
    case Type::Null:
      return 0.0;
    case Type::Bool:
      return std::get<bool>(mData) ? 1.0 : 0.0;
    case Type::Int:
      return std::get<int>(mData);
    case Type::Double:
      return std::get<double>(mData);
    case Type::String:
      return parseNumber(std::get<std::string>(mData));
    case Type::List:
      return 0.0;
    case Type::Map:
      return 0.0;
  }
  return 0.0;
}

std::string Var::asString() const {
  switch (type()) {
    case Type::Null:
      return "";
    case Type::Bool:
      return std::get<bool>(mData) ? "true" : "false";
    case Type::Int:
      return std::to_string(std::get<int>(mData));
    case Type::Double:
      return doubleToText(std::get<double>(mData));
    case Type::String:
      return std::get<std::string>(mData);
    case Type::List:
      return "";
    case Type::Map:
      return "";
  }
  return "";
}

const VarList& Var::asList() const {
  static const VarList kEmpty;
  const auto* list = std::get_if<VarList>(&mData);
  return list ? *list : kEmpty;
}

const VarMap& Var::asMap() const {
  static const VarMap kEmpty;
  const auto* map = std::get_if<VarMap>(&mData);
  return map ? *map : kEmpty;
}

VarList& Var::list() {
  // A change of type destroys the old content, so references taken into it earlier become invalid.
  // An existing list is kept, which lets repeated calls append to it.
  if (type() != Type::List) mData = VarList();
  return std::get<VarList>(mData);
}

VarMap& Var::map() {
  if (type() != Type::Map) mData = VarMap();
  return std::get<VarMap>(mData);
}

const Var& Var::null() {
  // NOTE: never destroyed, so references handed out stay valid during static destruction too.
  static const Var* const kNull = new Var();
  return *kNull;
}

const char* Var::typeName(Type type) {
  switch (type) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return "bool";
    case Type::Int:
      return "int";
    case Type::Double:
      return "double";
    case Type::String:
      return "string";
    case Type::List:
      return "list";
    case Type::Map:
      return "map";
  }
  return "?";
}

const Var& lookup(const VarMap& map, const std::string& key) {
  // Uses find because operator[] would insert the key. A stored null and a missing key both read
  // as null, and the reference to a found value lasts only as long as its map entry.
  const auto it = map.find(key);
  return it == map.end() ? Var::null() : it->second;
}

}  // namespace engine
