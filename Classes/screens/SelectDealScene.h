// The deal chooser: the numbered deals of one game kind as a grid of squares, 100 to a page, with
// the cleared deals shown open and the selected one highlighted. A tap selects a deal, a second tap
// (or the play button) starts it; a quick horizontal swipe turns the page.
//   SelectDealScene.cpp         building the screen, the kind's set-up, the buttons, back key, adverts
//   SelectDealScenePages.cpp    the page of squares, its cleared marks and the page turns
//   SelectDealSceneTouches.cpp  taps and swipes, and starting the selected deal
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/menus/DealInfoScene.h"
#include "engine/base/Object.h"
#include "engine/layout/Binding.h"
#include "engine/scene/Sprite.h"

namespace engine {
class JsonNode;
class PushButton;
class TextLabel;
class Touch;
class MenuEntry;
class Texture;
}  // namespace engine

/// One square of the grid; its tag is the deal index it shows.
class MySprite : public engine::Sprite {
 public:
  static MySprite* createWithSpriteFrameName(const std::string& frameName);
  /// The deal is cleared and the square shows its open frame.
  bool mOpened = false;
  /// "square_open1" or "square_open2".
  std::string mOpenFrame;
};

class SelectDealScene : public MyBaseScene,
                        public engine::HandlerResolver,
                        public engine::MemberBinder,
                        public DealPanelMembers {
 public:
  static constexpr const char* kLayoutFile = "SelectDeal.ccbi";
  /// The sheet of the square frames.
  static constexpr const char* kSquareSheet = "06_Deal_Select.plist";
  /// Deals on one page, and squares in one row of it.
  static constexpr int kDealsPerPage = 100;
  static constexpr int kColumns = 10;
  /// The tint of a closed square.
  static constexpr engine::Color3B kClosedTint{223, 182, 0};
  /// A swipe must begin within this time after the touch-down.
  static constexpr double kSwipeWindowSeconds = 0.2;
  /// Movement below this (in inches) is still a tap.
  static constexpr float kTapSlopInches = 0.04375f;
  /// A swipe covers this share of the smaller window side.
  static constexpr float kSwipeShare = 0.1f;

  /// A scene built from "SelectDeal.ccbi" whose last child is the chooser, not loaded yet: the
  /// opener sets mGameKind and calls onLoad.
  static engine::Scene* createScene();
  static SelectDealScene* create();
  /// The chooser now alive, or null.
  static SelectDealScene* sCurrentScene;
  /// The preference key of the deal last chosen for a kind.
  static std::string lastDealKey(int kind);

  void onLoad();
  void setup();
  void updatePage(engine::Node* grid, float marksDelay);
  void updatePageWithAnime(bool toNext);
  /// 3 turns to the next page, 4 to the previous one; other directions do nothing.
  void onFlick(int direction);
  /// Moves the selection to the deal and refreshes the information panel: its number, best time,
  /// and the ranking and statistics requests, whose answers fill it (SelectDealScenePanel.cpp).
  void applyDealInfo(int deal);
  void onClickDeal(MySprite* square);
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  void onBackKey() override;
  void createAd() override;
  void onEnter() override;
  void onExit() override;

  void onTouchesBegan(const std::vector<engine::Touch*>& touches);
  void onTouchesMoved(const std::vector<engine::Touch*>& touches);
  void onTouchesEnded(const std::vector<engine::Touch*>& touches);

  // ---- Handlers ----
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickLeft(engine::Object* sender, engine::ButtonEvent event);
  void onClickRight(engine::Object* sender, engine::ButtonEvent event);
  void onClickLeaderBoard(engine::Object* sender, engine::ButtonEvent event);
  void onClickPlay(engine::Object* sender, engine::ButtonEvent event);
  void onClickGameList(engine::Object* sender, engine::ButtonEvent event);
  void onClickShare(engine::Object* sender, engine::ButtonEvent event);
  void onClickPageDot(engine::Object* sender);
  /// The game-kind chooser's answer: n < 0 nothing, 20 the recommendation page, else kind entry n.
  void onGameKindChosen(int n);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  engine::MenuHandler resolveMenu(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  // ---- Members bound from the layout ----
  engine::Node* menu = nullptr;
  engine::Node* adParent = nullptr;
  engine::Node* adParentTop = nullptr;
  engine::Node* lifePanel = nullptr;
  engine::Node* scrollViewParent = nullptr;
  engine::Node* totalParent = nullptr;
  engine::Sprite* buttonArea = nullptr;
  engine::PushButton* leftButton = nullptr;
  engine::PushButton* rightButton = nullptr;
  engine::PushButton* leftButtonUnder = nullptr;
  engine::PushButton* rightButtonUnder = nullptr;
  engine::TextLabel* title = nullptr;
  engine::Sprite* totalTitle = nullptr;
  engine::Sprite* bgRankingOff = nullptr;
  engine::TextLabel* rankingOffMyBest = nullptr;

  // ---- State ----
  int mGameKind = 0;
  int mDealCount = 1000;
  int mPageCount = 0;
  int mPage = 0;
  std::vector<MySprite*> mSquares;
  int mSquareSize = 0;
  int mSquareGap = 0;
  engine::Vec2 mGridHome;
  int mSelectedDeal = -1;
  int mSelectedDealId = -1;
  bool mStarted = false;
  std::string mPageSheet;
  engine::Size mRankImageSize;
  std::function<void(int deal)> mStartCallback;
  std::function<void()> mRefreshCallback;

  double mTouchDownTime = 0;
  engine::Vec2 mTouchDownPoint;
  bool mMoved = false;

 private:
  void revealClearedSquares();
  void startSelectedDeal(int deal);
  void startDealNow(int deal);
  /// Re-dresses a square as closed, open or selected.
  void dressSquare(MySprite* square, bool selected);
  /// The square showing the deal on the page shown, or null.
  MySprite* squareOfDeal(int deal) const;
  void moveBanner(engine::Node* area);
  /// Puts a page picture decoded earlier by this screen back into the texture store, so that
  /// loading its sheet again does not decode it again.
  void reusePagePicture(const std::string& sheet) const;
  void keepPagePicture(const std::string& sheet);

  /// The page pictures this screen decoded last, newest at the back; the sheets' frames still
  /// leave the frame cache as each page goes.
  std::vector<std::pair<std::string, engine::Ref<engine::Texture>>> mPagePictures;
  void onRankingReply(bool ok, const engine::JsonNode* reply);
  void onGameDataReply(int status, const engine::JsonNode* reply);
  /// How this chooser dresses its ranking rows.
  DealPanels::RowStyle rowStyle();
};
