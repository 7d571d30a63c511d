// GameUser: the daily check against the service, the daily stamp with its badge calendar, and the
// network-error popup shown when the check (or the life recovery) fails.
#include "GameUser.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/ErrorScene.h"
#include "Classes/screens/PlayScene.h"
#include "GameUserPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

// Without a new server date, the check goes to the service at most every 4 hours.
constexpr double kDailyCheckSpacing = 4 * 60 * 60;
constexpr float kErrorPopupDelay = 0.2f;
constexpr const char* kDailyDayKey = "daily.present.day";

}  // namespace

void GameUser::tryDailyPresentItem(engine::Node* node, bool refreshServerTime) {
  (void)node;
  if (userId.empty()) return;
  const double now = MyHelpers::getCurrentTime();
  if (refreshServerTime) updateServerTime([](bool) {});
  if (now - lastDailyPresentTime < kDailyCheckSpacing && sPrevDay == sToday) return;
  sPrevDay = sToday;
  lastDailyPresentTime = now;
  // Whatever the own items answer, the document comes next; the live object takes each answer.
  getOwnItems([](bool, const OwnItems&) {
    getInstance()->loadAppParams([](bool ok) { getInstance()->finishDailyCheck(ok); });
  });
}

void GameUser::finishDailyCheck(bool ok) {
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (!ok || sToday.empty()) {
    addErrorPopup(scene);
    return;
  }
  if (player_prefs::readString(kDailyDayKey, "") == sToday) return;
  if (PlayScene::firstFlow != 0) {
    // The guidance runs: look again at the next call instead of stamping the day now.
    lastDailyPresentTime = 0;
    sPrevDay.clear();
    return;
  }
  if (!MyHelpers::canAddPopupScene(scene)) return;
  MyUserDefault::getInstance()->setStringForKey(kDailyDayKey, sToday);
  if (DatabaseManager::getInstance()->isExistClearedAndMake0(DatabaseManager::createClearedDateNow())) return;
  if (BadgeCalendarScene* calendar = BadgeCalendarScene::createLayer("PopupDailyBadgeCalendar.ccbi")) {
    MyHelpers::addPopupLayer(scene, calendar);
  }
}

void GameUser::addErrorPopup(engine::Scene* scene) {
  if (!MyHelpers::canAddPopupScene(scene)) return;
  engine::Ref<engine::Scene> target(scene);
  MyHelpers::delay(
      kErrorPopupDelay,
      [target] {
        ErrorScene* popup = ErrorScene::createLayer();
        if (popup == nullptr) return;
        MyHelpers::addPopupLayer(target.get(), popup);
        popup->onLoad();
      },
      scene);
}
