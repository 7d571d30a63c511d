// The demonstration table: one solved deal per game kind with the move list that wins it. The data
// are generated at build time by the deal-database tool (its solvers check every move list by
// replaying it); this file only maps a kind to its entry.
#include "DemoPlayData.h"

#include "Games.h"

#if __has_include("dealdb/DemoPlayTable.h")
#include "dealdb/DemoPlayTable.h"
#define CARDGAME_HAVE_DEMO_TABLE 1
#endif

namespace {

// Kinds that share another kind's demonstration: the pack-2 Klondike kinds play the base deals.
int demoSourceKind(int kind) {
  if (kind == Games::GAME_TYPE_KLONDIKE1_PACK2) return Games::GAME_TYPE_KLONDIKE1;
  if (kind == Games::GAME_TYPE_KLONDIKE3_PACK2) return Games::GAME_TYPE_KLONDIKE3;
  return kind;
}

}  // namespace

std::vector<std::string> DemoPlayData::getDemoWinningDealAndAutoPlayData(int kind) {
#ifdef CARDGAME_HAVE_DEMO_TABLE
  const int source = demoSourceKind(kind);
  for (const dealdb_demo::DemoDeal& demo : dealdb_demo::kDemoDeals) {
    if (demo.kind == source) return {demo.deal, demo.moves};
  }
#else
  // Without the generated table (a build without the deal-database tool) no kind has a demonstration.
  (void)demoSourceKind(kind);
#endif
  return {};
}
