// Builds the node tree straight from picojson's parser, so members keep their order of the text.
#include "engine/json/JsonTree.h"

#include <cmath>
#include <limits>

#include "engine/json/JsonText.h"

namespace engine {

// Turns JSON text into a tree of JsonNode objects and reads typed members from it. JsonTree::parse
// hands a JsonTreeBuilder for the root to the shared parse routine; picojson then calls back into
// the builder, which fills its node and makes a sub-builder for each array item or object member.
// The getters answer the caller's default when a member is absent or of another type. A refused
// text gives a null tree, which the free jsonGet functions accept.
int JsonNode::intValue() const {
  if (std::isnan(mNumber)) return 0;
  // Converting a double outside the int range is undefined, so it is clamped first: 1e12 gives
  // 2147483647. Values inside the range lose their fraction, so -2.7 gives -2.
  if (mNumber >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (mNumber <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(mNumber);
}

const JsonNode* JsonNode::child(const std::string& name) const {
  // A linear search in text order. appendChild keeps duplicate names, so for {"a":1,"a":2} the
  // first one, 1, is found.
  for (const auto& node : mChildren) {
    if (node->mName == name) return node.get();
  }
  return nullptr;
}

int JsonNode::getInt(const std::string& name, int defaultValue) const {
  const JsonNode* node = child(name);
  // Nothing is converted between types: the string "5" or a true yields the default here.
  if (!node || node->mType != JsonType::Number) return defaultValue;
  return node->intValue();
}

double JsonNode::getDouble(const std::string& name, double defaultValue) const {
  const JsonNode* node = child(name);
  if (!node || node->mType != JsonType::Number) return defaultValue;
  return node->doubleValue();
}

std::string JsonNode::getString(const std::string& name, const std::string& defaultValue) const {
  const JsonNode* node = child(name);
  if (!node || node->mType != JsonType::String) return defaultValue;
  return node->stringValue();
}

JsonNode* JsonNode::appendChild(const std::string& name) {
  auto node = std::make_unique<JsonNode>();
  node->mName = name;
  JsonNode* raw = node.get();
  // The link must be set before push_back, while back() is still the previous sibling. The raw
  // pointer stays good afterwards because the node lives on the heap, owned by mChildren.
  if (!mChildren.empty()) mChildren.back()->mNext = raw;
  mChildren.push_back(std::move(node));
  return raw;
}

// The parse context picojson's parser drives: it fills one node and makes sub-contexts for children.
// NOTE: the method names and shapes are the ones picojson's template parser calls.
class JsonTreeBuilder {
 public:
  JsonTreeBuilder(JsonNode* node, size_t depthLeft, bool* numberOutOfRange)
      : mNode(node), mDepthLeft(depthLeft), mNumberOutOfRange(numberOutOfRange) {}

  bool set_null() { return setType(JsonType::Null); }
  bool set_bool(bool value) {
    setType(value ? JsonType::True : JsonType::False);
    // Booleans carry a number too, so intValue() called directly on a true node gives 1, though
    // getInt() by name accepts only Number.
    mNode->mNumber = value ? 1.0 : 0.0;
    return true;
  }
  bool set_number(double value) {
    // NOTE: picojson ignores what set_number answers, so an out-of-range number is flagged.
    if (!std::isfinite(value)) {
      *mNumberOutOfRange = true;
      return false;
    }
    setType(JsonType::Number);
    mNode->mNumber = value;
    return true;
  }
  template <typename Iter>
  bool parse_string(picojson::input<Iter>& in) {
    setType(JsonType::String);
    return picojson::_parse_string(mNode->mString, in);
  }
  bool parse_array_start() { return enter(JsonType::Array); }
  template <typename Iter>
  bool parse_array_item(picojson::input<Iter>& in, size_t) {
    // The sub-builder gets a copy of the depth that remains after this container was entered, so
    // siblings do not use up each other's allowance. The flag is shared by pointer because
    // sub-builders are gone before the parse ends.
    JsonTreeBuilder sub(mNode->appendChild(std::string()), mDepthLeft, mNumberOutOfRange);
    return picojson::_parse(sub, in);
  }
  bool parse_array_stop(size_t) { return leave(); }
  bool parse_object_start() { return enter(JsonType::Object); }
  template <typename Iter>
  bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
    JsonTreeBuilder sub(mNode->appendChild(key), mDepthLeft, mNumberOutOfRange);
    return picojson::_parse(sub, in);
  }
  bool parse_object_stop() { return leave(); }

 private:
  bool setType(JsonType type) {
    mNode->mType = type;
    return true;
  }
  bool enter(JsonType type) {
    // With a limit of 100 the outermost container leaves 99 and the hundredth leaves 0, so the
    // container nested inside that one stops the parse.
    if (mDepthLeft == 0) return false;
    --mDepthLeft;
    return setType(type);
  }
  bool leave() {
    ++mDepthLeft;
    return true;
  }

  JsonNode* mNode;
  size_t mDepthLeft;
  bool* mNumberOutOfRange;
};

std::unique_ptr<JsonNode> JsonTree::parse(const std::string& text, const std::string& what) {
  auto root = std::make_unique<JsonNode>();
  bool numberOutOfRange = false;
  JsonTreeBuilder builder(root.get(), jsontext::kMaxDepth, &numberOutOfRange);
  std::string reason;
  bool parsed = jsontext::parseWhole(builder, text, reason);
  // The parser may report success although set_number refused a value, so the flag has the last
  // word.
  if (parsed && numberOutOfRange) {
    parsed = false;
    reason = "number out of range";
  }
  if (!parsed) {
    jsontext::logFailure(what, reason);
    // The partly built tree is freed with root, so callers get a whole tree or none.
    return nullptr;
  }
  return root;
}

// Accepting null lets lookups be chained: jsonGetInt(jsonChild(root, "a"), "b", 0) answers 0 when
// root or "a" is missing.
const JsonNode* jsonChild(const JsonNode* node, const std::string& name) {
  return node ? node->child(name) : nullptr;
}

int jsonGetInt(const JsonNode* node, const std::string& name, int defaultValue) {
  return node ? node->getInt(name, defaultValue) : defaultValue;
}

double jsonGetDouble(const JsonNode* node, const std::string& name, double defaultValue) {
  return node ? node->getDouble(name, defaultValue) : defaultValue;
}

std::string jsonGetString(const JsonNode* node, const std::string& name, const std::string& defaultValue) {
  return node ? node->getString(name, defaultValue) : defaultValue;
}

}  // namespace engine
