// Deal reports: a stored deal's first play and first clear are marked in the deal database and
// reported to the game-data service, which counts per deal how many players played and cleared it.
#include "CardGame.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "DatabaseManager.h"

namespace {

// Sends one report. Nothing is sent without a usable database row or an accepted service root.
void postDealReport(int kind, int dealId, bool cleared) {
  DatabaseManager* db = DatabaseManager::getInstance();
  if (!db->isEnabled(kind)) return;
  const int serverId = db->getServerDealId(kind, dealId);
  if (serverId < 0) return;
  const std::string& root = Constant::WAPI::BASE_URL_HTTP;
  if (root.empty()) return;
  MyHelpers::RequestFields fields = {
      {"appli_id", Constant::WAPI::APPLI_ID_DEAL},   {"game_key", MyHelpers::formatString("%d", kind)},
      {"access_key", Constant::WAPI::ACCESS_KEY},    {"game_data", MyHelpers::formatString("%d", serverId)},
      {"app_version", MyOSService::getAppVersion()},
  };
  // NOTE: braces, not emplace_back: clang 14 (the sanitizer builds) has no parenthesised aggregate init.
  if (cleared) fields.push_back({"cleared", "1"});
  // The reply is not looked at and a failed report is not repeated.
  MyHelpers::postRequest(root + Constant::WAPI::WAPI_STORE_GAME_DATA, {}, fields,
                         MyHelpers::TextReply([](int, const std::string&) {}));
}

}  // namespace

void CardGame::updateDealPlayed(int kind, int dealId) {
  if (dealId < 0) return;
  // A play that could not be marked is not reported, so the service counts each deal's first play once.
  if (!DatabaseManager::getInstance()->updatePlayedAndClearedFromId(gameType, dealId, true, false)) return;
  postDealReport(kind, dealId, false);
}

bool CardGame::updateDealCleared(int kind, int dealId, bool noPost) {
  if (dealId < 0) return false;
  DatabaseManager* db = DatabaseManager::getInstance();
  const std::string date = db->selectClearedDate(kind, dealId);
  if (DatabaseManager::isCleared(date.c_str())) return date != DatabaseManager::createClearedDateNow();
  // Without a usable database there is nothing to mark or report, and the clear still counts as new.
  if (!db->isEnabled(kind)) return true;
  // An unwritten mark would make the next clear a first one again and the service count it twice.
  if (!db->updatePlayedAndClearedFromId(kind, dealId, true, true)) {
    MyHelpers::log("deal clear not recorded; nothing reported");
    return false;
  }
  if (!noPost) postDealReport(kind, dealId, true);
  return true;
}
