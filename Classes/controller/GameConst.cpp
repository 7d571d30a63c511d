// The fixed-stage table. The deal rows live in the deal database with a type of their own, so the
// deal chooser's pages (which list type 0 only) never show them.
#include "GameConst.h"

#include <iterator>

#include "Classes/foundation/LocalizedString.h"

namespace Solitaire {

namespace {

struct StageBlock {
  int last;
  int gameType;
};

// The kinds in stage order, each up to its last stage.
constexpr StageBlock kBlocks[] = {{24, 0},   {49, 1},   {59, 2},   {69, 3},
                                  {79, 117}, {89, 118}, {94, 112}, {99, 113}};

int stageGameType(int i) {
  for (const StageBlock& block : kBlocks) {
    if (i <= block.last) return block.gameType;
  }
  return kBlocks[std::size(kBlocks) - 1].gameType;
}

// Stages 0 to 24 use the rows 7368 to 7392 with the first moved to the end; the rest follow the
// stage index, but the last five, which use 7330 to 7334.
int stageDealRow(int i) {
  if (i == 24) return 7368;
  if (i < 24) return 7369 + i;
  if (i >= 95) return 7330 + (i - 95);
  return 7368 + i;
}

std::string stageName(int gameType) {
  switch (gameType) {
    case 2:
    case 3:
      return LocalizedString("Double klondike");
    case 117:
    case 118:
      return LocalizedString("Triple klondike");
    case 112:
      return LocalizedString("klondike hard");
    case 113:
      return LocalizedString("Double klondike hard");
    default:
      return LocalizedString("klondike");
  }
}

std::string stageCaption(int i, int gameType) {
  // Stage 1 alone plays without undo, and its caption says so.
  if (i == 1) return LocalizedString("クロンダイク1枚めくり\nUNDO無し");
  switch (gameType) {
    case 1:
      return LocalizedString("クロンダイク3枚めくり");
    case 2:
      return LocalizedString("ダブルクロンダイク1枚めくり");
    case 3:
      return LocalizedString("ダブルクロンダイク3枚めくり");
    case 117:
      return LocalizedString("トリプルクロンダイク1枚めくり");
    case 118:
      return LocalizedString("トリプルクロンダイク3枚めくり");
    case 112:
      return LocalizedString("クロンダイク1枚めくりハード");
    case 113:
      return LocalizedString("ダブルクロンダイク1枚めくりハード");
    default:
      return LocalizedString("クロンダイク1枚めくり");
  }
}

}  // namespace

std::vector<GameConst::GameStage> GameConst::getStages() {
  std::vector<GameStage> stages;
  stages.reserve(kStageCount);
  for (int i = 0; i < kStageCount; ++i) {
    GameStage stage;
    stage.gameType = stageGameType(i);
    stage.name = stageName(stage.gameType);
    stage.caption = stageCaption(i, stage.gameType);
    stage.deal = stageDealRow(i);
    stage.undo = i != 1;
    stages.push_back(stage);
  }
  return stages;
}

}  // namespace Solitaire
