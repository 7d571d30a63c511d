// The online ranking: a cleared deal's time posted to its board, and the board read back (the
// player's own best, the board size and the top entries).
#include <picojson.h>

#include <cstdio>
#include <ctime>

#include "service/RouteHelpers.h"
#include "service/Routes.h"

namespace service {
namespace {

// Entries listed under "rankings"; the app shows the first three.
constexpr int kTopEntries = 10;
// Scores are times in seconds; anything from nothing to a thousand hours is refused.
constexpr double kMaxScore = 3600.0 * 1000.0;

// Names one ranking list by board and key, plus the player asking or posting. Key 0 stands for the
// list without a key.
struct Board {
  std::string userId;
  long long board = 0;
  long long key = 0;
};

// "/ranking/<lang>/<user id>/<board>/<n>/leader_board_f[_key]/": the board named by the path.
std::optional<Board> readBoardPath(const std::string& path, bool* withKey) {
  const std::vector<std::string> segments = pathSegments(path);
  // "/ranking/en/123/5/1/leader_board_f/" gives eight segments with the empty ones at both ends:
  // the user id at 3, the board at 4. The number at 5 must be a whole number but is not kept.
  if (segments.size() != 8 || (segments[2] != "ja" && segments[2] != "en")) return std::nullopt;
  std::optional<long long> board = readWholeNumber(segments[4]);
  if (!board || *board <= 0 || !readWholeNumber(segments[5])) return std::nullopt;
  *withKey = segments[6] == "leader_board_f_key";
  // The key is not part of the path; leaderBoard() fills it in from the form.
  return Board{segments[3], *board, 0};
}

// An optional whole number above 0: the field missing gives 0, a bad one nullopt.
std::optional<long long> optionalPositive(const Request& request, const char* name) {
  const Field* field = findField(request.form, name, false);
  if (!field) return 0;
  std::optional<long long> value = readWholeNumber(field->value);
  // A field sent as "0" is refused, so a result of 0 can only mean that the field was missing.
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// Turns the 0 that optionalPositive() gives for a missing field back into an empty text in the
// reply.
std::string numberText(long long value) {
  return value > 0 ? std::to_string(value) : std::string();
}

// The indexes follow the column order of kEntryColumns, so the two must change together. The score
// is sent as formatted text and the rank as a JSON number.
picojson::value entry(long long rank, const SqlRow& row) {
  // row: score, value, value2, nickname, has picture, picture token
  picojson::object ranks;
  ranks["ranking"] = picojson::value(static_cast<double>(rank));
  ranks["score"] = picojson::value(timeText(std::get<double>(row[0])));
  ranks["value"] = picojson::value(numberText(std::get<long long>(row[1])));
  ranks["value2"] = picojson::value(numberText(std::get<long long>(row[2])));
  // The user columns are NULL when the LEFT JOIN finds no user for the entry. They are therefore
  // read with get_if, and such an entry shows an empty nickname and the default picture.
  const auto* nickname = std::get_if<std::string>(&row[3]);
  ranks["user_nickname"] = picojson::value(nickname ? *nickname : std::string());
  const auto* token = std::get_if<std::string>(&row[5]);
  const auto* hasPicture = std::get_if<long long>(&row[4]);
  ranks["image_url"] = picojson::value(pictureAddress(token ? *token : "", hasPicture && *hasPicture != 0));
  return picojson::value(picojson::object{{"ranks", picojson::value(ranks)}});
}

constexpr const char* kEntryColumns =
    "SELECT b.score, b.value, b.value2, u.nickname, u.picture != '', u.picture_token FROM ranking_best b"
    " LEFT JOIN users u ON u.user_id = b.user_id";

// The reply document of both the post and the read; built in one transaction so that the count, the
// top entries and the own best describe the same moment.
bool boardDocument(ServiceDb& db, const Board& board, bool withBest, picojson::object& reply) {
  return db.transaction([&] {
    std::vector<SqlRow> count, top, mine, better;
    // The count covers the whole board, while the second query returns at most kTopEntries rows.
    // Among equal scores the smaller post_id, the earlier post, is listed first.
    if (!db.run("SELECT COUNT(*) FROM ranking_best WHERE board = ? AND key = ?", {board.board, board.key},
                &count) ||
        !db.run(std::string(kEntryColumns) +
                    " WHERE b.board = ? AND b.key = ? ORDER BY b.score, b.post_id LIMIT " +
                    std::to_string(kTopEntries),
                {board.board, board.key}, &top)) {
      return false;
    }
    reply["count"] = picojson::value(
        picojson::object{{"count", picojson::value(static_cast<double>(std::get<long long>(count[0][0])))}});
    picojson::array rankings;
    // The rank moves on to the index plus one only when the score differs from the row before:
    // 61.5, 61.5 and 70 get 1, 1 and 3.
    long long rank = 0;
    for (size_t i = 0; i < top.size(); ++i) {
      // Equal times share a place.
      if (i == 0 || std::get<double>(top[i][0]) != std::get<double>(top[i - 1][0]))
        rank = static_cast<long long>(i) + 1;
      rankings.push_back(entry(rank, top[i]));
    }
    reply["rankings"] = picojson::value(rankings);
    if (!withBest || board.userId.empty()) return true;
    if (!db.run(std::string(kEntryColumns) + " WHERE b.board = ? AND b.key = ? AND b.user_id = ?",
                {board.board, board.key, board.userId}, &mine)) {
      return false;
    }
    // A player without an entry is no error; the reply just has no "myBest".
    if (mine.empty()) return true;
    // Counting only strictly faster scores keeps the own rank in line with the list above: for 70
    // behind two entries of 61.5 the count is 2 and the rank 3. This also works for a player below
    // the top entries.
    if (!db.run("SELECT COUNT(*) FROM ranking_best WHERE board = ? AND key = ? AND score < ?",
                {board.board, board.key, mine[0][0]}, &better)) {
      return false;
    }
    reply["myBest"] = entry(std::get<long long>(better[0][0]) + 1, mine[0]);
    return true;
  });
}

// Each post is added to ranking_posts, while ranking_best holds one row per player, board and key.
// Both statements share a transaction, so neither table can gain a post without the other. The
// second must directly follow the first, because last_insert_rowid() has to be the id of the row
// just added to ranking_posts.
bool storePost(ServiceDb& db, const Board& board, double score, long long value, long long value2) {
  return db.transaction([&] {
    return db.run(
               "INSERT INTO ranking_posts (board, key, user_id, score, value, value2, posted)"
               " VALUES (?, ?, ?, ?, ?, ?, strftime('%s', 'now'))",
               {board.board, board.key, board.userId, score, value, value2}) &&
           db.run(
               "INSERT INTO ranking_best (board, key, user_id, score, value, value2, post_id)"
               " VALUES (?, ?, ?, ?, ?, ?, last_insert_rowid())"
               " ON CONFLICT (board, key, user_id) DO UPDATE SET score = excluded.score, value = "
               "excluded.value,"
               " value2 = excluded.value2, post_id = excluded.post_id WHERE excluded.score < "
               "ranking_best.score",
               {board.board, board.key, board.userId, score, value, value2});
  });
}

void answerBoard(ServiceDb& db, const Board& board, bool withBest, Response& response) {
  picojson::object reply;
  // A failure halfway leaves the reply partly filled; it is dropped here and only the error is
  // sent.
  if (!boardDocument(db, board, withBest, reply)) return answerRet(response, 2, 500, "not read");
  setJson(response, picojson::value(reply));
}

// The checks run from the form's fields to the key to the player, so a malformed request is
// refused without a query. On success the answer is the updated board with the player's best,
// which may be an older, faster time than the one posted.
void post(ServiceDb& db, const std::string& rankingKey, Board board, const Request& request,
          Response& response) {
  std::optional<double> score = readDecimal(request.formValue("score"));
  std::optional<long long> value = optionalPositive(request, "value");
  std::optional<long long> value2 = optionalPositive(request, "value2");
  // Both score limits are exclusive: 0 and 3600000 are refused. An empty access_key counts as a
  // missing field and gives 400, while a wrong one gives 403 below.
  if (!score || !(*score > 0.0 && *score < kMaxScore) || !value || !value2 ||
      request.formValue("access_key").empty()) {
    return answerRet(response, 1, 400, "fields");
  }
  if (!sameKey(request.formValue("access_key"), rankingKey)) return answerRet(response, 3, 403, "access_key");
  if (!userExists(db, board.userId)) return answerRet(response, 4, 404, "unknown player");
  if (!storePost(db, board, *score, *value, *value2)) return answerRet(response, 2, 500, "not stored");
  answerBoard(db, board, true, response);
}

void leaderBoard(ServiceDb& db, const std::string& rankingKey, const Request& request, Response& response) {
  bool withKey = false;
  std::optional<Board> board = readBoardPath(request.path, &withKey);
  std::optional<long long> key = optionalPositive(request, "key");
  // The key is in the path's name exactly when it is in the form.
  if (!board || !key || withKey != (*key > 0)) return answerRet(response, 1, 400, "board");
  // The key must be set before the branches below, since both the post and the read select their
  // rows by it.
  board->key = *key;
  // A post is marked by reg=1 and a read by dummy=2; if both are sent, the post wins. Only the
  // post checks the access key.
  if (request.formValue("reg") == "1") return post(db, rankingKey, *board, request, response);
  if (request.formValue("dummy") != "2") return answerRet(response, 1, 400, "fields");
  answerBoard(db, *board, request.formValue("no_best_rank") != "1", response);
}

}  // namespace

void addRankingRoutes(RouteContext& context) {
  ServiceDb* db = &context.db;
  ensureUsersTable(*db);
  ensureRankingTables(*db);
  // The handler keeps its own copy, so a key set after the routes are registered has no effect on
  // it. If the key is empty, sameKey() matches nothing and each post is refused.
  const std::string rankingKey = context.rankingAccessKey;
  // One handler serves both patterns; readBoardPath() tells them apart by the last name in the
  // path.
  auto handler = [db, rankingKey](const Request& request, Response& response) {
    leaderBoard(*db, rankingKey, request, response);
  };
  context.server.routePattern("POST", "/ranking/*/*/*/*/leader_board_f/", handler);
  context.server.routePattern("POST", "/ranking/*/*/*/*/leader_board_f_key/", handler);
}

}  // namespace service
