// The badge calendar.
#include "BadgeCalendarScene.h"

#include <algorithm>
#include <vector>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/PushButton.h"

namespace act = engine::act;

namespace {

// Draws a month as a grid of days and marks each day that has a stored row with a badge chosen by
// that row's count. Both factories load the layout and then call onLoad, which reads today's date
// and passes its month to applyCalendar; the paging buttons call applyCalendar again with a
// neighbouring month. It rebuilds the grid, has drawDay fill the days and ends with updatePaging,
// which works from the shown and today's month. popupMode must be set before onLoad, since it
// decides on the slide-in, and later on closing and the banner.
constexpr const char* kPopupFile = "PopupBadgeCalendar.ccbi";
constexpr float kSlideInSeconds = 0.15f;
constexpr float kSlideOutSeconds = 0.1f;
constexpr uint8_t kDimmed = 127;
constexpr uint8_t kOpaque = 255;
// The day numbers' ink: a dark slate.
constexpr unsigned int kDayNumberColour = 0xFF414152;
constexpr float kDayNumberScale = 0.8f;
// Six week rows only fit when the cells are flattened.
constexpr float kSixRowScaleY = 0.81f;
// The badge has the higher order, so the turning light stays behind it.
constexpr int kBadgeZ = 3;
constexpr int kLightZ = 2;

// The limits are tested from the highest down, so the first match is the right one: 12 gives
// diamond, 7 gold, 1 silver, and a stored row with count 0 bronze.
const char* badgeFor(int count) {
  if (count >= 10) return "badge_diamond";
  if (count >= 5) return "badge_gold";
  if (count >= 1) return "badge_silver";
  return "badge_bronze";
}

void setButtonEnabled(engine::PushButton* button, bool enabled) {
  // updatePaging passes prevButton without testing it, so a layout lacking that button is handled
  // here.
  if (button == nullptr) return;
  button->setEnabled(enabled);
  button->setOpacity(enabled ? kOpaque : kDimmed);
}

}  // namespace

BadgeCalendarScene* BadgeCalendarScene::createLayer(const std::string& file) {
  BadgeCalendarScene* layer = engine::createAutoreleased<BadgeCalendarScene>();
  if (layer == nullptr) return nullptr;
  if (MyHelpers::addLocalizedCcbi(layer, file) == nullptr) return nullptr;
  layer->popupMode = true;
  if (layer->background1 != nullptr) {
    // The popup lies over another screen: the full-screen backdrop goes.
    if (engine::Node* backdrop = layer->background1->getParent()) backdrop->removeFromParent();
    // Cleared because the backdrop has just been taken out; onLoad then skips applyBackground.
    layer->background1 = nullptr;
    layer->background2 = nullptr;
  }
  layer->onLoad();
  return layer;
}

engine::Scene* BadgeCalendarScene::createScene() {
  engine::Scene* scene = engine::Scene::create();
  // popupMode keeps its default of false here, so onLoad slides the panel in and closing changes
  // the scene.
  BadgeCalendarScene* layer = engine::createAutoreleased<BadgeCalendarScene>();
  if (scene == nullptr || layer == nullptr) return nullptr;
  if (MyHelpers::addLocalizedCcbi(layer, kPopupFile) == nullptr) return nullptr;
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

engine::ControlHandler BadgeCalendarScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Member = void (BadgeCalendarScene::*)(engine::Object*, engine::ButtonEvent);
  static const std::pair<const char*, Member> handlers[] = {
      {"onClickClose", &BadgeCalendarScene::onClickClose},
      {"onClickPrev", &BadgeCalendarScene::onClickPrev},
      {"onClickNext", &BadgeCalendarScene::onClickNext},
      {"onClickHelp", &BadgeCalendarScene::onClickHelp},
      {"onClickHelpClose", &BadgeCalendarScene::onClickHelpClose},
  };
  for (const auto& [handlerName, member] : handlers) {
    if (name != handlerName) continue;
    // A C++17 lambda cannot capture a structured binding, hence the copy. The handler also holds a
    // plain pointer to this layer and must not be called after the layer is gone.
    const Member chosen = member;
    return
        [this, chosen](engine::Object* sender, engine::ButtonEvent event) { (this->*chosen)(sender, event); };
  }
  return nullptr;
}

bool BadgeCalendarScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/BadgeCalendarScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "animeSpr") return engine::bindTyped(node, animeSpr, kFile, kFunction, 60);
  if (name == "monthLabel") return engine::bindTyped(node, monthLabel, kFile, kFunction, 61);
  if (name == "calendarParent") return engine::bindTyped(node, calendarParent, kFile, kFunction, 62);
  if (name == "helpView") return engine::bindTyped(node, helpView, kFile, kFunction, 63);
  if (name == "helpCloseButton") return engine::bindTyped(node, helpCloseButton, kFile, kFunction, 64);
  if (name == "popup") return engine::bindTyped(node, popup, kFile, kFunction, 65);
  if (name == "light") return engine::bindTyped(node, light, kFile, kFunction, 66);
  if (name == "prevButton") return engine::bindTyped(node, prevButton, kFile, kFunction, 67);
  if (name == "nextButton") return engine::bindTyped(node, nextButton, kFile, kFunction, 68);
  if (name == "background1") return engine::bindTyped(node, background1, kFile, kFunction, 69);
  if (name == "background2") return engine::bindTyped(node, background2, kFile, kFunction, 70);
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, 71);
  return false;
}

void BadgeCalendarScene::onLoad() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (background1 != nullptr && background1->isVisible())
    PlayScene::applyBackground(background1, background2);
  // The sheets are added before applyCalendar runs, because it asks for sprite frames by name.
  engine::FrameAtlas::instance().addSheet("08_Award.plist");
  engine::FrameAtlas::instance().addSheet("png4444_2.plist");
  // Today is read once per opening. The today mark and the paging limit keep using these values
  // even if midnight passes meanwhile.
  MyHelpers::getToday(&todayYear, &todayMonth, &todayDay);
  applyCalendar(todayYear, todayMonth);
  // NOTE: a queued popup's panel is slid in by the popup queue when it is shown over its opener's
  // screen; sliding it here as well would start the queue's slide from below the screen and leave
  // the panel there.
  if (popupMode) return;
  if (popup == nullptr || popup->getParent() == nullptr) return;
  // The layout's position is the end of the slide and must be read before the next step overwrites
  // it. A panel 400 high starts at y -200.
  const engine::Vec2 target = popup->getPosition();
  popup->setPosition(popup->getParent()->getBoundingBox().size.width / 2,
                     -popup->getBoundingBox().size.height / 2);
  popup->runAction(act::glideTo(kSlideInSeconds, target));
}

void BadgeCalendarScene::applyCalendar(int year, int month) {
  shownYear = year;
  shownMonth = month;
  // Without a grid node the shown month is already stored, but the title and the paging buttons
  // stay as they were.
  if (calendarParent == nullptr) return;
  const int first = MyHelpers::getDayOfWeek(year, month, 1);
  const int last = MyHelpers::getLastDayFromYearMonth(year, month);

  // Walks a copy of the list, since removing a child changes the parent's own.
  const std::vector<engine::Node*> children = calendarParent->getChildren();
  for (engine::Node* child : children) {
    // The light is a layout node that drawDay moves and reuses, so it must survive the redraw.
    if (child != light) child->removeFromParent();
  }

  const engine::Size area = calendarParent->getBoundingBox().size;
  // Rounded down to whole units: a width of 500 gives cells of 71 and leaves 3 over at the right.
  const int cellWidth = static_cast<int>(area.width / 7);
  const int weeks = MyHelpers::getWeeksOfMonth(year, month);
  const int rowHeight = static_cast<int>(area.height / static_cast<float>(weeks));

  if (monthLabel != nullptr) {
    monthLabel->setText(MyHelpers::formatString("%d", year) + LocalizedString("年") +
                        MyHelpers::formatString("%d", month) + LocalizedString("月"));
  }

  // Day 31 closes the range for short months too. Rows are matched by exact date below, so a bound
  // past the month's end adds no day.
  const std::vector<DatabaseManager::DateCount> rows = DatabaseManager::getInstance()->getClearedWithDates(
      MyHelpers::formatString("%04d%02d01", year, month), MyHelpers::formatString("%04d%02d31", year, month));
  const bool todaysMonth = year == todayYear && month == todayMonth;

  // Centre of the top row; later rows subtract from it. A height of 305 with 5 weeks gives rows of
  // 61 and a first y of 275.
  float y = static_cast<float>(static_cast<int>(area.height - static_cast<float>(rowHeight / 2)));
  // Stays -1 until the column of the first weekday, then counts on past the month's end to fill
  // the last week. With first 3 and last 30, the rows end at day 4, 11, 18, 25 and 32, and the
  // loop stops after five rows.
  int day = -1;
  while (day < last) {
    float x = static_cast<float>(cellWidth / 2);
    for (int column = 0; column < 7; ++column) {
      if (column == first && day < 0) {
        day = 1;
      } else if (day > 0) {
        ++day;
      }
      const bool isToday = todaysMonth && day == todayDay;
      engine::Sprite* cell =
          engine::Sprite::createWithSpriteFrameName(isToday ? "calendar_bg_today" : "calendar_bg");
      if (cell != nullptr) {
        cell->setPosition(x, y);
        if (weeks >= 6) {
          cell->setScaleX(1.0f);
          cell->setScaleY(kSixRowScaleY);
        }
        // Cells before day 1 and after the last day are drawn dimmed and get no number or badge.
        if (day < 1 || day > last) cell->setOpacity(kDimmed);
        calendarParent->addChild(cell);
      }
      if (day >= 1 && day <= last) {
        // Padded like the query's bounds, because the match is by equal text: 5 March 2024 is
        // "20240305".
        const std::string date = MyHelpers::formatString("%04d%02d%02d", year, month, day);
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&date](const auto& row) { return row.first == date; });
        // A negative count is treated like a missing row, so drawDay shows the number instead of a
        // badge.
        const bool hasRow = found != rows.end() && found->second >= 0;
        drawDay(engine::Vec2(x, y), day, hasRow ? found->second : -1, hasRow, isToday);
      }
      x += static_cast<float>(cellWidth);
    }
    y -= static_cast<float>(rowHeight);
    // A first weekday the system could not tell would never start the count.
    if (day < 0) break;
  }
  updatePaging();
}

void BadgeCalendarScene::drawDay(engine::Vec2 at, int day, int count, bool hasRow, bool isToday) {
  if (!hasRow) {
    std::vector<engine::Sprite*> digits;
    // The list starts empty for each day, so the tint and scale below touch only the digits the
    // helper puts in it.
    MyHelpers::applyNumberAndInitCenter(calendarParent, at, 2, digits, day, "text2_l_%d");
    for (engine::Sprite* digit : digits) {
      digit->setColor(MyHelpers::color2Color3B(kDayNumberColour));
      digit->setScale(kDayNumberScale);
    }
    return;
  }
  engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(badgeFor(count));
  if (badge == nullptr) return;
  badge->setPosition(at);
  calendarParent->addChild(badge);
  if (light == nullptr || !isToday) return;
  light->setPosition(at);
  // A redraw of this month starts the rotation again; the old one must not add to it.
  light->stopAllActions();
  light->runAction(act::forever(act::turnBy(1.0f, 20.0f)));
  light->setLocalZOrder(kLightZ);
  badge->setLocalZOrder(kBadgeZ);
}

void BadgeCalendarScene::updatePaging() {
  // Without a next button neither paging button is updated.
  if (nextButton == nullptr) return;
  // Paging forward ends at today's month.
  setButtonEnabled(nextButton, !(shownYear == todayYear && shownMonth == todayMonth));
  int year = shownYear;
  int month = shownMonth;
  // The helper changes the values it is given, so it works on copies and the shown month stays
  // put.
  MyHelpers::getPrevMonth(&year, &month);
  // Asks for a row anywhere up to the end of the previous month, not just in it, so an empty month
  // does not block the way to older ones. With March 2024 shown, the upper bound is "20240231".
  setButtonEnabled(prevButton, DatabaseManager::getInstance()->isExistClearedWithDates(
                                   "00000101", MyHelpers::formatString("%04d%02d31", year, month)));
}

void BadgeCalendarScene::onClickPrev(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  int year = shownYear;
  int month = shownMonth;
  MyHelpers::getPrevMonth(&year, &month);
  // There is no limit check here; the bound lies in the button state that updatePaging sets after
  // each redraw.
  applyCalendar(year, month);
}

void BadgeCalendarScene::onClickNext(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  int year = shownYear;
  int month = shownMonth;
  MyHelpers::getNextMonth(&year, &month);
  applyCalendar(year, month);
}

void BadgeCalendarScene::onClickHelp(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (helpView == nullptr || helpView->isVisible()) return;
  helpView->setVisible(true);
  // The close button is a separate member, so it is switched together with the view here and in
  // onClickHelpClose.
  if (helpCloseButton != nullptr) helpCloseButton->setVisible(true);
}

void BadgeCalendarScene::onClickHelpClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (helpView == nullptr || !helpView->isVisible()) return;
  helpView->setVisible(false);
  if (helpCloseButton != nullptr) helpCloseButton->setVisible(false);
}

void BadgeCalendarScene::onClickClose(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // The popup form only removes itself; the full-screen form goes on to a new play scene.
  if (popupMode) {
    MyHelpers::removePopupLayer(this);
    return;
  }
  // With no panel to slide out, the scene changes at once.
  if (popup == nullptr || popup->getParent() == nullptr) {
    MyHelpers::replaceScene(PlayScene::createScene());
    return;
  }
  // The panel leaves a little further than it came in: 400 high, it ends at y -240 instead of
  // -200.
  const engine::Vec2 away(popup->getParent()->getBoundingBox().size.width / 2,
                          -0.6f * popup->getBoundingBox().size.height);
  popup->runAction(act::chain({act::glideTo(kSlideOutSeconds, away),
                               act::call([] { MyHelpers::replaceScene(PlayScene::createScene()); })}));
}

void BadgeCalendarScene::anime() {
  if (animeSpr == nullptr) return;
  std::vector<engine::IntervalAction*> frames;
  for (int i = 1; i <= 7; ++i) {
    const std::string frame = MyHelpers::formatString("popup_bg_chara_%d", i);
    engine::Sprite* sprite = animeSpr;
    // The action runs long after this loop, so it holds its own copies of the sprite pointer and
    // the frame name.
    frames.push_back(act::call([sprite, frame] { sprite->setSpriteFrame(frame); }));
    frames.push_back(act::wait(0.15f));
  }
  // Seven frames of 0.15 s make a round of 1.05 s.
  animeSpr->runAction(act::forever(act::chain(frames)));
}

void BadgeCalendarScene::createAd() {
  if (popupMode || adParent == nullptr || !GameUser::getInstance()->bannerUse) return;
  const engine::Rect box = adParent->getBoundingBox();
  // An existing banner is moved to this screen's place rather than a second one being created.
  if (sAdhandle != AdHandle{}) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

void BadgeCalendarScene::removeAllAd(bool withBanner) {
  // createAd makes no banner in popup mode, so there is none of its own to remove.
  if (popupMode) return;
  MyBaseScene::removeAllAd(withBanner);
}
