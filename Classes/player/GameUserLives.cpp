// GameUser: the life counter, its recovery by server time, and the reminder notifications planned
// when the app leaves the foreground.
#include "GameUser.h"

#include <algorithm>
#include <cstdint>

#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "GameUserDocument.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"

double GameUser::sAppActiveTime = 0;

namespace {

constexpr int kFirstReminder = 1;
// Every cancel covers ids 1 to 10, so no more reminders are planned than a cancel can take back.
constexpr int kLastReminder = 10;

MyUserDefault& prefs() {
  return *MyUserDefault::getInstance();
}

}  // namespace

int64_t GameUser::syncedServerTime() const {
  // Before the first server-time reply there is no server time: no period can start from it.
  if (sToday.empty()) return 0;
  return static_cast<int64_t>(MyHelpers::strDateTimeTo19700101Sec(sToday + " " + sTime));
}

int64_t GameUser::getNow() const {
  const int64_t synced = syncedServerTime();
  if (serverTimeSyncClock == 0 || serverTimeSyncClock <= sAppActiveTime) return synced;
  return static_cast<int64_t>(static_cast<double>(synced) +
                              (MyHelpers::getCurrentTime() - serverTimeSyncClock));
}

void GameUser::startLifeRecovery() {
  lifeRecoveryStartTime = syncedServerTime();
  serverTimeSyncClock = MyHelpers::getCurrentTime();
  prefs().setDoubleForKey("lifeRecoveryStartTime", static_cast<double>(lifeRecoveryStartTime));
}

void GameUser::endLifeRecovery() {
  lifeRecoveryStartTime = 0;
  serverTimeSyncClock = 0;
  prefs().setDoubleForKey("lifeRecoveryStartTime", 0.0);
}

void GameUser::addLife(const std::function<void(bool)>& callback, int n) {
  const int current = life;
  const int64_t sum = static_cast<int64_t>(current) + n;
  if (sum > maxLife && current < maxLife) {
    life = maxLife;
  } else if (current < 0) {
    life = static_cast<int>(std::max<int64_t>(sum, INT32_MIN));
  } else if (sum < 0 || sum > maxLife) {
    if (callback) callback(false);
    return;
  } else {
    life = static_cast<int>(sum);
  }
  prefs().setIntegerForKey("life", life);
  // A drop below the recovery limit starts the timer, unless one runs already or the server's
  // date is not known yet. At or above the limit no period runs, whatever start is left from the
  // last recovery: measured from that, the first life lost would come back at once.
  const bool periodRuns = lifeRecoveryStartTime != 0 && current >= 0 && current < recoverMaxLife;
  if (n < 0 && life < recoverMaxLife && !periodRuns && !sToday.empty()) startLifeRecovery();
  scheduleLifeNotification();
  if (callback) callback(true);
}

void GameUser::checkLifeRecovery() {
  // An unset life gets its first count from the app parameters, never from the timer; and without a
  // running period there is nothing to measure from.
  if (life < 0 || lifeRecoveryStartTime == 0) return;
  if (life >= recoverMaxLife) return;
  const int64_t period = lifeRecoverySec;
  if (period <= 0) {
    engine::log(engine::LogPriority::Warn, "GameUser",
                "life recovery period is not positive; no life recovers");
    return;
  }
  const int64_t elapsed = getNow() - lifeRecoveryStartTime;
  if (elapsed < period) return;
  const int64_t periods = std::min<int64_t>(elapsed / period, recoverMaxLife - life);
  lifeRecoveryStartTime += periods * period;
  bool applied = false;
  addLife([&applied](bool ok) { applied = ok; }, static_cast<int>(periods));
  if (applied) {
    startLifeRecovery();
    return;
  }
  addErrorPopup(engine::Runtime::instance().runningScene());
}

int GameUser::getRecoveryLifeSec() const {
  if (life >= recoverMaxLife) return 0;
  const int64_t left = lifeRecoverySec + lifeRecoveryStartTime - getNow();
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

void GameUser::updateLife(std::function<void(bool)> callback) {
  updateServerTime(std::move(callback));
}

void GameUser::recoveryLife(std::function<void(bool)> callback) {
  (void)callback;
  if (userId.empty() || life < 0) return;
  // The server-time reply runs the recovery check itself.
  updateLife([](bool) {});
}

void GameUser::loadNotification(const picojson::value& notification) {
  if (notification.is<picojson::null>()) return;
  const picojson::value& list = app_document::arrayMember(notification, "unuseMessages");
  if (list.is<picojson::array>()) {
    unuseMessages.clear();
    for (const picojson::value& element : list.get<picojson::array>()) {
      if (!element.is<picojson::object>()) {
        engine::log(engine::LogPriority::Warn, "GameUser",
                    "app parameters: a reminder is not an object; skipped");
        continue;
      }
      NotificationItem item;
      item.hour = app_document::readFloat(element, "hour", 0);
      item.ja = app_document::readString(element, "ja", "");
      item.en = app_document::readString(element, "en", "");
      const int index = static_cast<int>(unuseMessages.size());
      prefs().setFloatForKey(MyHelpers::formatString("unuseMessage.hour.%d", index), item.hour);
      prefs().setStringForKey(MyHelpers::formatString("unuseMessage.ja.%d", index), item.ja);
      prefs().setStringForKey(MyHelpers::formatString("unuseMessage.en.%d", index), item.en);
      unuseMessages.push_back(std::move(item));
    }
  }
  MyOSService::cancelAllLocalNotification(kFirstReminder, kLastReminder);
}

void GameUser::scheduleUnuseNotification() {
  MyOSService::cancelAllLocalNotification(kFirstReminder, kLastReminder);
  if (!GameOptions::getInstance()->notificationEnabled) return;
  const bool japanese = engine::Device::language() == engine::Language::Japanese;
  const int count = std::min(static_cast<int>(unuseMessages.size()), kLastReminder);
  for (int i = 0; i < count; ++i) {
    const NotificationItem& item = unuseMessages[static_cast<size_t>(i)];
    MyOSService::sendLocalNotification(item.hour * 60.0f * 60.0f, i + kFirstReminder,
                                       japanese ? item.ja : item.en);
  }
}
