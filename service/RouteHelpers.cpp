/*
 * Holds what several route groups share: reading numbers from form text, checking keys, nicknames
 * and countries, shaping JSON answers and creating the tables. The readers give nullopt for any
 * text they do not accept in full, so a handler can refuse a request before it touches the
 * database. The table scripts create only what is missing and can run at each start and from more
 * than one group. Apart from the random device and its mutex, the functions keep no state between
 * calls.
 */
#include "service/RouteHelpers.h"

#include <picojson.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

#include "service/Routes.h"

namespace service {

std::optional<long long> readWholeNumber(const std::string& text) {
  // 18 characters hold at most 999999999999999999, which fits a long long, so the conversion below
  // cannot overflow. A minus sign counts towards the limit.
  if (text.empty() || text.size() > 18) return std::nullopt;
  size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  return std::strtoll(text.c_str(), nullptr, 10);
}

// Takes digits with at most one point: "12.5", ".5" and "5." pass, while signs, exponents, spaces
// and words like "nan" do not. The result is therefore finite and never negative.
std::optional<double> readDecimal(const std::string& text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  int points = 0;
  int digits = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    ++digits;
  }
  if (points > 1 || digits == 0) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// An empty expected key matches nothing, not even an empty given one. The loop gathers the
// differences of all bytes instead of leaving at the first, so its length does not depend on where
// the keys differ.
bool sameKey(const std::string& given, const std::string& expected) {
  if (expected.empty() || given.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  }
  return difference == 0;
}

// "ret" is the code inside the JSON body and status the HTTP one; "error" is left out when its
// text is empty.
void answerRet(Response& response, int ret, int status, const std::string& error) {
  picojson::object reply;
  reply["ret"] = picojson::value(static_cast<double>(ret));
  if (!error.empty()) reply["error"] = picojson::value(error);
  setJson(response, picojson::value(reply), status);
}

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF, so
  // both end up as 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

// Counts code points rather than bytes: 16 characters of three bytes each, 48 bytes in all, still
// pass. Empty text, malformed UTF-8 and ASCII control characters are refused.
bool isNickname(const std::string& text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = sequenceLength(lead);
    // Must come before the inner loop, which would otherwise read past the end of a cut-off
    // sequence; refusing length 0 also ensures that the outer loop advances.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
    i += length;
    ++characters;
  }
  return characters >= 1 && characters <= 16;
}

// Checks the form only, three capital letters, without looking the code up in a list.
bool isCountry(const std::string& text, bool allowNone) {
  if (allowNone && text == "---") return true;
  if (text.size() != 3) return false;
  for (char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

std::string maskUserId(const std::string& userId) {
  // An id this short would be half shown or more by its last two digits, so none are given;
  // "1234567890" becomes "(id …90)".
  if (userId.size() <= 4) return "(id)";
  return "(id …" + userId.substr(userId.size() - 2) + ")";
}

bool ensureUsersTable(ServiceDb& db) {
  return db.execScript(
      "CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
      " country TEXT NOT NULL, picture TEXT NOT NULL DEFAULT '', picture_token TEXT NOT NULL UNIQUE,"
      " registered INTEGER NOT NULL);");
}

bool userExists(ServiceDb& db, const std::string& userId) {
  if (userId.empty()) return false;
  std::vector<SqlRow> rows;
  // A failed query also answers false, so callers report it as an unknown player.
  return db.run("SELECT 1 FROM users WHERE user_id = ?", {userId}, &rows) && !rows.empty();
}

std::string randomDigits(size_t digits) {
  static std::mutex mutex;
  static std::random_device device;
  // The device is shared by all callers, and handlers may run at the same time, so draws take
  // turns.
  std::lock_guard<std::mutex> lock(mutex);
  std::string text;
  for (size_t i = 0; i < digits; ++i) {
    // The first digit is drawn from 1 to 9 and the others from 0 to 9, so the text never starts
    // with a zero.
    const unsigned low = i == 0 ? 1 : 0;
    text += static_cast<char>('0' + low + device() % (10 - low));
  }
  return text;
}

bool ensureRankingTables(ServiceDb& db) {
  // The primary key of ranking_best is what the ON CONFLICT clause of storePost() relies on, and
  // the index has the columns in the order in which a board is filtered and sorted.
  return db.execScript(
      "CREATE TABLE IF NOT EXISTS ranking_posts (id INTEGER PRIMARY KEY AUTOINCREMENT, board INTEGER NOT "
      "NULL,"
      " key INTEGER NOT NULL, user_id TEXT NOT NULL, score REAL NOT NULL, value INTEGER NOT NULL,"
      " value2 INTEGER NOT NULL, posted INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS ranking_best (board INTEGER NOT NULL, key INTEGER NOT NULL,"
      " user_id TEXT NOT NULL, score REAL NOT NULL, value INTEGER NOT NULL, value2 INTEGER NOT NULL,"
      " post_id INTEGER NOT NULL, PRIMARY KEY (board, key, user_id));"
      "CREATE INDEX IF NOT EXISTS ranking_best_order ON ranking_best (board, key, score, post_id);");
}

std::string pictureAddress(const std::string& token, bool hasPicture) {
  if (!hasPicture) return "/common/img/appicon/user_def_halvanis.png";
  return "/ranking/image/" + token + ".png";
}

std::string timeText(double seconds) {
  // Rounding comes before splitting so that a carry reaches the larger units: 59.999 becomes 6000
  // hundredths and "00:01:00.00", not 60 seconds. 3661.5 gives "01:01:01.50", and 100 hours or
  // more simply take a third digit.
  const long long hundredths = std::llround(seconds * 100.0);
  const long long whole = hundredths / 100;
  char text[48];
  std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld.%02lld", whole / 3600, whole / 60 % 60, whole % 60,
                hundredths % 100);
  return text;
}

}  // namespace service
