// Checks and answers the service's own route groups share: whole numbers, keys, nicknames, the
// users table and user ids in log lines.
#pragma once

#include <optional>
#include <string>

#include "service/HttpTypes.h"
#include "service/ServiceDb.h"

namespace service {

/// A whole decimal number (an optional "-" and at most 18 digits), nothing else.
std::optional<long long> readWholeNumber(const std::string& text);
/// A decimal number of digits with at most one ".", such as "83" or "83.500000"; nullopt otherwise.
std::optional<double> readDecimal(const std::string& text);

/// Compares a whole key whatever the first differing letter, so answer times say nothing of it; an
/// empty expected key matches nothing.
bool sameKey(const std::string& given, const std::string& expected);

/// A JSON answer {"ret": ret} with the status, and an "error" text when one is given.
void answerRet(Response& response, int ret, int status, const std::string& error = {});

/// A nickname: valid UTF-8 of 1 to 16 characters, none of them a control character.
bool isNickname(const std::string& text);
/// A country: three capital letters (ISO 3166-1 alpha-3), or "---" for none when `allowNone`.
bool isCountry(const std::string& text, bool allowNone);

/// A user id as log lines may show it: never whole (the id is the player's only credential).
std::string maskUserId(const std::string& userId);

/// Creates the users table when missing: user_id, nickname, country ("---" for none), the picture
/// (hex of its PNG bytes, empty for none) and the token its address is built from.
bool ensureUsersTable(ServiceDb& db);
/// Whether the id belongs to a registered player.
bool userExists(ServiceDb& db, const std::string& userId);
/// Random text of `digits` decimal digits, the first not 0 (ids and picture tokens).
std::string randomDigits(size_t digits);

/// The ranking tables: every accepted post, and each player's best (lowest) score per board and key.
bool ensureRankingTables(ServiceDb& db);
/// The address of a player's picture under the ranking root: built from its token (never from the
/// user id, which would hand every ranked player's credential to anyone reading a board), or the
/// default picture's address when the player has none.
std::string pictureAddress(const std::string& token, bool hasPicture);
/// The board of the solitaire game's deals, which the deal statistics read their best times from.
inline constexpr long long kDealBoard = 362;

/// The deal report tables: every report, and the played and cleared counts per deal.
bool ensureDealReportTables(ServiceDb& db);

/// Seconds as the ranking shows a time: "hh:mm:ss.xx", hundredths rounded to nearest.
std::string timeText(double seconds);

}  // namespace service
