// The game's constants: fixed ids, names and paths, plus the values of the build's settings file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Constant {

// ---- Build and identity ----

namespace App {
/// Selects this app out of the shared code base.
inline constexpr int APP_ID = 2;
}  // namespace App

/// Game id of the solitaire controller, its play layout and its ranking.
inline constexpr int GAME_ID_SOLITAIRE = 13;
/// Sharing to a social network unlocks downloadable designs.
inline constexpr bool SHARE_UNLOCK = true;
/// Platform leaderboards are enabled for every game and stage.
bool isEnableOSRanking(int gameId, int stage);

// ---- Sound ----

inline constexpr float SE_AUTO_STOP_SEC = 5.0f;
inline constexpr int SE_AUTO_STOP_SAVE_COUNT = 5;

namespace SE {
inline constexpr const char* OK_S = "se_bpop_2";
inline constexpr const char* OK_L = "se_bpop_1";
inline constexpr const char* PLAY_START = "se_start";
inline constexpr const char* RESULT_CLEAR = "se_result_clear";
inline constexpr const char* SE_PUT_S = "se_soli_put_s";
inline constexpr const char* SE_PUT_L = "se_soli_put_l";
inline constexpr const char* SE_STOCK_OPEN = "se_soli_stockopen";
inline constexpr const char* SE_MOVE = "se_soli_move";
inline constexpr const char* SE_CANCEL = "se_soli_cancel";
inline constexpr const char* SE_HINT = "se_soli_hint";
inline constexpr const char* SE_UNDO = "se_soli_undo";
// Ids nothing plays in this build.
inline constexpr const char* GAMEOVER = "se_clear";
inline constexpr const char* COMMON = "se_common";
inline constexpr const char* SE_OK_S = "se_soli_ok_s";
inline constexpr const char* PLAYR_RESULT = "bgm_04";
inline constexpr float PLAY_START_SEC = 1.5f;
}  // namespace SE

namespace BGM {
inline constexpr const char* TOP = "bgm_common";
inline constexpr const char* PLAY_NORMAL = "bgm_02";
// Ids nothing plays in this build.
inline constexpr const char* PLAY_FEVER = "bgm_03";
inline constexpr const char* PLAY_TARGET = "bgm_play_1";
inline constexpr const char* PLAY_TIMEATTACK = "bgm_play_2";
inline constexpr const char* PLAY_ENDLESS = "bgm_play_3";
}  // namespace BGM

// ---- Fonts ----

inline constexpr const char* defaultFontName = "HiraKakuProN-W3";
inline constexpr const char* defaultFontNameJa = "HiraKakuProN-W3";
inline constexpr const char* defaultFontNameJaLarge = "HiraKakuProN-W6";
/// (font name, factor) pairs of fonts whose labels move down by height x factor; empty in this build.
extern const std::vector<std::pair<std::string, float>> ADJUST_Y_FONTS;

// ---- Game-data web service ----

namespace WAPI {
/// The service root (scheme and host, no trailing slash); empty until accepted from the settings.
extern const std::string& BASE_URL_HTTP;
extern const std::string& BASE_URL_SECURE;
extern const std::string& DEAL_BASE_URL;
inline constexpr const char* APPLI_ID = "49";
inline constexpr const char* APPLI_ID_DEAL = "48";
inline constexpr const char* APPLI_ID_DEAL_PLAY = "4";
/// Access key of the game-data requests (settings; never logged).
extern const std::string& ACCESS_KEY;
inline constexpr const char* GAME_LIFE_KEY = "2";
inline constexpr const char* GAME_RESTORED_KEY = "4";
inline constexpr const char* GAME_OWN_ITEMS_KEY = "1";
inline constexpr const char* WAPI_REG_USER = "/rest/wapi/ranking/@regist_user/";
inline constexpr const char* WAPI_STORE_USER = "/wapi_gamedata/storeGameUserData/";
inline constexpr const char* WAPI_LOAD_USER = "/wapi_gamedata/getGameUserData/";
inline constexpr const char* WAPI_GET_TIME = "/wapi_gamedata/getServerTime/";
inline constexpr const char* WAPI_STORE_GAME_DATA = "/wapi_gamedata/addGameDataUser/";
inline constexpr const char* WAPI_GET_GAME_DATA = "/wapi_gamedata/getGameData2/";
inline constexpr const char* WAPI_GET_DEAL_DATA = "/wapi_gamedata/getGameData/";
inline constexpr const char* WAPI_LOAD_APP_PARAMS = "/common_contents/brasquel/app_data/halvanis.json";
}  // namespace WAPI

// ---- Online ranking ----

namespace RANKING {
/// The service root; empty until accepted from the settings.
extern const std::string& BASE_URL;
/// Access key of the ranking registration (settings; never logged).
extern const std::string& ACCESS_KEY;
inline constexpr const char* USER_ID_KEY = "rankingUserId";
inline constexpr const char* AGREE_KEY = "rankingAgreement";
/// Path under the ranking root of the default player image.
inline constexpr const char* USER_DEF_IMAGE = "/common/img/appicon/user_def_halvanis.png";

/// Leaderboard number of the online ranking: 362 for the solitaire game id, else -1.
int getLeaderBoardId(int gameId, int unused1, int unused2);
/// The deal's server id from the deal database for the solitaire game id, else -1.
int getLeaderBoardKey(int gameId, int kind, int dealId, int unused);

/// Answers a deal's server id from the deal database (what DatabaseManager::getServerDealId gives).
using ServerDealIdLookup = int (*)(int kind, int dealId);
/// Installs the deal database lookup; null restores the "database disabled" answer, -1.
void setServerDealIdLookup(ServerDealIdLookup lookup);
}  // namespace RANKING

// ---- Platform game services (ids from the settings) ----

/// Leaderboard of the total number of clears.
extern const std::string& OS_LEADERBOARD_ID_TOTALCLEAR;
/// Leaderboard of best times for game kinds 5 and 6; empty for every other kind.
std::string getOSLeaderboardId(int kind);
/// (total-clear threshold, achievement id) pairs for the thresholds 1, 111, 333, 555, 777, 999.
extern const std::vector<std::pair<int, std::string>>& CLEAR_ACHIVEMENTS;
/// Game kind -> (achievement id, incremental flag) for kinds 5 and 6.
extern const std::map<int, std::pair<std::string, bool>>& DEALS_ALL_CLEAR_ACHIVEMENTS;
inline constexpr const char* OS_RANKING_BUTTON_FILE = "icon_top_googlegameservice";

// ---- Web pages and links ("%s" is the language code, "ja" or "en") ----

extern const std::string& HELP_URL;
extern const std::string& RULES_URL;
extern const std::string& INFO_URL_JA;
extern const std::string& INFO_URL_US;
/// Format arguments: language, game kind, 1-based deal number.
extern const std::string& SNS_DEAL_SHARE_URL;
extern const std::string& SNS_APP_SHARE_URL;
extern const std::string& WEB_SITE_URL;
extern const std::string& ZEV_APP_FACEBOOK_URL;
extern const std::string& APPSTORE_URL;
extern const std::string& APPSTORE_ACCOUNT_URL;
inline constexpr const char* WEBVIEW_USER_AGENT = "ZEVApp/Halvanis_2";

// ---- Design campaign ----

namespace CAMPAIGN {
extern const std::string& BASE_URL;
/// Format argument: language.
extern const std::string& TOP;
extern const std::string& DOWNLOAD_URL;
/// Basic-authentication pair of the campaign downloads (settings; never logged).
extern const std::string& BASIC_AUTH_USER;
extern const std::string& BASIC_AUTH_PASSWORD;
}  // namespace CAMPAIGN

// ---- Digest salts of stored player data (settings; never logged) ----

/// Salt of the user-id digest "digit": the same in every build that shares stored data or backups.
extern const std::string& USER_ID_DIGEST_SALT;
/// Salt of the advert-settings digest "ad.digit"; differs from the user-id salt.
extern const std::string& ADVERT_DIGEST_SALT;

// ---- Adverts (unit ids and house-advert pages from the settings) ----

extern const std::string& AST_ID_TOP_JA;
extern const std::string& AST_ID_TOP_WW;
extern const std::string& AST_ID_PLAY_JA;
extern const std::string& AST_ID_PLAY_WW;
extern const std::string& AST_ID_RESULT_JA;
extern const std::string& AST_ID_RESULT_WW;
extern const std::string& AST_ID_PAUSE_JA;
extern const std::string& AST_ID_PAUSE_WW;

// ---- Message keys (localisation keys) ----

namespace MESSAGE {
inline constexpr const char* TODAY_RETRY_TITLE = "TODAY_RETRY_TITLE";
inline constexpr const char* TODAY_RETRY_MESSAGE = "TODAY_RETRY_MESSAGE";
}  // namespace MESSAGE

// ---- Backup key prefixes ----

/// Prefixes, in order, of the preference keys the backup exports.
extern const std::vector<std::string> MY_USER_DEFAULT_KEY_PREFIX_LIST;
/// Backup document keys the restore does not write back as preferences.
extern const std::vector<std::string> MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST;

// ---- Settings ----

/// Reads the build's settings file (JSON) and builds every configured and composed value from it.
/// Values are reset first. A root must be https, or plain http on a loopback host; a refused or
/// missing value stays empty, and so do the texts composed from it. True when every value was
/// accepted. Log lines name fields, never secret values.
bool loadSettings(const std::string& path);

/// The settings file packaged with the app, directly under the engine's asset root.
inline constexpr const char* PACKAGED_SETTINGS_FILE = "settings.json";

/// True once a settings file was read in this run (by loadSettings or loadPackagedSettings), whether
/// or not it was there and valid.
bool settingsRead();

/// Reads PACKAGED_SETTINGS_FILE from the asset root, as loadSettings does. A missing file is logged
/// and leaves every configured value empty. True when every value was accepted.
bool loadPackagedSettings();

/// Empties every configured value and forgets that settings were read.
void resetSettings();

/// Whether `root` may be used as a service root: exactly when the HTTP client's URL policy
/// (engine::checkUrl) would send to it, and the text is printable ASCII without blanks or '%'.
bool isAcceptedServiceRoot(const std::string& root);

}  // namespace Constant
