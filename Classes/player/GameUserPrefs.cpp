// Typed preference readings of the player data.
#include "GameUserPrefs.h"

#include <initializer_list>

#include "Classes/foundation/MyUserDefault.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace player_prefs {

namespace {

using Type = engine::KeyValueStore::EntryType;

// True when the key is absent (the getter then gives the default) or stored with an accepted type.
bool readable(const std::string& key, std::initializer_list<Type> accepted) {
  // The stored type is checked before a getter runs, so the getter meets only an absent key or a
  // type its caller accepts.
  const Type stored = engine::KeyValueStore::instance().typeOf(key);
  if (stored == Type::None) return true;
  for (Type type : accepted) {
    if (stored == type) return true;
  }
  engine::logf(engine::LogPriority::Warn, "GameUser", "preference %s is stored as %s; its default is used",
               key.c_str(), engine::KeyValueStore::entryTypeName(stored));
  return false;
}

// Values come through MyUserDefault while readable asks engine::KeyValueStore, so the type check
// holds only as long as both look at the same entries.
MyUserDefault& prefs() {
  return *MyUserDefault::getInstance();
}

}  // namespace

bool readBool(const std::string& key, bool defaultValue) {
  return readable(key, {Type::Bool}) ? prefs().getBoolForKey(key, defaultValue) : defaultValue;
}

int readInt(const std::string& key, int defaultValue) {
  // No conversion is tried: an entry stored as Double 3.0 gives defaultValue, not 3.
  return readable(key, {Type::Int}) ? prefs().getIntegerForKey(key, defaultValue) : defaultValue;
}

float readFloat(const std::string& key, float defaultValue) {
  // An Int entry is refused as well, so a stored whole 2 gives defaultValue.
  return readable(key, {Type::Float, Type::Double}) ? prefs().getFloatForKey(key, defaultValue)
                                                    : defaultValue;
}

// getUserProfileImage reads its cache time here with default 0, so a wrongly typed entry makes the
// cache look old.
double readDouble(const std::string& key, double defaultValue) {
  return readable(key, {Type::Double, Type::Float}) ? prefs().getDoubleForKey(key, defaultValue)
                                                    : defaultValue;
}

std::string readString(const std::string& key, const std::string& defaultValue) {
  return readable(key, {Type::String}) ? prefs().getStringForKey(key, defaultValue) : defaultValue;
}

}  // namespace player_prefs
