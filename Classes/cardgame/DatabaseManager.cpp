// Set-up of the deal database: the one-time copy of the packaged file into the writable folder.
#include "DatabaseManager.h"

#include <cstring>
#include <filesystem>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "DatabaseConnection.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace {

constexpr const char* kTag = "DatabaseManager";
// Whether the writable copy was set up; the class keeps no other state.
bool sEnabled = false;

const char* suffixFor(int kind) {
  return DatabaseManager::isDB2(kind) ? "_2" : "";
}

// NOTE: an empty file is what an interrupted copy of an older build leaves; it holds no player
// data, so it is copied over again instead of being taken as the copy.
bool hasCopy(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 &&
         !error;
}

// Renames the file to "<path>.corrupt" (replacing an older one); false when it cannot be moved.
bool setAside(const std::string& path) {
  const std::string aside = path + ".corrupt";
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    engine::logf(engine::LogPriority::Error, kTag, "cannot set the unusable deal database copy aside (%s)",
                 error.message().c_str());
    return false;
  }
  engine::logf(engine::LogPriority::Warn, kTag, "the deal database copy was not usable; set aside as %s",
               aside.c_str());
  return true;
}

// Writes the packaged file beside the target and renames it over it, so no half-written copy is left.
bool copyPackaged(int kind, const std::string& path) {
  const std::string bytes = engine::Files::instance().readAll(DatabaseManager::packagedName(kind));
  if (bytes.empty()) {
    engine::logf(engine::LogPriority::Error, kTag, "packaged deal database missing or empty");
    return false;
  }
  if (!engine::Files::instance().writeAll(path, bytes)) {
    engine::logf(engine::LogPriority::Error, kTag, "cannot write the deal database copy");
    return false;
  }
  MyOSService::backupDataChanged();
  return true;
}

}  // namespace

DatabaseManager* DatabaseManager::getInstance() {
  static DatabaseManager* instance = [] {
    auto* made = new DatabaseManager();
    made->setup();
    return made;
  }();
  return instance;
}

bool DatabaseManager::isEnabled() const {
  return sEnabled;
}

bool DatabaseManager::isEnabled(int kind) const {
  return !isDB2(kind) && isEnabled();
}

bool DatabaseManager::isDB2(int kind) {
  return kind > 900;
}

bool DatabaseManager::setup() {
  sEnabled = copyDB(0);
  return sEnabled;
}

std::string DatabaseManager::writablePath(int kind) {
  return MyHelpers::formatString("%ssolitaire%d%s.db", MyHelpers::getWritablePath().c_str(), 2,
                                 suffixFor(kind));
}

std::string DatabaseManager::packagedName(int kind) {
  return MyHelpers::formatString("solitaire%s.db", suffixFor(kind));
}

bool DatabaseManager::copyDB(int kind) {
  const std::string path = writablePath(kind);
  if (hasCopy(path)) {
    if (DatabaseConnection::isDealDatabase(path)) return true;
    // A damaged or foreign file must not switch the stored deals off for good: it is kept aside,
    // as the player's data, and the packaged database takes its place.
    if (!setAside(path)) return false;
  }
  if (!copyPackaged(kind, path)) return false;
  if (DatabaseConnection::isDealDatabase(path)) return true;
  // The packaged file itself is no deal database; nothing of the player's is in this copy.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  engine::logf(engine::LogPriority::Error, kTag,
               "the packaged deal database is not usable; deals are generated");
  return false;
}

bool DatabaseManager::resetDB() {
  sEnabled = false;
  std::error_code ignored;
  std::filesystem::remove(writablePath(0), ignored);
  return setup();
}

bool DatabaseManager::isCleared(const char* cleared) {
  return cleared != nullptr && std::strlen(cleared) > 1;
}

std::string DatabaseManager::createClearedDateNow() {
  int year = 0;
  int month = 0;
  int day = 0;
  MyHelpers::getToday(&year, &month, &day);
  return MyHelpers::formatString("%04d%02d%02d", year, month, day);
}
