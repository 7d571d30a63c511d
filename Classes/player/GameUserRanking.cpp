// GameUser: the online ranking boards, posted to after a clear and fetched for the result, the deal
// information and the deal chooser. The reply goes to the caller unread.
#include "GameUser.h"

#include <cmath>
#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/device/Device.h"
#include "engine/json/JsonTree.h"

namespace {

constexpr int kBoardVersion = 5;

std::string languageCode() {
  return engine::Device::language() == engine::Language::Japanese ? "ja" : "en";
}

MyHelpers::TreeReply rankingReply(GameUser::RankingCallback callback) {
  return [callback = std::move(callback)](int status, const engine::JsonNode* root) {
    if (callback) callback(status == 200 && root != nullptr, root);
  };
}

}  // namespace

std::string GameUser::rankingUrl(int board, int key) const {
  // The id is encoded so that no character of it can change the path (digits stay as they are).
  std::string url = Constant::RANKING::BASE_URL +
                    MyHelpers::formatString("/ranking/%s/%s/%d/%d/leader_board_f", languageCode().c_str(),
                                            MyHelpers::urlEncode(userId).c_str(), board, kBoardVersion);
  if (key > 0) url += "_key";
  return url + "/";
}

std::string GameUser::rankingScoreText(double score) {
  if (!std::isfinite(score)) return "0";
  const double whole = std::trunc(score);
  // NOTE: the board has always been sent the float's digits (83.45 goes as 83.449997).
  if (score - whole > 0) return MyHelpers::formatString("%f", static_cast<double>(static_cast<float>(score)));
  const double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, whole));
  return MyHelpers::formatString("%d", static_cast<int>(clamped));
}

bool GameUser::isRankingImagePath(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

void GameUser::registRanking(int board, double score, RankingCallback callback, int key, int value,
                             int value2) {
  MyHelpers::RequestFields fields;
  fields.push_back({"reg", "1"});
  fields.push_back({"access_key", Constant::RANKING::ACCESS_KEY});
  fields.push_back({"score", rankingScoreText(score)});
  if (value > 0) fields.push_back({"value", MyHelpers::formatString("%d", value)});
  if (value2 > 0) fields.push_back({"value2", MyHelpers::formatString("%d", value2)});
  if (key > 0) fields.push_back({"key", MyHelpers::formatString("%d", key)});
  MyHelpers::postRequest(rankingUrl(board, key), {}, fields, rankingReply(std::move(callback)));
}

void GameUser::getRanking(int board, RankingCallback callback, int key, bool hasBest) {
  MyHelpers::RequestFields fields;
  fields.push_back({"dummy", "2"});
  if (key > 0) fields.push_back({"key", MyHelpers::formatString("%d", key)});
  if (!hasBest) fields.push_back({"no_best_rank", "1"});
  MyHelpers::postRequest(rankingUrl(board, key), {}, fields, rankingReply(std::move(callback)));
}
