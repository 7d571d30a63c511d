// HelpScene: what the commands of its pages do, on the game thread.
#include "HelpScene.h"

#include <algorithm>

#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"

namespace {

// Used by the Tutorial and PlayDemo commands, the two that go on to another screen; the rest act
// at once.
constexpr float kCommandDelay = 0.1f;

// A paused game beneath the help screen would be lost by going to the root: it is saved first.
void saveGameInPlay() {
  if (PlayScene* play = PlayScene::getCurrentScene()) play->saveGame();
}

// Gives up the game in play, where the tutorial path saves it: the loss is reported first, then
// the save is removed, and only then does the demonstration start from the root scene.
void playDemonstration() {
  PlayScene::reportLoseIfPlaying();
  PlayScene::removeSaveGame();
  const std::vector<int> kinds = Games::getGames();
  // A kind that is no longer offered gives way to the first one: with kinds {3, 5} and gameId2 at
  // 7, it becomes 3. An empty list leaves both ids as they were.
  if (std::find(kinds.begin(), kinds.end(), PlayScene::gameId2) == kinds.end() && !kinds.empty()) {
    PlayScene::gameId2 = kinds.front();
    PlayScene::gameId = Constant::GAME_ID_SOLITAIRE;
  }
  engine::Runtime::instance().popToRootScene();
  PlayScene::playGame(PlayScene::gameId, PlayScene::gameId2, -1, -1, true, false);
}

}  // namespace

void HelpScene::perform(const weblinks::Decision& decision) {
  using weblinks::Command;
  Sound* sound = Sound::getInstance();
  // There is no default label, so a command added to the enum does nothing here until it gets a
  // case.
  switch (decision.command) {
    case Command::None:
    case Command::OpenSocialPage:
    case Command::CampaignDownload:
      return;
    case Command::Close:
      onClickClose();
      return;
    case Command::Tutorial:
      MyHelpers::delay(
          kCommandDelay,
          [] {
            saveGameInPlay();
            TutorialScene::show();
          },
          this);
      return;
    case Command::PlayDemo:
      MyHelpers::delay(
          kCommandDelay, [] { playDemonstration(); }, this);
      return;
    case Command::Review:
      sound->playSE(Constant::SE::OK_L);
      MyOSService::openURL(Constant::APPSTORE_URL);
      return;
    case Command::SupportMail:
      sound->playSE(Constant::SE::OK_L);
      MyOSService::openSupportMail();
      return;
    case Command::Backup:
      sound->playSE(Constant::SE::OK_S);
      // The backup is only requested here, not run; the flag is set before leaving so that it
      // already stands when the next screen looks.
      GameUser::getInstance()->backupRequested = true;
      leaveBack();
      return;
    case Command::OpenOutside:
      sound->playSE(Constant::SE::OK_L);
      MyOSService::openURL(decision.argument);
      return;
  }
}
