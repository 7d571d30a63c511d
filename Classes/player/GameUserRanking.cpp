// GameUser: fetching an online ranking board.
#include "GameUser.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/device/Device.h"
#include "engine/json/JsonTree.h"

void GameUser::getRanking(int board, RankingReply callback, int key, bool hasBest) {
  const std::string language = engine::Device::languageCode() == "ja" ? "ja" : "en";
  // The id goes into the path: encoded, so no character of it can change the path.
  std::string url = Constant::RANKING::BASE_URL +
                    MyHelpers::formatString("/ranking/%s/%s/%d/%d/leader_board_f", language.c_str(),
                                            MyHelpers::urlEncode(userId).c_str(), board, 5);
  if (key > 0) url += "_key";
  url += "/";
  MyHelpers::RequestFields fields{{"dummy", "2"}};
  if (key > 0) fields.push_back({"key", MyHelpers::formatString("%d", key)});
  if (!hasBest) fields.push_back({"no_best_rank", "1"});
  MyHelpers::postRequest(url, {}, fields,
                         MyHelpers::TreeReply([callback](int status, const engine::JsonNode* root) {
                           if (callback) callback(status == 200 && root != nullptr, root);
                         }));
}
