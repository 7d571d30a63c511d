// JSON replies, read by both engine readers: the node tree (members in text order) and picojson
// values. Both must accept the same texts and read the same document from them.
#include <cmath>
#include <map>

#include "FuzzSupport.h"
#include "engine/json/JsonTree.h"
#include "engine/json/JsonValue.h"

namespace {

// Each input is read by both readers, and sameDocument then walks the node tree and the picojson
// value side by side, comparing kinds first and contents second. Only a text that both accept goes
// on to be serialized and read a second time. A broken property ends the process in fuzz::require,
// so each step can rely on the checks before it.
constexpr const char* kWhat = "fuzz input";

// NaN is unequal even to itself, so == alone would report two readers that both gave NaN as
// disagreeing.
bool sameNumber(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameDocument(const engine::JsonNode& node, const picojson::value& value) {
  switch (node.type()) {
    case engine::JsonType::Null:
      return value.is<picojson::null>();
    case engine::JsonType::False:
    case engine::JsonType::True:
      return value.is<bool>() && value.get<bool>() == (node.type() == engine::JsonType::True);
    case engine::JsonType::Number:
      return value.is<double>() && sameNumber(node.doubleValue(), value.get<double>());
    case engine::JsonType::String:
      return value.is<std::string>() && node.stringValue() == value.get<std::string>();
    case engine::JsonType::Array: {
      if (!value.is<picojson::array>()) return false;
      const picojson::array& items = value.get<picojson::array>();
      // This has to come before the loop: items[i++] has no bound of its own and relies on there
      // being as many children as items.
      if (static_cast<size_t>(node.size()) != items.size()) return false;
      size_t i = 0;
      for (const engine::JsonNode* child = node.firstChild(); child != nullptr;
           child = child->nextSibling()) {
        if (!sameDocument(*child, items[i++])) return false;
      }
      return true;
    }
    case engine::JsonType::Object: {
      if (!value.is<picojson::object>()) return false;
      // The tree keeps repeated names; a picojson object keeps the last member of each name.
      std::map<std::string, const engine::JsonNode*> last;
      for (const engine::JsonNode* child = node.firstChild(); child != nullptr;
           child = child->nextSibling()) {
        // Later children overwrite earlier ones. For {"a":1,"a":2} the tree has two children, but
        // this map ends with one entry that points at the 2, matching the single picojson member.
        last[child->name()] = child;
      }
      const picojson::object& members = value.get<picojson::object>();
      // With equal counts, finding each name of one side in the other proves that the name sets
      // are the same, so no search the other way is needed.
      if (last.size() != members.size()) return false;
      for (const auto& [name, child] : last) {
        const auto found = members.find(name);
        if (found == members.end() || !sameDocument(*child, found->second)) return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  const std::string text = fuzz::text(data, size);
  const std::unique_ptr<engine::JsonNode> tree = engine::JsonTree::parse(text, kWhat);
  picojson::value value;
  std::string error;
  const bool parsed = engine::parseJsonValue(text, value, kWhat, engine::JsonTop::Any, &error);
  // Past this line a true parsed also means a non-null tree, which the dereference in the
  // sameDocument call depends on.
  fuzz::require((tree != nullptr) == parsed, "the JSON readers disagree on accepting a text");
  if (!parsed) {
    fuzz::require(!error.empty() && value.is<picojson::null>(),
                  "a refused text leaves a reason and no value");
    return 0;
  }
  fuzz::require(sameDocument(*tree, value), "the JSON readers read different documents");
  // What picojson writes back reads as the same document.
  picojson::value again;
  fuzz::require(engine::parseJsonValue(value.serialize(), again, kWhat),
                "a written document does not read back");
  fuzz::require(again == value, "a written document reads back different");
  return 0;
}
