// The game's preference store over the engine's key-value store.
#include "MyUserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "MyOSService.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// NOTE: the read default of the 64-bit getter; a stored "x" therefore reads as the caller's default.
constexpr const char* kAbsentLongLong = "x";

// Fetched anew on each call, so no reference to the engine's store is kept here. The values live
// in that one store, and a MyUserDefault object carries none of its own.
engine::KeyValueStore& store() {
  return engine::KeyValueStore::instance();
}

// The function-local static is built on first use, so a lookup can be installed even while other
// globals are still being constructed. It starts empty, and isExistKey answers false until
// setExistKeyLookup has run.
MyUserDefault::ExistKeyLookup& existKeyLookup() {
  static MyUserDefault::ExistKeyLookup lookup;
  return lookup;
}

}  // namespace

MyUserDefault* MyUserDefault::sMyUserDefault = nullptr;

MyUserDefault::~MyUserDefault() = default;

MyUserDefault* MyUserDefault::getInstance() {
  if (sMyUserDefault == nullptr) sMyUserDefault = new MyUserDefault();
  return sMyUserDefault;
}

bool MyUserDefault::getBoolForKey(const std::string& key) {
  return getBoolForKey(key, false);
}

bool MyUserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  return store().getBool(key, defaultValue);
}

int MyUserDefault::getIntegerForKey(const std::string& key) {
  // A stored 0 and an absent key look the same through this overload. A caller that must tell them
  // apart passes a default the key never holds, such as -1.
  return getIntegerForKey(key, 0);
}

int MyUserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  return store().getInt(key, defaultValue);
}

float MyUserDefault::getFloatForKey(const std::string& key) {
  return getFloatForKey(key, 0.0f);
}

float MyUserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  return store().getFloat(key, defaultValue);
}

double MyUserDefault::getDoubleForKey(const std::string& key) {
  return getDoubleForKey(key, 0.0);
}

double MyUserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  return store().getDouble(key, defaultValue);
}

std::string MyUserDefault::getStringForKey(const std::string& key) {
  return getStringForKey(key, std::string());
}

std::string MyUserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  return store().getString(key, defaultValue);
}

long long MyUserDefault::getLongLongForKey(const std::string& key, long long defaultValue) {
  std::string text = getStringForKey(key, kAbsentLongLong);
  if (text == kAbsentLongLong) return defaultValue;
  // Parsing stops at the first character that is not a digit: "12ab" gives 12, while "abc" or a
  // stored empty text gives 0 and not defaultValue. Text beyond the 64-bit range gives the nearest
  // limit.
  return std::strtoll(text.c_str(), nullptr, 10);
}

void MyUserDefault::setBoolForKey(const std::string& key, bool value) {
  store().setBool(key, value);
  // Told after the store has the new value, here and in the other setters, so an agent that reads
  // at once finds the change.
  MyOSService::backupDataChanged();
}

void MyUserDefault::setIntegerForKey(const std::string& key, int value) {
  store().setInt(key, value);
  MyOSService::backupDataChanged();
}

void MyUserDefault::setFloatForKey(const std::string& key, float value) {
  store().setFloat(key, value);
  MyOSService::backupDataChanged();
}

void MyUserDefault::setDoubleForKey(const std::string& key, double value) {
  store().setDouble(key, value);
  MyOSService::backupDataChanged();
}

void MyUserDefault::setStringForKey(const std::string& key, const std::string& value) {
  store().setString(key, value);
  MyOSService::backupDataChanged();
}

void MyUserDefault::setLongLongForKey(const std::string& key, long long value) {
  char text[32];
  // The longest text is "-9223372036854775808", 20 characters plus the terminator, so 32 bytes
  // hold any value.
  std::snprintf(text, sizeof text, "%lld", value);
  // Written straight to the store, since going through setStringForKey would notify the agent
  // twice.
  store().setString(key, text);
  MyOSService::backupDataChanged();
}

bool MyUserDefault::synchronize() {
  const bool written = store().flush();
  if (!written) {
    engine::log(engine::LogPriority::Error, "MyUserDefault",
                "synchronize: the preferences were not written to disk; the file keeps its last values");
  }
  // NOTE: the backup agent is told either way; the values in memory have changed all the same.
  MyOSService::backupDataChanged();
  return written;
}

void MyUserDefault::saveLocal() {}

void MyUserDefault::saveCloud() {}

bool MyUserDefault::isCloudEnabled() {
  return false;
}

bool MyUserDefault::isExistKey(const std::string& key) {
  const ExistKeyLookup& lookup = existKeyLookup();
  // Calling an empty std::function throws, so this test must stay ahead of the call.
  if (!lookup) return false;
  // False covers both "no such key" and "could not be asked". The store itself is not consulted.
  return lookup(key).value_or(false);
}

void MyUserDefault::setExistKeyLookup(ExistKeyLookup lookup) {
  existKeyLookup() = std::move(lookup);
}
