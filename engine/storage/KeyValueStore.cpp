// The key-value settings store: typed entries in memory, their readings and writes.
#include "engine/storage/KeyValueStore.h"

#include <charconv>

namespace engine {
namespace {

// Keeps settings in memory as typed entries, with access to them guarded by mMutex. The setters go
// through put(), which replaces value and type together; the getters find the entry under the lock
// and convert its value to the type asked for. The code here does no file input or output and only
// holds the path and a corrupt-file flag. This helper gives the shortest text that reads back as
// the same float.
std::string floatText(float value) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no closing NUL, so the length comes from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
  // NOTE: never destroyed, so late callers during shutdown still find it.
  static KeyValueStore* const store = new KeyValueStore();
  return *store;
}

std::string KeyValueStore::filePath() const {
  std::lock_guard lock(mMutex);
  return mFilePath;
}

// Takes no lock itself: the caller must hold mMutex, and keep holding it while using the pointer,
// which leads into mEntries.
const KeyValueStore::Entry* KeyValueStore::find(const std::string& key) const {
  const auto it = mEntries.find(key);
  return it == mEntries.end() ? nullptr : &it->second;
}

void KeyValueStore::put(const std::string& key, EntryType type, Var value) {
  std::lock_guard lock(mMutex);
  // The old type goes with the old value, so setInt on a key that held a string makes it an Int
  // entry.
  mEntries[key] = Entry{type, std::move(value)};
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  // The default serves missing keys only; an entry of another type is converted by Var instead.
  return entry ? entry->value.asBool() : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  return entry ? entry->value.asInt() : defaultValue;
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  return entry ? entry->value.asFloat() : defaultValue;
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  return entry ? entry->value.asDouble() : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  if (!entry) return defaultValue;
  // A float prints in its own shortest form ("0.1"), not as the double it is held in.
  if (entry->type == EntryType::Float) return floatText(entry->value.asFloat());
  return entry->value.asString();
}

void KeyValueStore::setBool(const std::string& key, bool value) {
  put(key, EntryType::Bool, Var(value));
}
void KeyValueStore::setInt(const std::string& key, int value) {
  put(key, EntryType::Int, Var(value));
}
void KeyValueStore::setFloat(const std::string& key, float value) {
  // Widening to double is exact. The Float type has to be kept with it, because 0.1f held as a
  // double would otherwise print as about 0.100000001490116.
  put(key, EntryType::Float, Var(static_cast<double>(value)));
}
void KeyValueStore::setDouble(const std::string& key, double value) {
  put(key, EntryType::Double, Var(value));
}
void KeyValueStore::setString(const std::string& key, const std::string& value) {
  put(key, EntryType::String, Var(value));
}

bool KeyValueStore::exists(const std::string& key) const {
  std::lock_guard lock(mMutex);
  return find(key) != nullptr;
}

void KeyValueStore::remove(const std::string& key) {
  std::lock_guard lock(mMutex);
  mEntries.erase(key);
}

KeyValueStore::EntryType KeyValueStore::typeOf(const std::string& key) const {
  std::lock_guard lock(mMutex);
  const Entry* entry = find(key);
  // None is the answer for a missing key.
  return entry ? entry->type : EntryType::None;
}

std::vector<std::string> KeyValueStore::keys() const {
  std::lock_guard lock(mMutex);
  std::vector<std::string> result;
  result.reserve(mEntries.size());
  // Copies the names under the lock, so the caller can walk the result while entries are added or
  // removed.
  for (const auto& [key, entry] : mEntries) result.push_back(key);
  return result;
}

void KeyValueStore::clear() {
  std::lock_guard lock(mMutex);
  mEntries.clear();
  // Unlike removing each key, this also forgets the path and the corrupt-file flag.
  mFilePath.clear();
  mHoldsCorruptFile = false;
}

const char* KeyValueStore::entryTypeName(EntryType type) {
  switch (type) {
    case EntryType::None:
      return "none";
    case EntryType::Bool:
      return "bool";
    case EntryType::Int:
      return "int";
    case EntryType::Float:
      return "float";
    case EntryType::Double:
      return "double";
    case EntryType::String:
      return "string";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new type is not handled above.
  return "none";
}

}  // namespace engine
