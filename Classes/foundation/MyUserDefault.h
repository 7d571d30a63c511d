// The game's preference store: a typed facade over the engine's key-value store that tells the
// backup agent about every change.
#pragma once

#include <functional>
#include <optional>
#include <string>

class MyUserDefault {
 public:
  virtual ~MyUserDefault();

  /// The one instance, created on first use and never destroyed.
  static MyUserDefault* getInstance();

  /// Typed readings; an absent key gives the default (false, 0, empty text unless given).
  bool getBoolForKey(const std::string& key);
  bool getBoolForKey(const std::string& key, bool defaultValue);
  int getIntegerForKey(const std::string& key);
  int getIntegerForKey(const std::string& key, int defaultValue);
  float getFloatForKey(const std::string& key);
  float getFloatForKey(const std::string& key, float defaultValue);
  double getDoubleForKey(const std::string& key);
  double getDoubleForKey(const std::string& key, double defaultValue);
  std::string getStringForKey(const std::string& key);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue);
  /// A 64-bit value stored as its decimal text; the default when absent or when the text is "x".
  long long getLongLongForKey(const std::string& key, long long defaultValue);

  /// Typed writes: store the value (no flush), then notify the backup agent.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);
  /// Stores the "%lld" text of value as a string, then notifies the backup agent.
  void setLongLongForKey(const std::string& key, long long value);

  /// Flushes the store to its file, then notifies the backup agent. False, with a log line, when the
  /// file could not be written (the file then keeps its previous contents).
  bool synchronize();
  /// Do nothing: there is no separate local or cloud copy.
  void saveLocal();
  void saveCloud();
  /// Always false.
  bool isCloudEnabled();

  /// Whether the platform preference file holds `key`, asked of the platform side; false when the
  /// platform lacks the method.
  bool isExistKey(const std::string& key);

  /// The platform's answer to "does the preference file hold this key"; nullopt when the platform
  /// lacks the method.
  using ExistKeyLookup = std::function<std::optional<bool>(const std::string& key)>;
  /// Replaces the platform lookup (the native bridge's stand-in); an empty lookup means "no method".
  static void setExistKeyLookup(ExistKeyLookup lookup);

 private:
  MyUserDefault() = default;

  static MyUserDefault* sMyUserDefault;
};
