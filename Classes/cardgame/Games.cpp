// The table of game kinds with their name keys, and the kinds each app offers.
#include "Games.h"

#include <array>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"

namespace {

// The rows point at string literals, so the keys that gameNameKey and snsNameKey hand out stay
// valid for the whole run.
struct KindNames {
  int kind;
  const char* name;  // display-name key (half-width parentheses)
  const char* sns;   // share-name key, "" when the kind has none
};

// One row per kind; the numbers are stored and never renumbered.
constexpr std::array<KindNames, 16> kKinds = {{
    {Games::GAME_TYPE_KLONDIKE1, "1枚めくり", "クロンダイク（1枚めくり）"},
    {Games::GAME_TYPE_KLONDIKE3, "3枚めくり", "クロンダイク（3枚めくり）"},
    {Games::GAME_TYPE_DOUBLE_KLONDIKE1, "ダブル(1枚めくり)", "ダブルクロンダイク（1枚めくり）"},
    {Games::GAME_TYPE_DOUBLE_KLONDIKE3, "ダブル(3枚めくり)", "ダブルクロンダイク（3枚めくり）"},
    {Games::GAME_TYPE_FREECELL, "フリーセル", ""},
    {Games::GAME_TYPE_PYRAMID, "ピラミッド", "ピラミッド"},
    {Games::GAME_TYPE_PYRAMID2, "ピラミッド(Open)", "ピラミッド(Open)"},
    {Games::GAME_TYPE_PYRAMID_14, "ピラミッド(14)", "ピラミッド(14)"},
    {Games::GAME_TYPE_PYRAMID2_14, "ピラミッド(14,Open)", "ピラミッド(14,Open)"},
    {Games::GAME_TYPE_KLONDIKE1_HARD, "クロンダイク (1枚めくり,Hard)", ""},
    {Games::GAME_TYPE_DOUBLE_KLONDIKE1_HARD, "ダブルクロンダイク (1枚めくり,Hard)", ""},
    {Games::GAME_TYPE_PYRAMID_VERY_EASY, "ピラミッド(Very Open)", "ピラミッド(Very Open)"},
    {Games::GAME_TYPE_TRIPLE_KLONDIKE1, "トリプルクロンダイク (1枚めくり)", ""},
    {Games::GAME_TYPE_TRIPLE_KLONDIKE3, "トリプルクロンダイク (3枚めくり)", ""},
    {Games::GAME_TYPE_KLONDIKE1_PACK2, "1枚めくりパック2", "クロンダイク（1枚めくり）パック2"},
    {Games::GAME_TYPE_KLONDIKE3_PACK2, "3枚めくりパック2", "クロンダイク（3枚めくり）パック2"},
}};

// The short name of the open Pyramid holds a real line break.
constexpr const char* kPyramid2ShortKey = "ピラミッド\n(Open)";

// Searches row by row, because the kind numbers have gaps (8 is followed by 112, 118 by 901) and
// cannot serve as an array index.
const KindNames* findKind(int kind) {
  for (const KindNames& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// A null or empty key gives an empty text without a lookup, which is how a kind without a share
// name, such as 4, ends up with none.
std::string localized(const char* key) {
  if (key == nullptr || *key == '\0') return {};
  return LocalizedString(key);
}

}  // namespace

// Answers "" rather than null for an unknown kind, so callers can read the key without a null
// check.
const char* Games::gameNameKey(int kind) {
  const KindNames* row = findKind(kind);
  return row == nullptr ? "" : row->name;
}

const char* Games::snsNameKey(int kind) {
  const KindNames* row = findKind(kind);
  return row == nullptr ? "" : row->sns;
}

std::string Games::getGameName(int kind) {
  return localized(gameNameKey(kind));
}

std::string Games::getGameShortName(int kind) {
  if (kind == GAME_TYPE_PYRAMID2) {
    std::string text = localized(kPyramid2ShortKey);
    // An empty text for the two-line key falls through to the one-line name.
    if (!text.empty()) return text;
  }
  return getGameName(kind);
}

std::string Games::getGameNameForSns(int kind) {
  return localized(snsNameKey(kind));
}

std::vector<int> Games::getGames() {
  return getGamesForApp(Constant::App::APP_ID);
}

// The position in this list is the index that switchGameType takes, so the order matters. Pack
// kinds go after the base kinds, which keeps 0 and 1 at indexes 0 and 1. An id other than 1 or 2
// gives an empty list.
std::vector<int> Games::getGamesForApp(int appId) {
  if (appId == 2) return {GAME_TYPE_PYRAMID, GAME_TYPE_PYRAMID2};
  if (appId != 1) return {};
  std::vector<int> kinds = {GAME_TYPE_KLONDIKE1, GAME_TYPE_KLONDIKE3};
  if (isUnlockedAddPack(GAME_TYPE_KLONDIKE1)) kinds.push_back(GAME_TYPE_KLONDIKE1_PACK2);
  if (isUnlockedAddPack(GAME_TYPE_KLONDIKE3)) kinds.push_back(GAME_TYPE_KLONDIKE3_PACK2);
  return kinds;
}

// This answer alone closes both packs: isUnlockedAddPack stops before it reads the preference, and
// app 1 gets just {0, 1}.
bool Games::isExistAddPack(int) {
  return false;
}

bool Games::isUnlockedAddPack(int kind) {
  if (!isExistAddPack(kind)) return false;
  // The key takes the base kind, not the pack's own number: kind 0 reads "addpack.unlocked.0",
  // while 901 is not used here.
  return MyUserDefault::getInstance()->getBoolForKey(MyHelpers::formatString(kAddPackUnlockKey, kind), false);
}

bool Games::isGameTypeTurn1(int kind) {
  return kind == GAME_TYPE_KLONDIKE1 || kind == GAME_TYPE_DOUBLE_KLONDIKE1 ||
         kind == GAME_TYPE_KLONDIKE1_PACK2;
}

// Takes a list position but answers a kind number. For app 1, index 0 holds kind 0 and gives 1;
// index 1 holds kind 1, reaches the default and gives 0.
int Games::switchGameType(int index) {
  const std::vector<int> kinds = getGames();
  if (index < 0 || index >= static_cast<int>(kinds.size())) return GAME_TYPE_KLONDIKE1;
  switch (kinds[static_cast<size_t>(index)]) {
    case GAME_TYPE_KLONDIKE1:
      return GAME_TYPE_KLONDIKE3;
    case GAME_TYPE_DOUBLE_KLONDIKE1:
      return GAME_TYPE_DOUBLE_KLONDIKE3;
    case GAME_TYPE_DOUBLE_KLONDIKE3:
      return GAME_TYPE_DOUBLE_KLONDIKE1;
    case GAME_TYPE_KLONDIKE1_PACK2:
      // When the partner's pack is locked, the switch falls back to the partner's base kind.
      return isUnlockedAddPack(GAME_TYPE_KLONDIKE3) ? GAME_TYPE_KLONDIKE3_PACK2 : GAME_TYPE_KLONDIKE3;
    case GAME_TYPE_KLONDIKE3_PACK2:
      return isUnlockedAddPack(GAME_TYPE_KLONDIKE1) ? GAME_TYPE_KLONDIKE1_PACK2 : GAME_TYPE_KLONDIKE1;
    default:
      return GAME_TYPE_KLONDIKE1;
  }
}
