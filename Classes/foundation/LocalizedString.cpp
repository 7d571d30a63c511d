// Localised texts: the lazily loaded table of the device language and the lookup.
#include "LocalizedString.h"

#include "engine/device/Device.h"
#include "engine/resources/Files.h"

namespace {

// Answers text lookups from one table shared by the whole program. Both LocalizedString()
// overloads go through lookup(), which fills the table on demand from the file for the device
// language and falls back to the key when no entry matches. Changing the language has no effect on
// a filled table until reset() empties it.
LocalizedTable& loadedTable() {
  static LocalizedTable table;
  return table;
}

void loadIfEmpty() {
  LocalizedTable& table = loadedTable();
  // Emptiness is the only load marker, so a missing file or one without entries is tried again at
  // the next lookup.
  if (!table.empty()) return;
  bool japanese = engine::Device::language() == engine::Language::Japanese;
  const char* name = japanese ? LocalizedStrings::kJapaneseTable : LocalizedStrings::kEnglishTable;
  engine::Files& files = engine::Files::instance();
  std::string path = files.fullPath(name);
  if (path.empty()) return;
  table = LocalizedStrings::parse(files.readAll(path));
}

const char* lookup(std::string_view key) {
  loadIfEmpty();
  const LocalizedTable& table = loadedTable();
  auto it = table.find(key);
  if (it == table.end()) return nullptr;
  return it->second.c_str();
}

}  // namespace

const LocalizedTable& LocalizedStrings::table() {
  return loadedTable();
}

// Texts handed out earlier point into the table and become invalid here.
void LocalizedStrings::reset() {
  loadedTable().clear();
}

const char* LocalizedString(const char* key, const char* /*comment*/) {
  if (key == nullptr) return "";
  const char* found = lookup(key);
  return found != nullptr ? found : key;
}

const char* LocalizedString(const std::string& key, const char* /*comment*/) {
  const char* found = lookup(key);
  return found != nullptr ? found : key.c_str();
}
