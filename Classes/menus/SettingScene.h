// The settings popup: the options tab (sound, music, reminders, ranking and the card games'
// switches), the design tab (card fronts, card backs and table backgrounds, with downloads) and the
// campaign tab, with the close, leaderboard, cloud, share-to-unlock and campaign buttons.
//
//   SettingScene.cpp        creation, binding, loading, tabs, the option switches, other buttons
//   SettingSceneDesign.cpp  the design rows, selection and design downloads
//   SettingSceneShare.cpp   share to unlock
#pragma once

#include <functional>
#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class ImageMenuEntry;
class MenuEntry;
class PushButton;
}  // namespace engine

/// The settings popup. Opening: createLayer, optionally closeCallback, MyHelpers::addPopupLayer,
/// then onLoad.
class SettingScene : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// Option-change codes handed to the play screen.
  static constexpr int CHANGED_OPTION_CARD = 0;
  static constexpr int CHANGED_OPTION_CARD_BACK = 1;
  static constexpr int CHANGED_OPTION_BACKGROUND = 2;
  static constexpr int CHANGED_OPTION_GAME = 3;
  /// The campaign design number of every kind; never in a row.
  static constexpr int CAMPAIGN_DESIGN_NO = 98;
  static constexpr int TAG_DOWNLOAD_ICON = 101;
  static constexpr int TAG_SELECTED_MARK = 109;
  /// The campaign button's tag.
  static constexpr int TAG_CAMPAIGN_BUTTON = 501;

  /// The popup built from "Setting.ccbi", localised, not yet shown; it becomes the open one.
  static SettingScene* createLayer();
  /// The open settings popup, or null.
  static SettingScene* getInstance();

  /// Switch looks, first-run labels, the last tab, the share and campaign buttons.
  void onLoad();
  /// 0 options, 1 design, 2 or 501 campaign; any other value only clicks.
  void changeTab(int tab);
  void applyStockLocateButton();
  /// Forwards an option-change code to the live play screen, if any.
  void changedOption(int code);
  /// Dresses the tag-501 campaign button under `node` with the campaign's picture when one runs.
  static void loadCampaignButton(engine::Node* node);

  // ---- Option switches ----
  void onClickSE(engine::Object* sender);
  void onClickBGM(engine::Object* sender);
  void onClickNotification(engine::Object* sender);
  void onClickRanking(engine::Object* sender);
  void onClickAutoMove(engine::Object* sender);
  void onClickNGAnime(engine::Object* sender);
  void onClickHighlight(engine::Object* sender);
  void onClickStockLocate(engine::Object* sender);

  // ---- Other buttons ----
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickProfile(engine::Object* sender, engine::ButtonEvent event);
  void onClickCloud(engine::Object* sender, engine::ButtonEvent event);
  void onClickTab(engine::Object* sender, engine::ButtonEvent event);

  // ---- Design tab (SettingSceneDesign.cpp) ----
  void setupDesign();
  void selectCard(int n, bool store);
  void selectCardBack(int n, bool store);
  void selectBackground(int n, bool store);
  void onClickCard(engine::Object* sender, engine::ButtonEvent event);
  void onClickCardBack(engine::Object* sender, engine::ButtonEvent event);
  void onClickBackground(engine::Object* sender, engine::ButtonEvent event);
  void onClickDownloadTest(engine::Object* sender, engine::ButtonEvent event);
  void onClickDownloadTest2(engine::Object* sender, engine::ButtonEvent event);
  void onClickDownloadTest3(engine::Object* sender, engine::ButtonEvent event);

  // ---- Share to unlock (SettingSceneShare.cpp) ----
  void onClickHelp(engine::Object* sender, engine::ButtonEvent event);
  /// Opens "ShareUnlock.ccbi" on `parent`; the chosen network gets a post about the deal.
  static void goShare(engine::Node* parent, int kind, int dealNumber, std::function<void()> callback);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  engine::MenuHandler resolveMenu(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  ~SettingScene() override;
  void onEnter() override;
  void onExit() override;

  /// Run after the close or share button's slide-out; empty unless the creator sets it.
  std::function<void()> closeCallback;

  engine::MenuEntry* soundButton = nullptr;
  engine::MenuEntry* bgmButton = nullptr;
  engine::MenuEntry* notificationButton = nullptr;
  engine::MenuEntry* rankingButton = nullptr;
  engine::MenuEntry* autoMoveButton = nullptr;
  engine::MenuEntry* ngAnimeButton = nullptr;
  engine::MenuEntry* highlightButton = nullptr;
  engine::ImageMenuEntry* stockLocateButton = nullptr;
  engine::PushButton* cloudButton = nullptr;
  engine::PushButton* optionsTab = nullptr;
  engine::PushButton* designTab = nullptr;
  engine::PushButton* campaignTab = nullptr;
  engine::PushButton* helpButton = nullptr;
  engine::Node* optionPage = nullptr;
  engine::Node* designPage = nullptr;
  engine::Node* campaignPage = nullptr;
  engine::Node* cardParent = nullptr;
  engine::Node* cardBackParent = nullptr;
  engine::Node* backgroundParent = nullptr;
  engine::Node* firstFlowLabels = nullptr;

  /// The content nodes of the three design rows, made by setupDesign.
  engine::Node* cardContainer = nullptr;
  engine::Node* cardBackContainer = nullptr;
  engine::Node* backgroundContainer = nullptr;

 private:
  /// One of the three design kinds of the design tab.
  enum class Design { CardFront, CardBack, Background };
  struct RowSpec;
  static const RowSpec& rowSpec(Design design);
  void buildRow(Design design, bool sheetLoaded);
  void select(Design design, int n, bool store);
  void onClickDesign(Design design, engine::Object* sender);
  void askDownload(Design design, int n);
  void downloadTest(Design design);
  engine::Node*& containerOf(Design design);
  engine::Node* placeOf(Design design) const;
  static int& currentNumber(Design design);
  /// Whether downloadable design n of a kind is recorded and its file is there.
  static bool isOnDisk(Design design, int n);
};
