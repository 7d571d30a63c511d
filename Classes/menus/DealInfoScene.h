// The deal information popup: the kind's name, the deal number, the player's best time, how many
// players played and cleared the deal by the web service's count, the player's place and the top
// three of the deal's online ranking, with buttons for the platform leaderboard and a replay.
//   DealInfoScene.cpp       the popup, its load step, its replies and buttons
//   DealInfoSceneStats.cpp  the deal statistics request and the figures shared with the toast and
//                           the deal chooser, the best-time text, the ranking rows and the members
//                           the three panels share
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/layout/Binding.h"

namespace engine {
class JsonNode;
class Sprite;
class TextLabel;
}  // namespace engine

/// The played and cleared counts of one deal, as the web service reports them.
struct DealStatistics {
  /// Players who cleared the deal.
  int cleared = 0;
  /// Players who played it: never below the cleared count.
  int players = 0;

  /// Reads "list"[0] / "gameDatas"; 0 and 0 when the status is not 200, the body did not parse or
  /// the path is missing (each refusal logged).
  static DealStatistics fromReply(int status, const engine::JsonNode* root);
  /// "%d/%d" of cleared and players.
  std::string countText() const;
  /// "0%" without players, else the rounded share of clears.
  std::string percentageText() const;
  /// The system font size for a count text: 12 up to 11 characters, else 10.5.
  static float countFontSize(const std::string& countText);
  /// Shows both figures in the labels (either may be null) and makes them visible.
  void show(engine::TextLabel* countLabel, engine::TextLabel* percentageLabel) const;

  /// Posts the deal statistics request for the kind and server id; the reply goes to the callback.
  static void request(int kind, int serverId, MyHelpers::TreeReply reply);
};

/// Shared pieces of the deal panels (popup, toast, chooser).
namespace DealPanels {
/// "---" without a best time, else minutes, seconds and hundredths of the stored hundredths.
std::string bestTimeText(int hundredths);
/// How a ranking row's score label and its profile image are dressed.
struct RowStyle {
  std::string scoreFont;
  /// Runs once the profile image has been fetched and cached for the row's sprite (the caller
  /// checks that its screen is still live and sizes the sprite).
  std::function<void(engine::Sprite* image, const std::string& path)> imageLoaded;
};
/// Fills one ranking row from its entry (nickname label tag 2, score label tag 3) and starts its
/// profile image download; answers the entry's place, or -1 when the entry or the labels are missing.
int applyRanking(engine::Node* row, const engine::JsonNode* entry, const std::string& imageName,
                 engine::Sprite* image, const RowStyle& style);
/// The object member, when it is an object; null otherwise.
const engine::JsonNode* objectMember(const engine::JsonNode* node, const std::string& name);
/// The first element of the array member, when it is an array with an element; null otherwise.
const engine::JsonNode* firstElement(const engine::JsonNode* node, const std::string& name);
}  // namespace DealPanels

/// The layout members the deal panels share by name, and the steps that fill them alike.
class DealPanelMembers {
 public:
  engine::Node* rankingMyScore = nullptr;
  engine::Node* rankingFirst = nullptr;
  engine::Node* rankingSecond = nullptr;
  engine::Node* rankingThird = nullptr;
  engine::Node* ranking = nullptr;
  engine::TextLabel* rankingMyScoreRankLabel = nullptr;
  engine::TextLabel* dealIdLabel = nullptr;
  engine::TextLabel* clearedPercentageLabel = nullptr;
  engine::TextLabel* playCountLabel = nullptr;
  engine::TextLabel* clearedCountInGameLabel = nullptr;

 protected:
  /// Binds the shared member of that name (a wrong type logged against the file and line given);
  /// nothing when the name is not one of them.
  std::optional<bool> bindPanelMember(const std::string& name, engine::Node* node, const char* file,
                                      int line);
  /// "#%04d" of the deal index in the large font.
  void showDealNumber(int dealIndex);
  /// Hides the two figures until the statistics reply shows them.
  void hideFigures();
  /// Hides the figures and the four ranking rows, and remembers the profile-image sprites (the
  /// ranking's children 0 to 3), hiding those of the top three.
  void resetRanking();
  /// The best-time text in the player's row (score label tag 3), in the large font.
  void showBestTime(const std::string& time);
  /// Fills the player's row and place and the top three from the ranking reply; the place label is
  /// made visible when asked (a panel that hides it before).
  void fillRanking(const engine::JsonNode* root, const DealPanels::RowStyle& style, bool revealPlace);

  /// The profile-image sprites of the player's row and of rows 1 to 3.
  engine::Node* mRankImages[4] = {nullptr, nullptr, nullptr, nullptr};
};

class DealInfoScene : public MyBasePopup,
                      public engine::HandlerResolver,
                      public engine::MemberBinder,
                      public DealPanelMembers {
 public:
  static constexpr const char* kLayoutFile = "PopupDealInfo.ccbi";

  /// The popup for the deal, built, localised and loaded; the caller adds it to the popup queue.
  static DealInfoScene* createLayer(int kind, int dealIndex);
  /// The popup now alive; late replies act only while it points at their popup.
  static DealInfoScene* sCurrentScene;

  /// Fills the popup and starts the ranking and statistics requests.
  void onLoad();
  /// Runs the character animation on "animeSpr" (no screen calls it).
  void anime();

  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickLeaderBoard(engine::Object* sender, engine::ButtonEvent event);
  void onClickAutoPlay(engine::Object* sender, engine::ButtonEvent event);
  void onExit() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  engine::MenuHandler resolveMenu(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  int mGameType = -1;
  int mDealIndex = -1;
  int mDealId = -1;
  bool mIsPopup = false;

  // ---- Members bound from the layout ----
  engine::Node* popup = nullptr;
  engine::TextLabel* titleLabel = nullptr;
  engine::Node* autoPlayButton = nullptr;
  engine::Sprite* rankingBack = nullptr;
  engine::Sprite* animeSpr = nullptr;

 private:
  void onStatisticsReply(int status, const engine::JsonNode* root);
  void onRankingReply(bool ok, const engine::JsonNode* root);
  /// How this popup dresses its ranking rows.
  DealPanels::RowStyle rowStyle();
};
