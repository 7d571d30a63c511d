// The badge calendar: one month of daily stamps, a badge on every day the app kept a row for, its
// metal growing with the games cleared that day; paging to earlier months and back.
#pragma once

#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/layout/Binding.h"

namespace engine {
class PushButton;
class Sprite;
class TextLabel;
}  // namespace engine

/// The badge calendar, as a queued popup or as a screen of its own.
class BadgeCalendarScene : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The popup built from the named layout file (backdrop dropped) and loaded; the opener queues it.
  /// Null when the file cannot be read.
  static BadgeCalendarScene* createLayer(const std::string& file);
  /// The full-screen form from "PopupBadgeCalendar.ccbi", backdrop kept, loaded.
  static engine::Scene* createScene();

  /// Opening sound, backdrop, sheets, today's month, and the slide-in of "popup".
  void onLoad();
  /// Draws the month's grid, title and paging buttons.
  void applyCalendar(int year, int month);

  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickPrev(engine::Object* sender, engine::ButtonEvent event);
  void onClickNext(engine::Object* sender, engine::ButtonEvent event);
  void onClickHelp(engine::Object* sender, engine::ButtonEvent event);
  void onClickHelpClose(engine::Object* sender, engine::ButtonEvent event);
  /// The figure animation of "animeSpr", forever.
  void anime();

  /// The banner over "adParent", in the full-screen form only.
  void createAd() override;
  /// The screen's removal in the full-screen form; nothing in popup mode.
  void removeAllAd(bool withBanner) override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::Sprite* animeSpr = nullptr;
  engine::TextLabel* monthLabel = nullptr;
  engine::Node* calendarParent = nullptr;
  engine::Node* helpView = nullptr;
  engine::Node* helpCloseButton = nullptr;
  engine::Node* popup = nullptr;
  engine::Node* light = nullptr;
  engine::PushButton* prevButton = nullptr;
  engine::PushButton* nextButton = nullptr;
  engine::Sprite* background1 = nullptr;
  engine::Sprite* background2 = nullptr;
  engine::Node* adParent = nullptr;

  int shownYear = -1;
  int shownMonth = -1;
  int todayYear = -1;
  int todayMonth = -1;
  int todayDay = -1;
  /// True when built by createLayer.
  bool popupMode = false;

 private:
  /// Draws one day's cell content: its badge, or its number when it has no row.
  void drawDay(engine::Vec2 at, int day, int count, bool hasRow, bool isToday);
  /// Paging buttons for the shown month.
  void updatePaging();
};
