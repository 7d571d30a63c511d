// A small read-only JSON tree: nodes with a name, a type and values, linked as first child / next sibling.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class JsonType { Null, False, True, Number, String, Array, Object };

/// One value of a parsed document. Object members keep the order (and duplicates) of the text.
class JsonNode {
 public:
  JsonNode() = default;
  JsonNode(const JsonNode&) = delete;
  JsonNode& operator=(const JsonNode&) = delete;

  /// Member name inside an object; empty for the root and for array items.
  const std::string& name() const { return mName; }
  JsonType type() const { return mType; }
  /// Text of a string node; empty for every other type.
  const std::string& stringValue() const { return mString; }
  /// Numbers toward zero, clamped to the int range; true gives 1; every other type 0.
  int intValue() const;
  /// Single-precision value of a number (true gives 1, other types 0).
  float floatValue() const { return static_cast<float>(mNumber); }
  /// Double value of a number (true gives 1, other types 0).
  double doubleValue() const { return mNumber; }

  /// First item of an array or first member of an object; null when there is none.
  const JsonNode* firstChild() const { return mChildren.empty() ? nullptr : mChildren.front().get(); }
  /// The next item or member of the same parent; null after the last.
  const JsonNode* nextSibling() const { return mNext; }
  /// The first member with this name; null when missing.
  const JsonNode* child(const std::string& name) const;
  /// Number of items or members.
  int size() const { return static_cast<int>(mChildren.size()); }

  /// The named member as an int when it is a number, otherwise the default.
  int getInt(const std::string& name, int defaultValue) const;
  /// The named member as a double when it is a number, otherwise the default.
  double getDouble(const std::string& name, double defaultValue) const;
  /// The named member's text when it is a string, otherwise the default.
  std::string getString(const std::string& name, const std::string& defaultValue) const;

 private:
  friend class JsonTreeBuilder;

  JsonNode* appendChild(const std::string& name);

  std::string mName;
  JsonType mType = JsonType::Null;
  std::string mString;
  double mNumber = 0.0;
  std::vector<std::unique_ptr<JsonNode>> mChildren;
  JsonNode* mNext = nullptr;
};

/// Parser for the node tree; the root owns the whole tree, so disposing the root frees it all.
class JsonTree {
 public:
  /// The root of the document, or null when the text is not exactly one JSON value; the failures and
  /// the log line naming `what` are those of parseJsonValue (JsonValue.h), the other form of the reader.
  static std::unique_ptr<JsonNode> parse(const std::string& text, const std::string& what);
};

/// Null-safe forms of the member lookups, for chains that may meet a missing node.
const JsonNode* jsonChild(const JsonNode* node, const std::string& name);
int jsonGetInt(const JsonNode* node, const std::string& name, int defaultValue);
double jsonGetDouble(const JsonNode* node, const std::string& name, double defaultValue);
std::string jsonGetString(const JsonNode* node, const std::string& name, const std::string& defaultValue);

}  // namespace engine
