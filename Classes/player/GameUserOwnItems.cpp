// GameUser: the own items. The service keeps none for this app; the request only brings the
// server time up to date.
#include "GameUser.h"

#include <utility>

void GameUser::getOwnItems(OwnItemsCallback callback) {
  static const std::map<int, GameItem> kNone;
  if (userId.empty()) {
    ownItemsUnavailable = true;
    if (callback) callback(false, kNone);
    return;
  }
  updateServerTime([callback = std::move(callback)](bool) {
    if (callback) callback(true, kNone);
  });
}
