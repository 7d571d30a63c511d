// The preference file as the key-value store opens it: any bytes open (a damaged file is moved
// aside and its readable entries kept), every entry reads with every typed getter, and what the
// store then writes opens again to the same entries.
#include "engine/storage/KeyValueStore.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"

namespace {

using engine::KeyValueStore;

struct Reading {
  std::string key;
  KeyValueStore::EntryType type;
  bool asBool;
  int asInt;
  float asFloat;
  double asDouble;
  std::string asString;
};

bool sameReal(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

bool operator==(const Reading& a, const Reading& b) {
  return a.key == b.key && a.type == b.type && a.asBool == b.asBool && a.asInt == b.asInt &&
         sameReal(a.asFloat, b.asFloat) && sameReal(a.asDouble, b.asDouble) && a.asString == b.asString;
}

std::vector<Reading> readAll(const KeyValueStore& store) {
  std::vector<Reading> out;
  for (const std::string& key : store.keys()) {
    out.push_back({key, store.typeOf(key), store.getBool(key), store.getInt(key), store.getFloat(key),
                   store.getDouble(key), store.getString(key)});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  const std::string path = fuzz::scratchFolder() + "/preferences.plist";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    fuzz::require(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
                  "writing the input file");
  }
  KeyValueStore& store = KeyValueStore::instance();
  store.clear();
  (void)store.open(path);
  const std::vector<Reading> first = readAll(store);

  fuzz::require(store.flush(), "the store writes its entries");
  store.clear();
  fuzz::require(store.open(path), "a file the store wrote opens undamaged");
  fuzz::require(readAll(store) == first, "a file the store wrote reads back different");

  store.clear();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(path + ".corrupt", ignored);
  return 0;
}
