// Dynamic values: the null/bool/int/double/string/list/map tree behind saved games, sheets and settings.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Var;

/// An ordered list of values.
using VarList = std::vector<Var>;
/// String-keyed values, ordered by key so that files written from them are deterministic.
using VarMap = std::map<std::string, Var>;

/// One dynamic value. Copies are deep; readings convert plainly and never fail.
class Var {
 public:
  enum class Type { Null, Bool, Int, Double, String, List, Map };

  /// The null value.
  Var() = default;
  Var(bool value) : mData(value) {}
  Var(int value) : mData(value) {}
  /// Other integer types (long, size_t, char...) are kept as Int, clamped to the int range.
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, int>) Var(T value) : mData(clampToInt(value)) {}
  Var(double value) : mData(value) {}
  /// NOTE: a null pointer gives the empty string, never a crash.
  Var(const char* text) : mData(std::string(text ? text : "")) {}
  Var(std::string text) : mData(std::move(text)) {}
  Var(VarList list) : mData(std::move(list)) {}
  Var(VarMap map) : mData(std::move(map)) {}
  /// Any other pointer would silently become a bool; refuse it.
  Var(const void*) = delete;

  Type type() const { return static_cast<Type>(mData.index()); }
  bool isNull() const { return type() == Type::Null; }
  /// True for Bool, Int and Double.
  bool isNumber() const;

  /// Int reading: bool as 0/1, double truncated toward zero and clamped to the int range (NaN gives 0),
  /// string parsed as a decimal number (leading blanks and sign accepted, no digits gives 0); else 0.
  int asInt() const;
  /// The low 8 bits of asInt().
  uint8_t asByte() const { return static_cast<uint8_t>(asInt()); }
  /// Bool reading: numbers are true when not zero; a string is true for "true" or a non-zero number.
  bool asBool() const;
  /// Double reading: bool as 0/1, string parsed as a number (no number gives 0); else 0.
  double asDouble() const;
  float asFloat() const { return static_cast<float>(asDouble()); }
  /// Text reading: bool as "true"/"false", numbers in their shortest exact form ("3", "2.5"); list, map
  /// and null give "".
  std::string asString() const;

  /// The list, or a shared empty list for any other type.
  const VarList& asList() const;
  /// The map, or a shared empty map for any other type.
  const VarMap& asMap() const;
  /// The list to change; a var of another type becomes an empty list first.
  VarList& list();
  /// The map to change; a var of another type becomes an empty map first.
  VarMap& map();

  /// The one shared null value, alive for the whole run.
  static const Var& null();
  /// Name of a type for log lines ("null", "bool", "int", "double", "string", "list", "map").
  static const char* typeName(Type type);

  /// Same type and same content; an Int never equals a Double.
  friend bool operator==(const Var& a, const Var& b) { return a.mData == b.mData; }

 private:
  template <std::integral T>
  static int clampToInt(T value) {
    // NOTE: widened first, because std::cmp_less refuses the character types.
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    const Wide wide = static_cast<Wide>(value);
    if (std::cmp_less(wide, std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (std::cmp_greater(wide, std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(wide);
  }

  // NOTE: the alternatives' order is the order of Type.
  std::variant<std::monostate, bool, int, double, std::string, VarList, VarMap> mData;
};

/// The value stored under key, or Var::null() when absent. Never inserts.
const Var& lookup(const VarMap& map, const std::string& key);

}  // namespace engine
