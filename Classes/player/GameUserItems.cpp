// GameUser: the own-items inventory, a placeholder whose fetch only refreshes the server time.
#include "GameUser.h"

#include <cstdio>

#include "Classes/foundation/MyHelpers.h"

// Answers inventory calls without fetching or storing items: a successful getOwnItems hands back
// an empty list. A call without a user id sets ownItemsUnavailable, which makes addOwnItems answer
// false. itemsToString and stringToItems convert between items and one text.
void GameUser::getOwnItems(std::function<void(bool ok, const OwnItems& items)> callback) {
  if (userId.empty()) {
    ownItemsUnavailable = true;
    if (callback) callback(false, {});
    return;
  }
  // The answer does not depend on the server time's outcome, only on the refresh having run.
  updateServerTime([callback](bool) {
    if (callback) callback(true, {});
  });
}

void GameUser::saveOwnItem(std::function<void(bool ok)> callback) {
  if (ownItemsUnavailable) return;
  if (callback) callback(true);
}

void GameUser::useOwnItem(const GameItem& item, std::function<void(bool ok)> callback) {
  (void)item;
  saveOwnItem(std::move(callback));
}

void GameUser::addOwnItems(const OwnItems& items, std::function<void(bool ok)> callback) {
  (void)items;
  if (callback) callback(!ownItemsUnavailable);
}

std::string GameUser::itemsToString() const {
  std::string text;
  for (const auto& [key, item] : ownItems) {
    (void)key;
    // Kind 1, id 5, count 2 and value 0 give "1_5_2_0,".
    text += MyHelpers::formatString("%d_%d_%d_%d,", item.kind, item.itemId, item.count, item.value);
  }
  return text;
}

GameUser::OwnItems GameUser::stringToItems(const std::string& text) {
  OwnItems items;
  for (const std::string& piece : MyHelpers::splitString(text, ",")) {
    GameItem item;
    char separators[3] = {0, 0, 0};
    const int read = std::sscanf(piece.c_str(), "%d%c%d%c%d%c%d", &item.kind, &separators[0], &item.itemId,
                                 &separators[1], &item.count, &separators[2], &item.value);
    // Four numbers and three separators make seven; "1_5_2" reads only five and is skipped.
    if (read != 7) continue;
    // A later piece with the same id replaces the earlier one.
    items[item.itemId] = item;
  }
  return items;
}
