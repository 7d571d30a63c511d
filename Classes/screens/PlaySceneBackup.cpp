// PlayScene: the database's clear records in the backup document and back, and the start links that
// open a given deal of a given kind.
#include "PlayScene.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kTag = "PlayScene";
// Each key is a prefix plus a number: the kind, as in "game.cleared.all.3", or the month, as in
// "game.cleared.ym.202403". addBackup builds keys from these prefixes and readClearRecords
// recognises them by the same text, so changing one makes entries of existing backups pass as
// unrelated keys.
constexpr const char* kAllPrefix = "game.cleared.all.";
constexpr const char* kMonthPrefix = "game.cleared.ym.";
// Longest decimal taken from a link or a document: keeps every parsed number inside an int.
constexpr size_t kMaxDigits = 9;

// A text shorter than the prefix compares as unequal rather than failing, so keys of any length
// may be passed.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A whole non-negative decimal of at most kMaxDigits digits; nothing for any other text.
std::optional<int> wholeDecimal(const std::string& text) {
  // Signs and spaces are refused too, since they are not digits. The largest value that can come
  // out is 999999999, which still fits a 32-bit int.
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The pattern must take exactly two ints. The patterns used here give at most eight characters for
// four-digit years; longer output would be cut at 31.
std::string format2(const char* pattern, int a, int b) {
  char text[32];
  std::snprintf(text, sizeof(text), pattern, a, b);
  return text;
}

}  // namespace

// The records of one document, read completely before anything is written.
namespace {

using KindList = std::pair<int, std::vector<DatabaseManager::IdCleared>>;

// "id_1,id_0,...": every item must be a deal id and a 0/1 flag; nothing when any item is not.
std::optional<KindList> parseKindEntry(const std::string& key, const std::string& text) {
  // The caller has already matched the prefix, so the cut is in range: "game.cleared.all.3" leaves
  // "3", and a key with nothing after the prefix is refused.
  const std::optional<int> kind = wholeDecimal(key.substr(std::string(kAllPrefix).size()));
  if (!kind) return std::nullopt;
  KindList entry{*kind, {}};
  // A kind with no marks is valid and still counts as a record, so restoreDB passes it on to the
  // database.
  if (text.empty()) return entry;
  for (const std::string& item : MyHelpers::splitString(text, ",")) {
    // The split is at the first underscore: "12_1" gives deal 12, cleared, while "12_1_0" leaves
    // the flag "1_0" and refuses the whole entry.
    const size_t mark = item.find('_');
    if (mark == std::string::npos) return std::nullopt;
    const std::optional<int> id = wholeDecimal(item.substr(0, mark));
    const std::string flag = item.substr(mark + 1);
    if (!id || (flag != "0" && flag != "1")) return std::nullopt;
    entry.second.emplace_back(*id, flag == "1");
  }
  return entry;
}

// "dd=count,..." of the month "yyyymm" in the key; pieces without "=" are skipped, as a trailing ","
// gives one. A day or count that is not a whole decimal, or a month or day out of the calendar,
// refuses the entry.
std::optional<std::vector<DatabaseManager::DateCount>> parseMonthEntry(const std::string& key,
                                                                       const std::string& text) {
  const std::string ym = key.substr(std::string(kMonthPrefix).size());
  const std::optional<int> yearMonth = wholeDecimal(ym);
  // The length is checked separately because wholeDecimal would also take "20243". For "202403"
  // the remainder by 100 gives month 3.
  if (ym.size() != 6 || !yearMonth) return std::nullopt;
  const int month = *yearMonth % 100;
  if (month < 1 || month > 12) return std::nullopt;
  std::vector<DatabaseManager::DateCount> days;
  for (const auto& [day, count] : MyHelpers::splitStringPair(text, ",", "=")) {
    const std::optional<int> dayNumber = wholeDecimal(day);
    const std::optional<int> countNumber = wholeDecimal(count);
    // The day must have two characters because it is joined to the month as text: "202403" and
    // "05" make "20240305", whereas "5" would make a date one digit short.
    if (day.size() != 2 || !dayNumber || *dayNumber < 1 || *dayNumber > 31 || !countNumber)
      return std::nullopt;
    days.emplace_back(ym + day, *countNumber);
  }
  return days;
}

// Keys with neither prefix are skipped, so the document may carry other data. Records are added as
// they are read, so after false the target may be partly filled and must be discarded, as both
// callers do with their local one.
bool readClearRecords(const std::map<std::string, picojson::value>& document,
                      DatabaseManager::ClearRecords* records) {
  for (const auto& [key, value] : document) {
    const bool all = startsWith(key, kAllPrefix);
    const bool month = startsWith(key, kMonthPrefix);
    if (!all && !month) continue;
    if (!value.is<std::string>()) {
      MyHelpers::log("restore: the clear record \"%s\" is not a text", key.c_str());
      return false;
    }
    const std::string& text = value.get<std::string>();
    if (all) {
      std::optional<KindList> entry = parseKindEntry(key, text);
      if (!entry) {
        MyHelpers::log("restore: the clear record \"%s\" does not read as deal marks", key.c_str());
        return false;
      }
      records->kinds.push_back(std::move(*entry));
    } else {
      std::optional<std::vector<DatabaseManager::DateCount>> days = parseMonthEntry(key, text);
      if (!days) {
        MyHelpers::log("restore: the clear record \"%s\" does not read as day counts", key.c_str());
        return false;
      }
      // Days of all months share one flat list, since each date already carries its year and
      // month.
      records->days.insert(records->days.end(), days->begin(), days->end());
    }
  }
  return true;
}

}  // namespace

// Runs the same reader as restoreDB, so both accept the same documents; the database itself is not
// asked.
bool PlayScene::checkClearRecords(const std::map<std::string, picojson::value>& document) {
  DatabaseManager::ClearRecords records;
  return readClearRecords(document, &records);
}

bool PlayScene::addBackup(picojson::value& document) {
  // Anything but an object is replaced by an empty one, because the members are added through an
  // object reference.
  if (!document.is<picojson::object>()) document = picojson::value(picojson::object());
  picojson::object& members = document.get<picojson::object>();
  DatabaseManager* db = DatabaseManager::getInstance();
  for (int kind : Games::getGames()) {
    const std::string text = MyHelpers::vectorIntBool2string(db->selectPlayedDealClearedAll(kind));
    if (!text.empty()) members[kAllPrefix + std::to_string(kind)] = picojson::value(text);
  }
  int year = 0, month = 0, day = 0;
  MyHelpers::getToday(&year, &month, &day);
  // The range runs from January two years back to the current month: in July 2024, "20220101" to
  // "20240731". Day 31 serves as the upper end for shorter months too.
  const std::vector<DatabaseManager::DateCount> rows =
      db->getClearedWithDates(format2("%04d%02d01", year - 2, 1), format2("%04d%02d31", year, month));
  for (int y = year - 2; y <= year; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const std::string prefix = format2("%04d%02d", y, m);
      std::string joined;
      // Picks this month's rows out of the full result. "20240305" with count 2 becomes "05=2",
      // the form parseMonthEntry reads; a month without rows gets no member.
      for (const auto& [date, count] : rows) {
        if (!startsWith(date, prefix)) continue;
        if (!joined.empty()) joined += ",";
        joined += date.substr(6) + "=" + std::to_string(count);
      }
      if (!joined.empty()) members[kMonthPrefix + prefix] = picojson::value(joined);
    }
  }
  members["app.AppliId"] = picojson::value(std::string(Constant::WAPI::APPLI_ID));
  return true;
}

bool PlayScene::restoreDB(const std::map<std::string, picojson::value>& document) {
  DatabaseManager::ClearRecords records;
  // The whole document is parsed before the database is touched, so one bad entry leaves the
  // stored records as they were.
  if (!readClearRecords(document, &records)) return false;
  // A document without clear records is a success, not an error.
  if (records.kinds.empty() && records.days.empty()) return true;
  if (!DatabaseManager::getInstance()->restoreClearRecords(records)) {
    MyHelpers::log("restore: the database refused the clear records; none was written");
    return false;
  }
  return true;
}

int PlayScene::openedURL(const std::string& link) {
  // The parameters may come as the whole link or only its query.
  const size_t query = link.find('?');
  const std::map<std::string, std::string> params =
      MyHelpers::parseUrlParams(query == std::string::npos ? link : link.substr(query + 1));
  const auto kindText = params.find("g");
  const auto numberText = params.find("d");
  if (numberText == params.end() || kindText == params.end()) {
    MyHelpers::log("start link without \"g\" and \"d\": ignored");
    return 0;
  }
  const std::optional<int> kind = wholeDecimal(kindText->second);
  const std::optional<int> number = wholeDecimal(numberText->second);
  // Kind 0 passes here, but deal numbers start at 1 because the next step turns them into 0-based
  // indexes.
  if (!kind || !number || *number < 1) {
    MyHelpers::log("start link with a kind or deal number that is not a positive decimal: ignored");
    return 0;
  }
  const int deal = *number - 1;
  int offered = *kind;
  const std::vector<int> games = Games::getGames();
  if (std::find(games.begin(), games.end(), offered) == games.end()) {
    // NOTE: a kind this build does not offer falls back to the first offered one.
    MyHelpers::log("start link for kind %d, which is not offered: kind %d instead", offered, games.front());
    offered = games.front();
  }
  engine::logf(engine::LogPriority::Info, kTag, "start link: deal %d of kind %d", *number, offered);
  // The numbers are captured by value, as this call has returned by the time the closure runs.
  MyHelpers::delay(0, [offered, deal] { startDealFromUrl(offered, deal); });
  return 0;
}

void PlayScene::startDealFromUrl(int kind, int deal) {
  DatabaseManager* db = DatabaseManager::getInstance();
  // The index is 0-based, so with 100 listed deals the last one accepted is 99, which a link
  // writes as d=100.
  if (deal >= db->countWinningDeals(kind, false, false)) {
    MyHelpers::log("start link for deal %d of kind %d, beyond its listed deals: ignored", deal + 1, kind);
    return;
  }
  // Stays -1 when the lookup sets no id; the cleared-today question is then skipped and the deal
  // starts directly.
  int idx = -1;
  bool played = false, cleared = false;
  db->selectWinningDeals(kind, deal, false, &idx, &played, &cleared);
  if (idx >= 0 && db->selectClearedDate(kind, idx) == DatabaseManager::createClearedDateNow()) {
    MyOSService::showAlert(LocalizedString("TODAY_RETRY_TITLE"), LocalizedString("TODAY_RETRY_MESSAGE"),
                           LocalizedString("はい"), LocalizedString("いいえ"), [kind, deal](bool yes) {
                             // Answering no changes nothing: the running screen and the saved game
                             // are left alone until startLinkedDeal runs.
                             if (yes) MyHelpers::delay(0.2f, [kind, deal] { startLinkedDeal(kind, deal); });
                           });
    return;
  }
  startLinkedDeal(kind, deal);
}

void PlayScene::startLinkedDeal(int kind, int deal) {
  engine::Runtime::instance().popToRootScene();
  MyHelpers::cancelPopupLayer();
  // Must come before playGame, because a new play screen picks up an existing saved game, which
  // would take the place of the linked deal.
  removeSaveGame();
  const std::vector<int> games = Games::getGames();
  const auto position = std::find(games.begin(), games.end(), kind);
  MyUserDefault* prefs = MyUserDefault::getInstance();
  // The preference holds the position in the offered list, not the kind: with kinds 2, 5, 7, kind
  // 5 is stored as 1. A kind not in the list is stored as 0.
  prefs->setIntegerForKey("selectGame",
                          position == games.end() ? 0 : static_cast<int>(position - games.begin()));
  // Stored per kind and 0-based, the same index that playGame receives.
  prefs->setIntegerForKey("solitaireDeal." + std::to_string(kind), deal);
  playGame(13, kind, deal, -1, false, false);
}
