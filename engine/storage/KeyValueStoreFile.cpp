// The key-value store's file: a property list of typed entries, read at open and written at flush.
//
// Layout: a dict {"version": 1, "entries": {key: {"type": "int", "value": <integer>}, ...}}. The type
// keeps float and double (and bool and int) apart; a float is written as the exact double it widens to.
#include "engine/storage/KeyValueStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Plist.h"

namespace engine {
namespace {

constexpr const char* kTag = "KeyValueStore";
constexpr int kVersion = 1;

using EntryType = KeyValueStore::EntryType;

EntryType entryTypeFromName(const std::string& name) {
  for (const EntryType type :
       {EntryType::Bool, EntryType::Int, EntryType::Float, EntryType::Double, EntryType::String}) {
    if (name == KeyValueStore::entryTypeName(type)) return type;
  }
  return EntryType::None;
}

// Whether a stored value may stand for an entry of the type (a whole-number real may be an integer text).
bool valueFits(EntryType type, const Var& value) {
  switch (type) {
    case EntryType::None:
      return false;
    case EntryType::Bool:
      return value.type() == Var::Type::Bool;
    case EntryType::Int:
      return value.type() == Var::Type::Int;
    case EntryType::Float:
      return value.type() == Var::Type::Double || value.type() == Var::Type::Int;
    case EntryType::Double:
      return value.type() == Var::Type::Double || value.type() == Var::Type::Int;
    case EntryType::String:
      return value.type() == Var::Type::String;
  }
  return false;
}

// Set-aside copies of damaged files: "<path>.corrupt", then "<path>.corrupt.1" up to ".corrupt.4".
// Each damaged file takes the first free name, so every earlier copy keeps its own bytes. When all
// five are taken, the newest replaces the last one: the first damaged files (the earliest evidence of
// what went wrong) stay, and the last name always holds the latest.
constexpr int kAsideCopies = 5;

std::string asideName(const std::string& path, int slot) {
  return slot == 0 ? path + ".corrupt" : path + ".corrupt." + std::to_string(slot);
}

// The name the next damaged file is kept under; anything at all under a name (a folder too) takes it.
std::string nextAsideName(const std::string& path) {
  for (int slot = 0; slot < kAsideCopies - 1; ++slot) {
    struct stat info {};
    const std::string name = asideName(path, slot);
    if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
  }
  return asideName(path, kAsideCopies - 1);
}

// Moves a damaged file out of the way, keeping its bytes; false when they could not be kept apart.
bool moveAside(const std::string& path, const std::optional<std::string>& bytes) {
  const std::string aside = nextAsideName(path);
  if (::rename(path.c_str(), aside.c_str()) == 0) {
    log(LogPriority::Error, kTag, "moved the damaged file to " + aside);
    return true;
  }
  const std::string renameError = std::strerror(errno);
  std::string copyError = "unreadable";
  if (bytes && storage::replaceFileAtomically(aside, *bytes, &copyError)) {
    log(LogPriority::Error, kTag, "copied the damaged file to " + aside + " (rename: " + renameError + ")");
    return true;
  }
  log(LogPriority::Error, kTag,
      "cannot keep the damaged file apart (rename: " + renameError + ", copy: " + copyError +
          "); it will not be overwritten");
  return false;
}

}  // namespace

std::string KeyValueStore::encode(const Entries& entries) {
  VarMap out;
  for (const auto& [key, entry] : entries) {
    VarMap record;
    record["type"] = Var(entryTypeName(entry.type));
    record["value"] = entry.value;
    out[key] = Var(std::move(record));
  }
  VarMap root;
  root["version"] = Var(kVersion);
  root["entries"] = Var(std::move(out));
  return Plist::serialize(Var(std::move(root)));
}

bool KeyValueStore::decode(const std::string& bytes, Entries& entries, std::string& problem) {
  std::optional<Var> root = Plist::parse(bytes, &problem);
  if (!root) return false;
  if (root->type() != Var::Type::Map) {
    problem = "the root is not a dict";
    return false;
  }
  const VarMap& map = root->asMap();
  const Var& version = lookup(map, "version");
  if (version.type() != Var::Type::Int || version.asInt() != kVersion) {
    problem = "unknown version \"" + version.asString() + "\"";
    return false;
  }
  const Var& stored = lookup(map, "entries");
  if (stored.type() != Var::Type::Map) {
    problem = "no entries dict";
    return false;
  }
  constexpr int kNamedAtMost = 8;
  int bad = 0;
  for (const auto& [key, record] : stored.asMap()) {
    const EntryType type = entryTypeFromName(lookup(record.asMap(), "type").asString());
    const Var& value = lookup(record.asMap(), "value");
    if (!valueFits(type, value)) {
      if (++bad <= kNamedAtMost) problem += (bad == 1 ? "bad entries: " : ", ") + key;
      continue;
    }
    const bool widen = type == EntryType::Float || type == EntryType::Double;
    entries[key] = Entry{type, widen ? Var(value.asDouble()) : value};
  }
  if (bad > kNamedAtMost) problem += " and " + std::to_string(bad - kNamedAtMost) + " more";
  return bad == 0;
}

bool KeyValueStore::open(const std::string& filePath) {
  std::lock_guard lock(mMutex);
  mFilePath = filePath;
  mEntries.clear();
  mHoldsCorruptFile = false;
  const std::optional<std::string> bytes = storage::readFileBytes(filePath);
  if (!bytes && errno == ENOENT) {
    log(LogPriority::Info, kTag, "no file yet at " + filePath + "; starting empty");
    return true;
  }
  std::string problem = bytes ? "" : std::strerror(errno);
  if (bytes && decode(*bytes, mEntries, problem)) return true;
  log(LogPriority::Error, kTag,
      "damaged file " + filePath + " (" + problem + "); keeping " + std::to_string(mEntries.size()) +
          " readable entries");
  mHoldsCorruptFile = !moveAside(filePath, bytes);
  return false;
}

bool KeyValueStore::flush() {
  std::lock_guard lock(mMutex);
  if (mFilePath.empty()) {
    log(LogPriority::Error, kTag, "flush before open: no file to write");
    return false;
  }
  if (mHoldsCorruptFile) {
    log(LogPriority::Error, kTag,
        "not flushing: " + mFilePath + " is a damaged file that was not kept apart");
    return false;
  }
  std::string error;
  if (!storage::replaceFileAtomically(mFilePath, encode(mEntries), &error)) {
    log(LogPriority::Error, kTag, "cannot write " + mFilePath + " (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace engine
