// PlayScene: the saved game in progress, "savegame.pfile" in the writable folder. Writing replaces the
// file whole; reading checks it first, and a file that cannot be read or describes no game this build
// can play is set aside (never deleted) with a log line, so that a fresh deal starts and nothing
// stored is lost.
#include "PlayScene.h"

#include <optional>

#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/VarFile.h"

namespace {
constexpr const char* kTag = "PlayScene";
constexpr const char* kSaveGameFile = "savegame.pfile";
constexpr const char* kSetAsideFile = "savegame.pfile.damaged";
constexpr int kLastStageIndex = 99;
constexpr int kLastDealIndex = 999;

// The play screen's own entries of a saved game, read and checked.
struct SavedCommon {
  int gameId = 0;
  int kind = -1;
  int requestedDeal = -1;
  int dealId = -1;
  int dealIndex = -1;
  int stageIndex = -1;
};

std::optional<int> savedInt(const engine::VarMap& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->second.type() != engine::Var::Type::Int) return std::nullopt;
  return it->second.asInt();
}

bool isOfferedKind(int kind) {
  for (const int offered : Games::getGames()) {
    if (offered == kind) return true;
  }
  return false;
}

bool inRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// Why the entries describe no game of this build; empty when they do.
std::string checkCommon(const engine::VarMap& map, SavedCommon& out) {
  if (map.empty()) return "the file cannot be read";
  const auto gameId = savedInt(map, "common.gameId");
  const auto kind = savedInt(map, "common.gameId2");
  const auto requested = savedInt(map, "common.gameId3");
  const auto dealId = savedInt(map, "common.dealId");
  const auto dealIndex = savedInt(map, "common.dealIndex");
  const auto stage = savedInt(map, "common.curStageIndex");
  if (!gameId || !kind || !requested || !dealId || !dealIndex || !stage ||
      !savedInt(map, "common.scorePoint")) {
    return "a common entry is missing or not a number";
  }
  if (*gameId != Constant::GAME_ID_SOLITAIRE) return "not a solitaire game";
  if (!isOfferedKind(*kind)) return "a game kind this build does not offer";
  if (!inRange(*stage, -1, kLastStageIndex)) return "a stage out of range";
  if (!inRange(*requested, -1, kLastDealIndex) || !inRange(*dealIndex, -1, kLastDealIndex) || *dealId < -1) {
    return "a deal out of range";
  }
  out = {*gameId, *kind, *requested, *dealId, *dealIndex, *stage};
  return {};
}
}  // namespace

std::string PlayScene::saveGamePath() {
  return MyHelpers::getWritablePath() + kSaveGameFile;
}

std::string PlayScene::setAsideSaveGamePath() {
  return MyHelpers::getWritablePath() + kSetAsideFile;
}

bool PlayScene::saveGame() {
  if (mGameLogic == nullptr || !mGameLogic->mPlaying) return false;
  SavedGameMap map;
  mGameLogic->save(map);
  // Replays, demonstrations and cancelled games add nothing: an older saved game stays as it is.
  if (map.empty()) return false;
  map["common.gameId"] = gameId;
  map["common.gameId2"] = mGameLogic->mGameType;
  map["common.gameId3"] = mGameLogic->mDealIndex;
  map["common.dealId"] = dealId;
  map["common.dealIndex"] = dealIndex;
  map["common.curStageIndex"] = stageIndex;
  map["common.scorePoint"] = mGameLogic->mScorePoint;
  // The writer replaces the file through a temporary one, so a failed write keeps the old game.
  const bool written = engine::VarFile::write(map, saveGamePath());
  engine::logf(engine::LogPriority::Info, kTag, "save game %d", written ? 1 : 0);
  return written;
}

bool PlayScene::isSaveGame() {
  engine::Files& files = engine::Files::instance();
  const std::string path = saveGamePath();
  bool exists = files.isFile(path);
  if (exists && MyOSService::isUrlPlayStart()) {
    files.remove(path);
    exists = false;
  }
  MyOSService::setUrlPlayStart(false);
  return exists;
}

void PlayScene::removeSaveGame() {
  engine::Files::instance().remove(saveGamePath());
}

void PlayScene::endGame() {
  removeSaveGame();
}

bool PlayScene::readSaveGame() {
  mSavedGame.clear();
  if (!isSaveGame()) return false;
  const std::string path = saveGamePath();
  SavedGameMap map = engine::VarFile::read(path);
  SavedCommon common;
  const std::string fault = checkCommon(map, common);
  if (!fault.empty()) {
    engine::Files& files = engine::Files::instance();
    files.remove(setAsideSaveGamePath());
    const bool kept = files.rename(path, setAsideSaveGamePath());
    if (!kept) files.remove(path);
    engine::logf(engine::LogPriority::Warn, kTag, "saved game set aside (%s), a new deal starts%s",
                 fault.c_str(), kept ? "" : "; it could not be kept");
    return false;
  }
  mSavedGame = std::move(map);
  removeSaveGame();
  gameId = common.gameId;
  gameId2 = common.kind;
  gameId3 = common.requestedDeal;
  dealId = common.dealId;
  dealIndex = common.dealIndex;
  stageIndex = common.stageIndex;
  return true;
}

void PlayScene::onSavedGameRefused(const std::string& why) {
  if (mSavedGame.empty()) return;
  // The file was removed when it was read: its content goes aside so that the game is not lost.
  const bool kept = engine::VarFile::write(mSavedGame, setAsideSaveGamePath());
  engine::logf(engine::LogPriority::Warn, kTag, "saved game set aside (%s), a new deal starts%s", why.c_str(),
               kept ? "" : "; it could not be kept");
  if (mGameLogic != nullptr) mGameLogic->mScorePoint = 0;
}
