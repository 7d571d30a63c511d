// The restore of a backup document: its JSON text is read and every member goes through the
// import's key and type table into the preference store. Whatever the document holds, only keys
// the table names land in the store, each with the type the table gives it.
#include <filesystem>

#include "Classes/foundation/MyHelpers.h"
#include "FuzzSupport.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using EntryType = engine::KeyValueStore::EntryType;
using PreferenceType = MyHelpers::PreferenceType;

// A backup that parses to an object is imported into the process-wide KeyValueStore, and
// checkStored then asks the store itself what arrived. Each stored key is held against the import
// rules for its prefix and type, and against the document for its origin. All inputs share that
// one store, so it is emptied before the import and again afterwards, and its file is removed
// last.
bool startsWithAny(const std::string& key, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    // A search that starts at position 0 can match only at the front: "ab" fits "abc" but not
    // "xab". An empty prefix list matches no key.
    if (key.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Unknown and None fit no stored type, so a key for which the rules give no real type fails the
// check merely by being in the store.
bool typeFits(PreferenceType wanted, EntryType stored) {
  switch (wanted) {
    case PreferenceType::Bool:
      return stored == EntryType::Bool;
    case PreferenceType::Int:
      return stored == EntryType::Int;
    case PreferenceType::Float:
      return stored == EntryType::Float;
    case PreferenceType::Double:
      return stored == EntryType::Double;
    case PreferenceType::String:
      return stored == EntryType::String;
    case PreferenceType::Unknown:
    case PreferenceType::None:
      return false;
  }
  return false;
}

void checkStored(const picojson::object& document, const MyHelpers::PreferenceImportRules& rules,
                 int written) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  const std::vector<std::string> keys = store.keys();
  // The count can equal the number of keys only because the store was empty before the import. If
  // two of three members are taken, both sides are 2.
  fuzz::require(static_cast<size_t>(written) == keys.size(), "the import counts what it stored");
  for (const std::string& key : keys) {
    fuzz::require(startsWithAny(key, rules.allowedPrefixes),
                  "a key outside the exported prefixes was stored");
    fuzz::require(!startsWithAny(key, rules.refusedPrefixes), "a key kept apart from restores was stored");
    fuzz::require(typeFits(rules.storedType(key), store.typeOf(key)), "a key stored with a type not its own");
    const auto member = document.find(key);
    fuzz::require(member != document.end(), "a key the document does not hold was stored");
    const picojson::value& value = member->second;
    // Values are compared for flags and texts only. JSON numbers are doubles here, and an Int or
    // Float entry cannot hold each of them exactly, so numbers are checked by type alone.
    if (value.is<bool>()) fuzz::require(store.getBool(key) == value.get<bool>(), "a flag stored changed");
    if (value.is<std::string>())
      fuzz::require(store.getString(key) == value.get<std::string>(), "a text stored changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  picojson::value document;
  // Asking for an object at the top is what allows the get<picojson::object>() calls further down.
  if (!engine::parseJsonValue(fuzz::text(data, size), document, "backup document", engine::JsonTop::Object)) {
    return 0;
  }

  const std::string path = fuzz::scratchFolder() + "/restored.plist";
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.clear();
  fuzz::require(store.open(path), "an empty preference store opens");
  const MyHelpers::PreferenceImportRules rules = MyHelpers::restoreImportRules();
  const int written = MyHelpers::json2MyUserDefault(document.get<picojson::object>(), true, rules);
  checkStored(document.get<picojson::object>(), rules, written);

  // Emptying the store and removing the file keep this input's entries out of the next run, which
  // opens the same path and counts keys from zero.
  store.clear();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return 0;
}
