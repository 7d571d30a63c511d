// GameUser: the backup document read back from the platform, checked as a whole and applied to the
// database and the preference store. The apply goes through a journal file, so a run cut off in the
// middle is completed at the next start and the play data is never half old and half restored.
#include "GameUser.h"

#include <cmath>
#include <utility>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/screens/PlayScene.h"
#include "engine/json/JsonValue.h"
#include "engine/resources/Files.h"
#include "engine/storage/AtomicFile.h"

namespace {

using PreferenceType = MyHelpers::PreferenceType;

// Holds the document being applied until both stores have it; removed when they do.
constexpr const char* kJournalFile = "restore.pending";

std::string journalPath() {
  return engine::Files::instance().writablePath() + kJournalFile;
}

bool startsWithAny(const std::string& key, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (key.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool hasStoredType(const picojson::value& value, PreferenceType type) {
  switch (type) {
    case PreferenceType::Bool:
      return value.is<bool>();
    case PreferenceType::Int:
    case PreferenceType::Float:
    case PreferenceType::Double:
      return value.is<double>() && std::isfinite(value.get<double>());
    case PreferenceType::String:
      return value.is<std::string>();
    case PreferenceType::Unknown:
    case PreferenceType::None:
      break;
  }
  return true;
}

const std::string* stringMember(const picojson::object& document, const char* key) {
  auto found = document.find(key);
  if (found == document.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

// The identity travels as a pair: an id without its own digest would not survive the next start.
bool hasOwnIdentity(const picojson::object& document) {
  const std::string* id = stringMember(document, "userId");
  const std::string* digit = stringMember(document, "digit");
  if (id == nullptr || digit == nullptr || id->empty()) return false;
  return *digit == MyHelpers::createMD5(*id + Constant::USER_ID_DIGEST_SALT);
}

// Both stores get the document: the database's clear records in one transaction, then the
// preferences in one flush. Repeating it after a cut-off run gives the same result.
bool writeDocument(const picojson::object& document) {
  if (!PlayScene::restoreDB(document)) return false;
  picojson::object members;
  for (const auto& [key, value] : document) {
    if (!startsWithAny(key, Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST))
      members.emplace(key, value);
  }
  MyUserDefault* prefs = MyUserDefault::getInstance();
  // NOTE: the identity is taken over whole, even where the device held an id of its own.
  const std::string userId = *stringMember(members, "userId");
  prefs->setStringForKey("userId", userId);
  prefs->setStringForKey("digit", *stringMember(members, "digit"));
  const int count = static_cast<int>(Games::getGames().size());
  const auto select = members.find("selectGame");
  if (select != members.end() && select->second.is<double>()) {
    const double kind = select->second.get<double>();
    if (kind < 0 || kind >= count) select->second = picojson::value(0.0);
  }
  MyHelpers::json2MyUserDefault(members, false, MyHelpers::restoreImportRules());
  const int stored = prefs->getIntegerForKey("selectGame", 0);
  if (stored < 0 || stored >= count) prefs->setIntegerForKey("selectGame", 0);
  if (!prefs->synchronize()) return false;
  MyOSService::setUserDefaultsString(Constant::RANKING::USER_ID_KEY, userId, false);
  MyOSService::setUserDefaultsBool(Constant::RANKING::AGREE_KEY, true, false);
  return true;
}

// The player data, the options and the card-game options read again from the store.
void reloadPlayerData() {
  MyOSService::backupDataChanged();
  GameUser::restart();
  GameOptions::restart();
  SolitaireOptions::getInstance()->load();
  MyUserDefault::getInstance()->synchronize();
}

}  // namespace

void GameUser::parseRestoreText(bool ok, const std::string& text, std::function<void(bool ok)> callback) {
  if (!ok) {
    callback(false);
    return;
  }
  picojson::value document;
  // NOTE: the text holds the player's id and preferences: the reader logs where it failed, not what.
  if (!engine::parseJsonValue(text, document, "the downloaded backup", engine::JsonTop::Object)) {
    callback(false);
    return;
  }
  getInstance()->restoreJson = document.get<picojson::object>();
  callback(true);
}

bool GameUser::isRestorableDocument(const picojson::object& document) {
  const MyHelpers::PreferenceImportRules rules = MyHelpers::restoreImportRules();
  for (const auto& [key, value] : document) {
    if (startsWithAny(key, Constant::MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST)) continue;
    if (!startsWithAny(key, Constant::MY_USER_DEFAULT_KEY_PREFIX_LIST)) {
      MyHelpers::log("restore refused: the key \"%.40s\" is not one the app backs up", key.c_str());
      return false;
    }
    if (!hasStoredType(value, rules.storedType(key))) {
      MyHelpers::log("restore refused: the key \"%.40s\" has the wrong type", key.c_str());
      return false;
    }
  }
  if (!PlayScene::checkClearRecords(document)) return false;
  if (!hasOwnIdentity(document)) {
    MyHelpers::log("restore refused: the backup's user id does not come with its own digest");
    return false;
  }
  return true;
}

bool GameUser::applyRestoreJson() {
  const picojson::object document = restoreJson;
  if (!isRestorableDocument(document)) return false;
  const std::string journal = journalPath();
  std::string error;
  if (!engine::storage::replaceFileAtomically(journal, picojson::value(document).serialize(), &error,
                                              engine::storage::FileAccess::OwnerOnly)) {
    MyHelpers::log("restore: the journal could not be written (%s)", error.c_str());
    return false;
  }
  const bool written = writeDocument(document);
  engine::Files::instance().remove(journal);
  if (!written) {
    MyHelpers::log("restore: the play data could not be written");
    return false;
  }
  restoreJson.clear();
  const std::vector<int> games = Games::getGames();
  PlayScene::gameId = 13;
  PlayScene::gameId2 = games[MyUserDefault::getInstance()->getIntegerForKey("selectGame", 0)];
  // NOTE: this object is deleted here; nothing below may touch it.
  reloadPlayerData();
  return true;
}

bool GameUser::finishPendingRestore() {
  const std::string journal = journalPath();
  engine::Files& files = engine::Files::instance();
  if (!files.isFile(journal)) return false;
  picojson::value document;
  bool finished = false;
  if (engine::parseJsonValue(files.readAll(journal), document, "the restore journal",
                             engine::JsonTop::Object) &&
      isRestorableDocument(document.get<picojson::object>())) {
    finished = writeDocument(document.get<picojson::object>());
  }
  files.remove(journal);
  MyHelpers::log(finished ? "restore: a restore cut off at the last run was completed"
                          : "restore: a restore cut off at the last run could not be completed");
  if (finished) reloadPlayerData();
  return finished;
}
