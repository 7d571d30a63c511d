// The saved game as the play screen hands it to the card game at start: a value-map file (a
// property list) restored into a dealt Pyramid. The restore check either refuses the map and keeps
// the deal, or the table it rebuilt is a possible one and saves to a map it accepts again; every
// undo of the restored history keeps each card in one pile.
#include "Classes/rules/Pyramid.h"
#include "FuzzSupport.h"
#include "engine/base/Object.h"
#include "engine/storage/Plist.h"
#include "rules/PyramidGameFixture.h"

namespace {

// The real-game fixture of the rule tests, driven by hand: set up once, one game for the whole run.
class SavedGameTable : public pyramid_test::PyramidGameTest {
 public:
  SavedGameTable() {
    SetUp();
    start(kKind, dealWith({}));
    fuzz::require(game != nullptr && game->inPlay(), "the fuzz table deals");
    game->saveGame(mFresh);
    fuzz::require(!mFresh.empty(), "the fresh deal saves");
  }

  void restore(const engine::VarMap& saved) {
    game->restoreGame(saved);
    if (game->restoreRefused) return;
    fuzz::require(game->isPossibleTable(), "an accepted saved game gives an impossible table");
    engine::VarMap again;
    game->saveGame(again);
    game->restoreGame(again);
    fuzz::require(!game->restoreRefused, "the save of an accepted table is refused");
    // NOTE: the restore check makes sure the history names only known cards and piles, not that
    // undoing it gives possible Pyramid tables (a damaged record may put a card where another one
    // lies, and a record of an unknown kind ends its move early, as the history reader intends), so
    // undo is held only to keep every card in exactly one pile.
    for (int undos = 0; undos < kUndoLimit && game->undo(); ++undos) {
      fuzz::require(game->CardGame::isPossibleTable(),
                    "an undo of a restored history loses or doubles a card");
    }
  }

  // Back to the fresh deal, so every input meets the same table.
  void reset() {
    game->restoreGame(mFresh);
    fuzz::require(!game->restoreRefused, "the fresh deal's save is refused");
  }

 private:
  void TestBody() override {}

  static constexpr int kKind = 5;
  static constexpr int kUndoLimit = 200;
  engine::VarMap mFresh;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SavedGameTable* const table = (fuzz::silenceLog(), new SavedGameTable());
  const auto saved = engine::Plist::parse(fuzz::text(data, size));
  if (!saved || saved->type() != engine::Var::Type::Map) return 0;
  table->restore(saved->asMap());
  table->reset();
  // No frame runs between inputs: the undone units and records go here, as at a frame's end.
  engine::ReleasePool::instance().drain();
  return 0;
}
