// The auto-play move list, read by the game's replay (a demonstration or a fetched solution) and by
// the deal tool (when it checks the solutions it stores).
#include "tools/dealdb/common/Move.h"

#include "Classes/cardgame/AutoPlayManager.h"
#include "FuzzSupport.h"

namespace {

bool sameMove(const AutoPlayManager::PlayItem& game, const dealdb::Move& tool) {
  return game.fromType == tool.fromType && game.fromIndex == tool.fromIndex &&
         game.fromCard == tool.fromCard && game.toType == tool.toType && game.toIndex == tool.toIndex &&
         game.toCard == tool.toCard && game.withType == tool.withType && game.withIndex == tool.withIndex &&
         game.withCard == tool.withCard && game.count == tool.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::text(data, size);
  AutoPlayManager game;
  const bool gameRead = game.load(text);
  if (gameRead) {
    for (const AutoPlayManager::PlayItem& item : game.playItems)
      fuzz::require(item.count >= 1, "game: a move of no cards");
  }

  // NOTE: the comparison runs one way. The deal tool's reader is stricter by design (it refuses
  // non-digit text and numbers the game would wrap to 8 bits), so a list only the game reads is
  // no disagreement; every list the tool reads must read alike in the game.
  const auto tool = dealdb::parseMoveList(text);
  if (!tool) return 0;
  fuzz::require(gameRead, "the game refuses a move list the deal tool reads");
  fuzz::require(game.playItems.size() == tool->size(), "the readers read different move counts");
  for (size_t i = 0; i < tool->size(); ++i) {
    fuzz::require(sameMove(game.playItems[i], (*tool)[i]), "the readers read different moves");
  }
  return 0;
}
