// The pause menu laid over a running game: continue, a new deal, home, help, the sound switch, the
// advert wall and the design campaign. A layer added on top of the play screen, not a scene of its
// own; while it is open the play time stands still and the board is in pause mode.
#pragma once

#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "engine/layout/Binding.h"

namespace engine {
class Node;
class PushButton;
class Scene;
class Sprite;
class TextLabel;
}  // namespace engine

class PauseScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// A new pause layer holding the tree of "Pause.ccbi" (localised), not yet added anywhere. The
  /// layer alone when the file cannot be read. The play screen adds it and runs onLoad.
  static PauseScene* createLayer();
  static PauseScene* create();
  /// A new scene holding "Pause.ccbi" with a pause layer as its last child; null when the file
  /// cannot be read.
  static engine::Scene* createScene();

  /// Prepares the layer once the play screen has added it: hidden entries, sound and campaign
  /// buttons, the opening sound.
  void onLoad();
  /// The sound button's picture: on while effects or music are on.
  void updateSoundButton();
  /// Loops the character frames on "animeSpr".
  void anime();

  void onEnter() override;
  void onBackKey() override;
  /// The house advert in "adParent", unless an icon advert is already up.
  void createAd() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  // ---- Buttons ----
  void onClickContinue(engine::Object* sender, engine::ButtonEvent event);
  void onClickNew(engine::Object* sender, engine::ButtonEvent event);
  void onClickHome(engine::Object* sender, engine::ButtonEvent event);
  void onClickHelp(engine::Object* sender, engine::ButtonEvent event);
  void onClickSound(engine::Object* sender, engine::ButtonEvent event);
  void onClickWall(engine::Object* sender, engine::ButtonEvent event);
  void onClickPuzzle(engine::Object* sender, engine::ButtonEvent event);
  void onClickCampaign(engine::Object* sender, engine::ButtonEvent event);

  /// The controller's score and high-score key, copied in by the play screen (not shown).
  int mScore = 0;
  std::string mHighScoreKey;
  /// The help screen was pushed from the pause screen.
  bool mHelpShown = false;

  // ---- Members bound from "Pause.ccbi" (only the sound button, the advert area and the sprite
  // are used) ----
  engine::PushButton* soundButton = nullptr;
  engine::TextLabel* detailLabel = nullptr;
  engine::Node* bestScoreParent = nullptr;
  engine::Node* bestScoreTitle = nullptr;
  engine::Node* adParent = nullptr;
  engine::Sprite* animeSpr = nullptr;
};
