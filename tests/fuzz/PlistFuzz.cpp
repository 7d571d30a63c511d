// Value-map files (the saved game, sprite sheets, settings) as XML property lists: any text either
// reads, or is refused with a reason; what reads writes back as a document that reads the same.
#include "engine/storage/Plist.h"

#include <cmath>

#include "FuzzSupport.h"

namespace {

using engine::Var;

// A property list has no null: the writer leaves null map entries out and writes null list items
// as empty strings. This is the value as it must read back after one write.
Var asWritten(const Var& v) {
  switch (v.type()) {
    case Var::Type::List: {
      engine::VarList out;
      for (const Var& item : v.asList()) out.push_back(item.isNull() ? Var("") : asWritten(item));
      return Var(std::move(out));
    }
    case Var::Type::Map: {
      engine::VarMap out;
      for (const auto& [key, item] : v.asMap()) {
        if (!item.isNull()) out.emplace(key, asWritten(item));
      }
      return Var(std::move(out));
    }
    case Var::Type::Null:
    case Var::Type::Bool:
    case Var::Type::Int:
    case Var::Type::Double:
    case Var::Type::String:
      return v;
  }
  return v;
}

// Equality that takes a NaN as equal to a NaN.
bool same(const Var& a, const Var& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Var::Type::Double:
      return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case Var::Type::List: {
      const engine::VarList& x = a.asList();
      const engine::VarList& y = b.asList();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i) {
        if (!same(x[i], y[i])) return false;
      }
      return true;
    }
    case Var::Type::Map: {
      const engine::VarMap& x = a.asMap();
      const engine::VarMap& y = b.asMap();
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !same(i->second, j->second)) return false;
      }
      return true;
    }
    case Var::Type::Null:
    case Var::Type::Bool:
    case Var::Type::Int:
    case Var::Type::String:
      return a == b;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto read = engine::Plist::parse(fuzz::text(data, size), &error);
  if (!read) {
    fuzz::require(!error.empty(), "a refused property list names its fault");
    return 0;
  }
  const std::string written = engine::Plist::serialize(*read);
  const auto again = engine::Plist::parse(written, &error);
  fuzz::require(again.has_value(), "a written property list does not read back");
  fuzz::require(same(*again, asWritten(*read)), "a written property list reads back different");
  return 0;
}
