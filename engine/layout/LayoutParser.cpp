// Reads the JSON of a layout file and checks every class, property and value kind.
#include "engine/layout/LayoutParser.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/json/JsonValue.h"
#include "engine/layout/LayoutClasses.h"

namespace engine {

namespace {

// Keys of a node object that are not properties.
constexpr const char* kClassKey = "class";
constexpr const char* kMemberKey = "member";
constexpr const char* kChildrenKey = "children";
constexpr const char* kCommentKey = "comment";

// Used for names in error messages; quotes inside the text are not escaped.
std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Properties hold floats: a number beyond the float range does not fit.
bool toFloat(double value, float& out) {
  // The finite test comes first because NaN would pass the size comparison. A value such as 1e39
  // is refused here, since converting a double beyond the float range is undefined.
  if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return false;
  out = float(value);
  return true;
}

// The whole text must be one number: "12.5" gives 12.5, while "12.5x" stops before the end and
// fails. from_chars ignores the locale and takes no leading space or plus sign.
bool parseNumber(const std::string& text, float& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && toFloat(value, out);
}

// A plain JSON number means points for both Point and Pair. Only Point also takes a percent
// string: "50%" loses its last character and becomes 50 with Unit::Percent.
bool parseCoord(const picojson::value& value, PropKind kind, Coord& out) {
  float number = 0;
  if (value.is<double>()) {
    if (!toFloat(value.get<double>(), number)) return false;
    out = Coord{number, Unit::Points};
    return true;
  }
  if (kind != PropKind::Point || !value.is<std::string>()) return false;
  const std::string& text = value.get<std::string>();
  // Two characters are the minimum, one digit and the sign, so a lone "%" is refused.
  if (text.size() < 2 || text.back() != '%') return false;
  if (!parseNumber(text.substr(0, text.size() - 1), number)) return false;
  out = Coord{number, Unit::Percent};
  return true;
}

// Needs exactly "#" and six hex digits of either case: "#FF8000" gives 0xFF8000. The end check
// refuses "#12345G", where parsing stops after five digits.
bool parseHexColor(const std::string& text, Color3B& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned rgb = 0;
  auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = Color3B::fromRGB(rgb);
  return true;
}

// Whole numbers pass however they are written, so 3.0 gives 3 while 3.5 fails. The range is
// checked before the cast, because casting an out-of-range double is undefined; min and max must
// therefore lie within int.
bool parseInteger(const picojson::value& value, long min, long max, int& out) {
  if (!value.is<double>()) return false;
  double number = value.get<double>();
  if (number != std::floor(number) || number < double(min) || number > double(max)) return false;
  out = int(number);
  return true;
}

// The text completes the sentence "property ... must be ..." built in readEntry.
std::string describeKind(const PropSpec& spec) {
  switch (spec.kind) {
    case PropKind::Int:
      return "an integer";
    case PropKind::Number:
      return "a number";
    case PropKind::Bool:
      return "true or false";
    case PropKind::Text:
      return "a string";
    case PropKind::Color:
      return "a colour \"#RRGGBB\"";
    case PropKind::Opacity:
      return "an integer from 0 to 255";
    case PropKind::Point:
      return "[x, y] of numbers or \"N%\" strings";
    case PropKind::Pair:
      return "[a, b] of numbers";
    case PropKind::Choice: {
      std::string text = "one of";
      // The first choice follows a space and later ones a comma, giving for example: one of
      // "left", "right".
      for (size_t i = 0; i < spec.choices.size(); ++i) text += (i ? ", " : " ") + quoted(spec.choices[i]);
      return text;
    }
  }
  return "a value";
}

// Passing the kind on to parseCoord is what keeps percent strings out of a Pair. The output is
// written only once both items have converted.
bool convertPair(const PropSpec& spec, const picojson::value& value, PropValue& out) {
  if (!value.is<picojson::array>()) return false;
  const picojson::array& items = value.get<picojson::array>();
  CoordPair pair;
  if (items.size() != 2 || !parseCoord(items[0], spec.kind, pair.x) ||
      !parseCoord(items[1], spec.kind, pair.y)) {
    return false;
  }
  out = pair;
  return true;
}

// The match is exact and case-sensitive; an empty choice list accepts nothing.
bool convertChoice(const PropSpec& spec, const picojson::value& value, PropValue& out) {
  if (!value.is<std::string>()) return false;
  for (const std::string& choice : spec.choices) {
    if (choice == value.get<std::string>()) {
      out = choice;
      return true;
    }
  }
  return false;
}

// The JSON value must already have type T. Nothing is coerced, so neither 1 nor the string "true"
// passes for a Bool.
template <class T, class Stored = T>
bool convertPlain(const picojson::value& value, PropValue& out) {
  if (!value.is<T>()) return false;
  out = Stored(value.get<T>());
  return true;
}

// Converts one JSON value to the property's kind; false when it does not fit.
bool convertProp(const PropSpec& spec, const picojson::value& value, PropValue& out) {
  int number = 0;
  float real = 0;
  Color3B color;
  switch (spec.kind) {
    case PropKind::Int:
      if (!parseInteger(value, INT_MIN, INT_MAX, number)) return false;
      out = number;
      return true;
    case PropKind::Opacity:
      // Opacity is stored as an int, like Int, but 256 and 127.5 are refused here.
      if (!parseInteger(value, 0, 255, number)) return false;
      out = number;
      return true;
    case PropKind::Number:
      if (!value.is<double>() || !toFloat(value.get<double>(), real)) return false;
      out = real;
      return true;
    case PropKind::Bool:
      return convertPlain<bool>(value, out);
    case PropKind::Text:
      return convertPlain<std::string>(value, out);
    case PropKind::Color:
      if (!value.is<std::string>() || !parseHexColor(value.get<std::string>(), color)) return false;
      out = color;
      return true;
    case PropKind::Point:
    case PropKind::Pair:
      return convertPair(spec, value, out);
    case PropKind::Choice:
      return convertChoice(spec, value, out);
  }
  return false;
}

// Walks the JSON tree once and fills a LayoutDesc, with one Reader per parse. Each step returns
// false after recording its message through fail, and callers stop at once, so the error kept is
// that of the first problem met. The description may be half filled at that point.
class Reader {
 public:
  explicit Reader(const std::string& fileName) : mFileName(fileName) {}

  const std::string& error() const { return mError; }

  bool readFile(const std::string& text, LayoutDesc& out) {
    picojson::value document;
    std::string jsonError;
    if (!parseJsonValue(text, document, "layout file " + mFileName, JsonTop::Any, &jsonError))
      return fail("", "not valid JSON: " + jsonError);
    if (!document.is<picojson::object>()) return fail("", "the file must be a JSON object");
    const picojson::object& top = document.get<picojson::object>();
    // Unknown keys are errors because "sheets" is optional: a misspelt "sheet" would otherwise
    // pass unnoticed as a file without sheets.
    for (const auto& [key, value] : top) {
      if (key != "version" && key != "sheets" && key != "root" && key != kCommentKey) {
        return fail("", "unknown key " + quoted(key));
      }
    }
    // The version is checked before any sheet or node is read, so a file of another version is not
    // judged by this version's node rules.
    return readVersion(top, out) && readSheets(top, out) && readRoot(top, out);
  }

 private:
  // Returns false so that a check can record its message and leave in one statement. A message
  // reads like "menu.json: root.children[2]: missing "class""; with an empty path the middle part
  // is dropped.
  bool fail(const std::string& path, const std::string& message) {
    mError = mFileName + ": " + (path.empty() ? "" : path + ": ") + message;
    return false;
  }

  bool readVersion(const picojson::object& top, LayoutDesc& out) {
    auto it = top.find("version");
    if (it == top.end()) return fail("", "missing \"version\"");
    int version = 0;
    if (!parseInteger(it->second, INT_MIN, INT_MAX, version))
      return fail("", "\"version\" must be an integer");
    // Only an exact match is accepted, so older numbers are refused as well as newer ones.
    if (version != LayoutParser::kVersion) {
      return fail("", "unsupported version " + std::to_string(version) + " (this reader knows " +
                          std::to_string(LayoutParser::kVersion) + ")");
    }
    out.version = version;
    return true;
  }

  bool readSheets(const picojson::object& top, LayoutDesc& out) {
    auto it = top.find("sheets");
    // A missing list is valid and leaves the sheets empty. Names are kept in file order,
    // duplicates included.
    if (it == top.end()) return true;
    if (!it->second.is<picojson::array>()) return fail("", "\"sheets\" must be a list of sheet names");
    const picojson::array& sheets = it->second.get<picojson::array>();
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (!sheets[i].is<std::string>() || sheets[i].get<std::string>().empty()) {
        return fail("", "sheets[" + std::to_string(i) + "] must be a non-empty sheet name");
      }
      out.sheets.push_back(sheets[i].get<std::string>());
    }
    return true;
  }

  bool readRoot(const picojson::object& top, LayoutDesc& out) {
    auto it = top.find("root");
    if (it == top.end()) return fail("", "missing \"root\"");
    return readNode(it->second, "root", out.root);
  }

  bool readNode(const picojson::value& value, const std::string& path, NodeDesc& out) {
    // Set before anything can fail, because readEntry and the final checks take the place in their
    // messages from the description.
    out.path = path;
    if (!value.is<picojson::object>()) return fail(path, "a node must be a JSON object");
    const picojson::object& object = value.get<picojson::object>();
    auto classIt = object.find(kClassKey);
    if (classIt == object.end()) return fail(path, "missing \"class\"");
    if (!classIt->second.is<std::string>()) return fail(path, "\"class\" must be a string");
    out.className = classIt->second.get<std::string>();
    // The class is looked up ahead of the loop because the entries can't be read without it, and
    // picojson iterates keys in sorted order, where "children" comes before "class".
    const LayoutClass* cls = findLayoutClass(out.className);
    if (!cls) return fail(path, "unknown class " + quoted(out.className));
    for (const auto& [key, item] : object) {
      if (!readEntry(*cls, key, item, out)) return false;
    }
    // These checks need the finished node: the first two look at the properties set by the loop,
    // the third at the class names of children already read.
    return checkRequired(*cls, out) && checkExclusive(*cls, out) && checkChildren(*cls, out);
  }

  // Reserved keys are handled before the property lookup, so a class property named "class",
  // "comment", "member" or "children" could never be set from a file.
  bool readEntry(const LayoutClass& cls, const std::string& key, const picojson::value& item, NodeDesc& out) {
    if (key == kClassKey) return true;
    // Comments are skipped whatever their JSON type.
    if (key == kCommentKey) return true;
    if (key == kMemberKey) {
      if (!item.is<std::string>() || item.get<std::string>().empty()) {
        return fail(out.path, "\"member\" must be a non-empty string");
      }
      out.member = item.get<std::string>();
      return true;
    }
    if (key == kChildrenKey) return readChildren(item, out);
    const PropSpec* spec = findLayoutProp(cls, key);
    if (!spec) return fail(out.path, "unknown property " + quoted(key) + " for class " + cls.name);
    PropValue converted;
    if (!convertProp(*spec, item, converted)) {
      return fail(out.path,
                  "property " + quoted(key) + " of " + cls.name + " must be " + describeKind(*spec));
    }
    out.props.set(key, std::move(converted));
    return true;
  }

  // Calls readNode for each child, which comes back here for grandchildren, so recursion is as
  // deep as the nesting. Paths grow along the way, for example "root.children[0].children[2]".
  bool readChildren(const picojson::value& item, NodeDesc& out) {
    if (!item.is<picojson::array>()) return fail(out.path, "\"children\" must be a list of nodes");
    const picojson::array& children = item.get<picojson::array>();
    // Sized up front so that each child is filled in place and the references passed down stay
    // valid.
    out.children.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      std::string childPath = out.path + ".children[" + std::to_string(i) + "]";
      if (!readNode(children[i], childPath, out.children[i])) return false;
    }
    return true;
  }

  // Presence is all that matters here, since readEntry stores a property only after its value has
  // converted. The first gap in table order is reported.
  bool checkRequired(const LayoutClass& cls, const NodeDesc& node) {
    for (const PropSpec& spec : cls.props) {
      if (spec.presence == Presence::Required && !node.props.has(spec.name)) {
        return fail(node.path, "missing property " + quoted(spec.name) + " for class " + cls.name);
      }
    }
    return true;
  }

  // Remembers the first listed property found and fails on the second; having none of them is
  // fine.
  bool checkExclusive(const LayoutClass& cls, const NodeDesc& node) {
    std::string given;
    for (const std::string& name : cls.atMostOneOf) {
      if (!node.props.has(name)) continue;
      if (!given.empty()) {
        return fail(node.path, cls.name + " takes " + quoted(given) + " or " + quoted(name) + ", not both");
      }
      given = name;
    }
    return true;
  }

  // Only a class with the Menu role restricts its children. Direct children are enough to check,
  // because each nested node went through its own readNode.
  bool checkChildren(const LayoutClass& cls, const NodeDesc& node) {
    if (cls.role != ClassRole::Menu) return true;
    for (const NodeDesc& child : node.children) {
      const LayoutClass* childClass = findLayoutClass(child.className);
      if (!childClass || childClass->role != ClassRole::MenuEntry) {
        // Reported at the child's path, which points to the node that has to change.
        return fail(child.path,
                    "a " + cls.name + " takes only menu entries as children, not " + child.className);
      }
    }
    return true;
  }

  std::string mFileName;
  std::string mError;
};

}  // namespace

// A partly filled description never reaches the caller: on failure the local layout is dropped and
// only the message is passed on.
std::optional<LayoutDesc> LayoutParser::parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
  Reader reader(fileName);
  LayoutDesc layout;
  if (!reader.readFile(text, layout)) {
    if (error) *error = reader.error();
    return std::nullopt;
  }
  // Clears any message left in a string the caller reuses.
  if (error) error->clear();
  return layout;
}

}  // namespace engine
