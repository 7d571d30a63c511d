// The ranking profile: a player's nickname, country and picture, read and edited by user id, and the
// pictures served by their token.
#include <picojson.h>

#include "engine/log/Log.h"
#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

// The limit counts the raw bytes of the upload; the hex text stored for it is twice as long. A
// body of exactly this size is still accepted.
constexpr size_t kMaxPictureBytes = 1024 * 1024;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Pictures are kept as text in the users table, two lower-case digits a byte: 0x89 becomes "89".
// The loop variable is unsigned so that bytes from 0x80 up give a valid index into the digits.
std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses toHex() and expects its output: hexDigit() knows lower-case digits only, and its -1 for
// other characters is not checked here. An odd last digit would be dropped.
std::string fromHex(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes += static_cast<char>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1]));
  }
  return bytes;
}

// "/ranking/<lang>/<user id>/<what>/": the user id, empty when the shape is wrong.
std::string profileUser(const std::string& path) {
  // "/ranking/en/123/profile_edit/" splits into six segments, counting the empty ones before the
  // first and after the last slash, which puts the user id at index 3.
  const std::vector<std::string> segments = pathSegments(path);
  if (segments.size() != 6 || (segments[2] != "en" && segments[2] != "ja")) return {};
  return segments[3];
}

// The query asks only whether a picture exists, so the long hex text is not loaded. A failed query
// and a missing user both give 500, which is why profileEdit() checks the user beforehand.
void answerProfile(ServiceDb& db, const std::string& userId, Response& response) {
  std::vector<SqlRow> rows;
  if (!db.run("SELECT nickname, country, picture != '', picture_token FROM users WHERE user_id = ?", {userId},
              &rows) ||
      rows.empty()) {
    return answerRet(response, 2, 500, "not read");
  }
  const SqlRow& row = rows[0];
  picojson::object user;
  user["nickname"] = picojson::value(std::get<std::string>(row[0]));
  user["country_name"] = picojson::value(std::get<std::string>(row[1]));
  user["image_url"] =
      picojson::value(pictureAddress(std::get<std::string>(row[3]), std::get<long long>(row[2]) != 0));
  picojson::object reply;
  reply["user"] = picojson::value(picojson::object{{"User", picojson::value(user)}});
  setJson(response, picojson::value(reply));
}

// Serves reading and editing alike: without edit=1 the fields nickname and country are ignored and
// the stored profile is answered. An edit replaces both fields together, so both must be valid;
// "---" is accepted as the country. The answer is read back from the database after the update.
void profileEdit(ServiceDb& db, const Request& request, Response& response) {
  const std::string userId = profileUser(request.path);
  if (userId.empty() || request.formValue("json") != "1") return answerRet(response, 1, 400, "fields");
  const bool edit = request.formValue("edit") == "1";
  const std::string nickname = request.formValue("nickname");
  const std::string country = request.formValue("country");
  if (edit && (!isNickname(nickname) || !isCountry(country, true)))
    return answerRet(response, 1, 400, "fields");
  // An UPDATE that matches no row still succeeds in SQLite, so an unknown player has to be caught
  // before it.
  if (!userExists(db, userId)) return answerRet(response, 4, 404, "unknown player");
  if (edit &&
      !db.run("UPDATE users SET nickname = ?, country = ? WHERE user_id = ?", {nickname, country, userId})) {
    return answerRet(response, 2, 500, "not stored");
  }
  answerProfile(db, userId, response);
}

void pictureUpload(ServiceDb& db, const Request& request, Response& response) {
  const std::string userId = profileUser(request.path);
  if (userId.empty()) return answerRet(response, 1, 400, "path");
  if (request.body.size() > kMaxPictureBytes) return answerRet(response, 1, 413, "picture too large");
  // A body shorter than the signature compares unequal, and one that holds nothing but the 8
  // signature bytes is refused too. Only the signature is examined, not the rest of the picture.
  if (request.body.compare(0, 8, kPngSignature, 8) != 0 || request.body.size() <= 8) {
    return answerRet(response, 1, 400, "not a PNG picture");
  }
  if (!userExists(db, userId)) return answerRet(response, 4, 404, "unknown player");
  // The token stays the same when a picture is replaced, so its address does not change.
  if (!db.run("UPDATE users SET picture = ? WHERE user_id = ?", {toHex(request.body), userId})) {
    return answerRet(response, 2, 500, "not stored");
  }
  engine::log(engine::LogPriority::Info, "service", "picture of " + maskUserId(userId) + " stored");
  answerRet(response, 0, 200);
}

void picture(ServiceDb& db, const Request& request, Response& response) {
  const std::vector<std::string> segments = pathSegments(request.path);
  const std::string& name = segments.back();
  // For "1234.png" the dot is at 4 and the token is "1234". A name of four characters or fewer,
  // such as ".png", gives 0 and is refused before any query.
  const size_t dot = name.size() > 4 ? name.size() - 4 : 0;
  std::vector<SqlRow> rows;
  if (dot == 0 || name.compare(dot, 4, ".png") != 0 ||
      !db.run("SELECT picture FROM users WHERE picture_token = ? AND picture != ''", {name.substr(0, dot)},
              &rows) ||
      rows.empty()) {
    // A bad name, an unknown token, a user without a picture and a failed query all get this same
    // 404.
    return answerRet(response, 1, 404, "no picture");
  }
  response.status = 200;
  response.contentType = "image/png";
  response.body = fromHex(std::get<std::string>(rows[0][0]));
}

}  // namespace

void addProfileRoutes(RouteContext& context) {
  // The handlers capture this pointer by value because the context is a local variable of
  // LocalService::start() and is gone when requests arrive. The database object must outlive the
  // routes.
  ServiceDb* db = &context.db;
  ensureUsersTable(*db);
  context.server.routePattern(
      "POST", "/ranking/*/*/profile_edit/",
      [db](const Request& request, Response& response) { profileEdit(*db, request, response); });
  context.server.routePattern(
      "POST", "/ranking/*/*/profile_image/",
      [db](const Request& request, Response& response) { pictureUpload(*db, request, response); });
  context.server.routePattern("GET", "/ranking/image/*", [db](const Request& request, Response& response) {
    picture(*db, request, response);
  });
}

}  // namespace service
