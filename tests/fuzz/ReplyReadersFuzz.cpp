// The app's readers of the web service's JSON replies: the success check of every reply, the
// ranking board's own entry, the deal statistics and the replay's deal data. Whatever the body,
// they answer a value in range or refuse; none of them crashes.
#include "Classes/cardgame/GameHelpers.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/menus/DealInfoScene.h"
#include "FuzzSupport.h"
#include "engine/json/JsonTree.h"

namespace {

// The text of "list"[0]."gameDatas".<name>, as the replay request reads it; empty otherwise.
std::string dealDataText(const engine::JsonNode* root, const char* name) {
  const engine::JsonNode* list = root->child("list");
  if (list == nullptr || list->type() != engine::JsonType::Array || list->firstChild() == nullptr) return {};
  const engine::JsonNode* data = list->firstChild()->child("gameDatas");
  const engine::JsonNode* member = data == nullptr ? nullptr : data->child(name);
  if (member == nullptr || member->type() != engine::JsonType::String) return {};
  return member->stringValue();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  const std::unique_ptr<engine::JsonNode> tree =
      engine::JsonTree::parse(fuzz::text(data, size), "fuzz reply");
  const engine::JsonNode* root = tree.get();
  const bool registered = MyHelpers::isReplySuccess(200, root, {0});
  fuzz::require(!registered || MyHelpers::isReplySuccess(200, root, {0, 2}),
                "a wider ret list refused a reply");
  fuzz::require(!MyHelpers::isReplySuccess(500, root), "a failed status counted as a success");
  if (root == nullptr) return 0;

  const GameHelpers::RegistRankingMyRank mine = GameHelpers::parseRegistRankingMyRank(root);
  (void)mine;
  const DealStatistics figures = DealStatistics::fromReply(200, root);
  fuzz::require(figures.cleared >= 0 && figures.players >= figures.cleared, "deal statistics out of range");
  (void)figures.percentageText();
  const std::string deal = dealDataText(root, "gameData");
  const std::string moves = dealDataText(root, "gameData2");
  if (!deal.empty()) (void)Solitaire::GameLogic::isReadableReplay(deal, moves);
  return 0;
}
