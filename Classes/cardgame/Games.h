// The game kinds: their numbers and names, the kinds this app offers and the add-on deal packs.
#pragma once

#include <string>
#include <vector>

/// Static table of the game kinds. Kind numbers are stored (preferences, saved games, the deal
/// database) and are never renumbered.
class Games {
 public:
  static constexpr int GAME_TYPE_KLONDIKE1 = 0;
  static constexpr int GAME_TYPE_KLONDIKE3 = 1;
  static constexpr int GAME_TYPE_DOUBLE_KLONDIKE1 = 2;
  static constexpr int GAME_TYPE_DOUBLE_KLONDIKE3 = 3;
  static constexpr int GAME_TYPE_FREECELL = 4;
  static constexpr int GAME_TYPE_PYRAMID = 5;
  static constexpr int GAME_TYPE_PYRAMID2 = 6;
  static constexpr int GAME_TYPE_PYRAMID_14 = 7;
  static constexpr int GAME_TYPE_PYRAMID2_14 = 8;
  static constexpr int GAME_TYPE_KLONDIKE1_HARD = 112;
  static constexpr int GAME_TYPE_DOUBLE_KLONDIKE1_HARD = 113;
  static constexpr int GAME_TYPE_PYRAMID_VERY_EASY = 116;
  static constexpr int GAME_TYPE_TRIPLE_KLONDIKE1 = 117;
  static constexpr int GAME_TYPE_TRIPLE_KLONDIKE3 = 118;
  static constexpr int GAME_TYPE_KLONDIKE1_PACK2 = 901;
  static constexpr int GAME_TYPE_KLONDIKE3_PACK2 = 902;

  /// Preference key (formatted with the base kind) of an add-on pack's unlock flag.
  static constexpr const char* kAddPackUnlockKey = "addpack.unlocked.%d";

  /// The localised display name; empty for a kind not in the table.
  static std::string getGameName(int kind);
  /// The two-line short name for kind 6 (when its key has a text), else getGameName(kind).
  static std::string getGameShortName(int kind);
  /// The localised share-text name, or empty for kinds without one.
  static std::string getGameNameForSns(int kind);
  /// The kinds this app offers, in menu order (for Constant::App::APP_ID).
  static std::vector<int> getGames();
  /// The kinds an app of the given id offers, in menu order.
  static std::vector<int> getGamesForApp(int appId);
  /// No add-on pack exists in this build.
  static bool isExistAddPack(int kind);
  /// isExistAddPack(kind) and its stored unlock flag; so always false here.
  static bool isUnlockedAddPack(int kind);
  /// True for the draw-one Klondike kinds 0, 2 and 901.
  static bool isGameTypeTurn1(int kind);
  /// The draw-one / draw-three partner of getGames()[index]; 0 for an index outside the list.
  static int switchGameType(int index);

  /// The display-name key of a kind (not localised); empty when the kind has none.
  static const char* gameNameKey(int kind);
  /// The share-name key of a kind (not localised); empty when the kind has none.
  static const char* snsNameKey(int kind);
};
