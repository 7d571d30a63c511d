// The records popup: one game kind's statistics at a time (cleared deals out of 1000 with a bar,
// games played, clears and the clear rate, average time and score, the current and longest streak),
// paged through the app's kinds with two arrows.
#pragma once

#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

class MyRecordScene : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The popup form, built from "PopupMyRecord.ccbi" and loaded; the caller queues it.
  static MyRecordScene* createLayer();
  /// The screen form: a scene with the background kept. No screen opens it.
  static engine::Scene* createScene();
  /// The one call the menus use: the popup queued over `parent` (the running scene when null).
  static MyRecordScene* open(engine::Node* parent);

  /// Opening sound, the background of the screen form, the kind last chosen, its figures, the slide.
  void onLoad();
  /// Fills every label and the bar for the kind at mGameIndex.
  void applyPlayInfo();
  /// The flipbook of "popup_bg_chara_1" to "_7" on "animeSpr", for ever. No screen calls it.
  void anime();

  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickPrev(engine::Object* sender, engine::ButtonEvent event);
  void onClickNext(engine::Object* sender, engine::ButtonEvent event);

  void createAd() override;
  void removeAllAd(bool withBanner) override;
  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  bool mIsPopup = false;
  int mGameIndex = -1;
  float mBarWidth = 0;

  engine::TextLabel* titleLabel = nullptr;
  engine::TextLabel* clearedCountLabel = nullptr;
  engine::TextLabel* clearedDealLabel = nullptr;
  engine::TextLabel* playCountLabel = nullptr;
  engine::TextLabel* timeLabel = nullptr;
  engine::TextLabel* scoreLabel = nullptr;
  engine::TextLabel* maxLabel = nullptr;
  engine::TextLabel* currentLabal = nullptr;
  engine::Node* calendarParent = nullptr;
  engine::Node* prevButton = nullptr;
  engine::Node* nextButton = nullptr;
  engine::Node* helpView = nullptr;
  engine::Node* popup = nullptr;
  engine::Node* light = nullptr;
  engine::Node* helpCloseButton = nullptr;
  engine::Sprite* background1 = nullptr;
  engine::Sprite* background2 = nullptr;
  engine::Node* clearedCountParent = nullptr;
  engine::Sprite* bar = nullptr;
  engine::Node* adParent = nullptr;
  engine::Sprite* animeSpr = nullptr;

 private:
  /// Plays that have ended for the kind: a saved game of this kind counts as played but is not over.
  static int endedPlays(int kind, int plays);
};
