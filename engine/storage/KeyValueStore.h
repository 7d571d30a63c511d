// The key-value settings store: typed preferences kept in memory and flushed to one file on request.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

/// The preference store every part of the app (and the Java side stand-in) shares.
/// Setters change memory only; flush() writes the whole store atomically to its file.
/// Calls are serialised by a lock, so the Java side may ask from its own thread.
class KeyValueStore {
 public:
  enum class EntryType { None, Bool, Int, Float, Double, String };

  /// The one store of the process.
  static KeyValueStore& instance();

  /// Uses filePath from now on and replaces the entries in memory (unflushed ones are dropped) with the
  /// file's. A missing file gives an empty store. A damaged file is logged and renamed aside at once,
  /// before anything is written, to the first free name of "<filePath>.corrupt", ".corrupt.1" …
  /// ".corrupt.4" (when all are taken it replaces ".corrupt.4"); the store keeps only the entries it
  /// could read (none when the file does not parse). False when the file was damaged.
  bool open(const std::string& filePath);
  /// The file given to open(); empty before.
  std::string filePath() const;

  /// Typed readings; a missing key gives the default. An entry of another type is converted plainly
  /// (numbers and bools into each other, strings parsed as numbers, numbers printed as text).
  bool getBool(const std::string& key, bool defaultValue = false) const;
  int getInt(const std::string& key, int defaultValue = 0) const;
  float getFloat(const std::string& key, float defaultValue = 0.0f) const;
  double getDouble(const std::string& key, double defaultValue = 0.0) const;
  std::string getString(const std::string& key, const std::string& defaultValue = "") const;

  /// Typed writes; the entry takes the setter's type. Nothing is written to disk until flush().
  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);

  bool exists(const std::string& key) const;
  void remove(const std::string& key);
  /// The entry's type; None when the key is absent.
  EntryType typeOf(const std::string& key) const;
  /// Every key, sorted.
  std::vector<std::string> keys() const;

  /// Writes every entry to the file given to open() (temporary file + rename). False, with a log line,
  /// when no file was opened or the write failed; the old file is then untouched.
  bool flush();

  /// Drops every entry and forgets the file: the state before the first open(). For tests.
  void clear();

  /// Name of a type as the file stores it ("bool", "int", "float", "double", "string"; "none").
  static const char* entryTypeName(EntryType type);

 private:
  struct Entry {
    EntryType type = EntryType::None;
    Var value;  // Float entries hold their value as a Double.
  };

  using Entries = std::map<std::string, Entry>;

  KeyValueStore() = default;
  const Entry* find(const std::string& key) const;
  void put(const std::string& key, EntryType type, Var value);
  /// The file's document for these entries.
  static std::string encode(const Entries& entries);
  /// Reads a document into entries; false with a reason when anything in it was damaged (the entries
  /// that could be read are still kept).
  static bool decode(const std::string& bytes, Entries& entries, std::string& problem);

  mutable std::mutex mMutex;
  std::string mFilePath;
  bool mHoldsCorruptFile = false;  // the damaged file could not be moved aside: flush must not replace it
  Entries mEntries;
};

}  // namespace engine
