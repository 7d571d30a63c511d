// The top screen and launcher of the app: right after it starts it decides, once, where the player
// goes (the first-run flow, the saved game, or a new game of the kind chosen last); its buttons serve
// the moments in which it stays on screen. It is also the one way into the deal chooser.
#pragma once

#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "engine/layout/Binding.h"

namespace engine {
class PushButton;
class Sprite;
}  // namespace engine

class AppliTopScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The layout file the screen is built from.
  static constexpr const char* kLayoutFile = "AppliTop.ccbi";
  /// The preference holding the index (into Games::getGames()) of the kind chosen last.
  static constexpr const char* kSelectGameKey = "selectGame";
  /// Set by registration: the next start opens play with the first-run guidance.
  static constexpr const char* kNeedTutorialKey = "need.tutorial";

  /// A scene built from "AppliTop.ccbi" whose last child is the top screen; its launch decision is
  /// taken at the first frame after it has started.
  static engine::Scene* createScene();
  static AppliTopScene* create();

  /// The launch decision (run by createScene).
  void onLoad();
  /// While a downloaded campaign runs, its top background and logo dress the screen
  /// (AppliTopSceneCampaign.cpp).
  void showCampaignArt();
  /// One step of the first-run flow: the restore offer, then the tutorial, then the nickname popup.
  void firstFlow();
  /// Opens the deal chooser for the kind in place of the running scene.
  static void toSolitaireDealList(int kind);
  /// True when the scene's last child is a top screen.
  static bool isTopScene(engine::Scene* scene);
  /// Pushes a play screen for the stage (no screen of this app calls it).
  void playGame(int gameId, int stageIndex);
  /// Stage chooser and game list: this app has neither.
  static void replaceStageSelectScene(int gameId, int kind) {
    (void)gameId;
    (void)kind;
  }
  static void toGameList() {}

  /// The kind at the stored "selectGame" index; an index outside the offered kinds (or a kind the
  /// build does not offer) gives the first offered kind, and its index 0 is stored.
  static int selectedKind();

  void updateSoundButton();
  void closeSubMenu();
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  void createAd() override;
  void onBackKey() override;
  void onEnter() override;

  // ---- Click handlers ----
  void onClickPlayStage(engine::Object* sender, engine::ButtonEvent event);
  void onClickHelp(engine::Object* sender, engine::ButtonEvent event);
  void onClickInfo(engine::Object* sender, engine::ButtonEvent event);
  void onClickWorldRanking(engine::Object* sender, engine::ButtonEvent event);
  void onClickGameCenter(engine::Object* sender, engine::ButtonEvent event);
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickSNS(engine::Object* sender, engine::ButtonEvent event);
  void onClickTwitter(engine::Object* sender, engine::ButtonEvent event);
  void onClickLine(engine::Object* sender, engine::ButtonEvent event);
  void onClickFacebook(engine::Object* sender, engine::ButtonEvent event);
  void onClickReview(engine::Object* sender, engine::ButtonEvent event);
  void onClickMoreApp(engine::Object* sender, engine::ButtonEvent event);
  void onClickSound(engine::Object* sender, engine::ButtonEvent event);
  void onClickSetting(engine::Object* sender, engine::ButtonEvent event);
  void onClickPuzzle(engine::Object* sender, engine::ButtonEvent event);
  void onClickGames(engine::Object* sender, engine::ButtonEvent event);
  void onClickStart(engine::Object* sender, engine::ButtonEvent event);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  // ---- Members bound from the layout ----
  engine::Node* adParent = nullptr;
  engine::Node* adParentTop = nullptr;
  engine::PushButton* recommendButton = nullptr;
  engine::PushButton* soundButton = nullptr;
  engine::Node* stageButton = nullptr;
  engine::Node* lifePanel = nullptr;
  engine::PushButton* puzzleButton = nullptr;
  engine::PushButton* startButton = nullptr;
  engine::PushButton* leaderBoardButton = nullptr;
  engine::PushButton* stageButton1 = nullptr;
  engine::PushButton* stageButton2 = nullptr;
  engine::PushButton* stageButton3 = nullptr;
  engine::Node* logo = nullptr;
  engine::Node* ground = nullptr;
  engine::Sprite* background1 = nullptr;
  engine::Sprite* background2 = nullptr;
  engine::Node* copyright = nullptr;

  /// A sub-menu layer is the screen's last child (nothing in this app opens one).
  bool mSubMenuOpen = false;
  /// The launch decision resumes a saved game, so the top music is not started.
  bool mResumingSave = false;

  /// The restore offer has been made in this run (cleared again after a failed restore).
  static bool sGoneRestore;
  /// The tutorial has been shown in this run.
  static bool sGonePageTutorial;

 private:
  /// The step the launch decision takes at the first frame: resume the saved game in a new play
  /// screen, or start a new game of the kind chosen last.
  void resumeSavedGame();
  static void startSelectedKind();
  /// The first-run steps whose screens this build has not got yet go on as their finished answer.
  void showTutorial();
  void showNicknamePopup();
};
