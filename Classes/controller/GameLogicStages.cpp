// Solitaire::GameLogic: the fixed stages as the screens see them, and the unlock that a clear earns.
#include "GameLogic.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameConst.h"

namespace Solitaire {

namespace {

GameLogicBase::StageInfo freeDealInfo(int gameType, int deal) {
  GameLogicBase::StageInfo info;
  info.caption = MyHelpers::formatString(LocalizedString("ディール %d"), deal + 1);
  info.gameId = 0;
  info.gameType = gameType;
  info.deal = deal;
  info.stageIndex = -1;
  info.unlocked = false;
  return info;
}

}  // namespace

std::vector<GameLogicBase::StageInfo> GameLogic::getStageInfos() {
  const int max = MyUserDefault::getInstance()->getIntegerForKey(kMaxStageKey, 0);
  const std::vector<GameConst::GameStage> stages = GameConst::getStages();
  std::vector<StageInfo> infos;
  infos.reserve(stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    const int index = static_cast<int>(i);
    StageInfo info;
    info.name = stages[i].name;
    info.caption = stages[i].caption;
    info.unusedSize = 16.0f;
    info.gameId = Constant::GAME_ID_SOLITAIRE;
    info.gameType = -1;
    info.deal = stages[i].deal;
    info.stageIndex = index;
    info.unlocked = max >= index;
    info.scoreKey = MyHelpers::formatString("solitaire_stage_%d", index);
    infos.push_back(info);
  }
  return infos;
}

GameLogicBase::StageInfo GameLogic::getStageInfo(int stageIndex, int gameType, int deal) {
  if (stageIndex < 0) return freeDealInfo(gameType, deal);
  if (stageIndex >= GameConst::kStageCount) {
    // The controller plays such a start as a free deal; the screens describe it the same way.
    MyHelpers::log("stage record %d is out of range (0 to %d); describing a free deal", stageIndex,
                   GameConst::kStageCount - 1);
    return freeDealInfo(gameType, deal);
  }
  return getStageInfos()[static_cast<size_t>(stageIndex)];
}

void GameLogic::unlockStageAfter(int clearedStage) {
  if (clearedStage < 0 || clearedStage >= GameConst::kStageCount - 1) return;
  MyUserDefault* store = MyUserDefault::getInstance();
  const int next = clearedStage + 1;
  // Replaying an earlier stage never closes the ones already open.
  if (store->getIntegerForKey(kMaxStageKey, 0) >= next) return;
  store->setIntegerForKey(kMaxStageKey, next);
  store->synchronize();
}

}  // namespace Solitaire
