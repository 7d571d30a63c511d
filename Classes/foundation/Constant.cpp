// Constants: the fixed lists and functions, and the names bound to the configured values.
#include "Constant.h"

#include "ConstantValues.h"

namespace Constant {

namespace detail {

// Keeps the configured values in a single object, gValues, and publishes its members under the
// constant names as const references, so a reload that assigns new values shows through those
// names without rebinding. emptyValues builds the blank set: the achievement thresholds and kinds
// are already in place with empty ids, and the settings reader walks these entries to know which
// ids to ask for. The functions below answer ranking questions, from fixed numbers, from the
// configured ids or through an installed deal lookup.
ConfiguredValues emptyValues() {
  ConfiguredValues values;
  for (int threshold : {1, 111, 333, 555, 777, 999}) values.clearAchievements.emplace_back(threshold, "");
  for (int kind : {5, 6}) values.dealsAllClearAchievements[kind] = {"", false};
  return values;
}

// The references below stay bound to this object's members, so a reload has to assign to it.
// Assignment replaces the strings' contents, so a c_str() pointer taken from a constant must not
// be kept across a reload.
ConfiguredValues gValues = emptyValues();

}  // namespace detail

using detail::gValues;

const std::vector<std::pair<std::string, float>> ADJUST_Y_FONTS;

// NOTE: these references bind to members of a static object, so they are usable from any static
// initialiser; their values are only meaningful after loadSettings().
const std::string& WAPI::BASE_URL_HTTP = gValues.serviceRoot;
// The three game-data roots and the ranking root read the same member, so they cannot differ, and
// the scheme is whatever the setting has.
const std::string& WAPI::BASE_URL_SECURE = gValues.serviceRoot;
const std::string& WAPI::DEAL_BASE_URL = gValues.serviceRoot;
const std::string& WAPI::ACCESS_KEY = gValues.wapiAccessKey;

const std::string& RANKING::BASE_URL = gValues.serviceRoot;
const std::string& RANKING::ACCESS_KEY = gValues.rankingAccessKey;

const std::string& OS_LEADERBOARD_ID_TOTALCLEAR = gValues.leaderboardTotalClear;
const std::vector<std::pair<int, std::string>>& CLEAR_ACHIVEMENTS = gValues.clearAchievements;
const std::map<int, std::pair<std::string, bool>>& DEALS_ALL_CLEAR_ACHIVEMENTS =
    gValues.dealsAllClearAchievements;

const std::string& HELP_URL = gValues.helpUrl;
const std::string& RULES_URL = gValues.rulesUrl;
const std::string& INFO_URL_JA = gValues.infoUrlJa;
const std::string& INFO_URL_US = gValues.infoUrlUs;
const std::string& SNS_DEAL_SHARE_URL = gValues.dealShareUrl;
const std::string& SNS_APP_SHARE_URL = gValues.appShare;
const std::string& WEB_SITE_URL = gValues.webSite;
const std::string& ZEV_APP_FACEBOOK_URL = gValues.socialPage;
const std::string& APPSTORE_URL = gValues.appStore;
const std::string& APPSTORE_ACCOUNT_URL = gValues.appStoreAccount;

const std::string& CAMPAIGN::BASE_URL = gValues.campaignBase;
const std::string& CAMPAIGN::TOP = gValues.campaignTop;
const std::string& CAMPAIGN::DOWNLOAD_URL = gValues.campaignDownload;
const std::string& CAMPAIGN::BASIC_AUTH_USER = gValues.campaignUser;
const std::string& CAMPAIGN::BASIC_AUTH_PASSWORD = gValues.campaignPassword;

const std::string& USER_ID_DIGEST_SALT = gValues.userIdDigestSalt;
const std::string& ADVERT_DIGEST_SALT = gValues.advertDigestSalt;

const std::string& AST_ID_TOP_JA = gValues.adTopJa;
const std::string& AST_ID_TOP_WW = gValues.adTopWw;
const std::string& AST_ID_PLAY_JA = gValues.adPlayJa;
const std::string& AST_ID_PLAY_WW = gValues.adPlayWw;
const std::string& AST_ID_RESULT_JA = gValues.adResultJa;
const std::string& AST_ID_RESULT_WW = gValues.adResultWw;
const std::string& AST_ID_PAUSE_JA = gValues.adPauseJa;
const std::string& AST_ID_PAUSE_WW = gValues.adPauseWw;

// Prefixes overlap: "rankingUserId" begins with both "rank" and "ranking", so code that walks this
// list can meet one key twice.
const std::vector<std::string> MY_USER_DEFAULT_KEY_PREFIX_LIST = {
    "rank",       "ranking",  "worldRanking", "userId",    "digit",    "options.",  "shared",
    "selectGame", "campaign", "solitaire",    "dcontents", "daily.",   "message",   "unlocked",
    "play.",      "app.",     "game.",        "review.",   "setting.", "Solitaire", "Sol.",
};

// Both entries also fall under the "game." prefix of the list above, so such keys can be exported
// and still not be written back.
const std::vector<std::string> MY_USER_DEFAULT_KEY_NO_RESTORE_PREFIX_LIST = {
    "game.cleared.all.",
    "game.cleared.ym.",
};

bool isEnableOSRanking(int /*gameId*/, int /*stage*/) {
  return true;
}

std::string getOSLeaderboardId(int kind) {
  if (kind != 5 && kind != 6) return std::string();
  // find leaves the map unchanged, where operator[] would insert an empty entry. The map holds
  // nothing until settings are loaded, so the answer is empty until then.
  auto it = gValues.leaderboards.find(kind);
  if (it == gValues.leaderboards.end()) return std::string();
  return it->second;
}

namespace RANKING {

namespace {
constexpr int kSolitaireLeaderBoard = 362;
constexpr int kDatabaseDisabledServerDealId = -1;
ServerDealIdLookup gServerDealIdLookup = nullptr;
}  // namespace

int getLeaderBoardId(int gameId, int /*unused1*/, int /*unused2*/) {
  // For GAME_ID_SOLITAIRE, 13, this gives 362; another game id gives -1.
  return gameId == GAME_ID_SOLITAIRE ? kSolitaireLeaderBoard : -1;
}

int getLeaderBoardKey(int gameId, int kind, int dealId, int /*unused*/) {
  if (gameId != GAME_ID_SOLITAIRE) return -1;
  // Without a lookup the answer is -1, the same as for another game id, so a caller cannot tell
  // the two cases apart.
  if (gServerDealIdLookup == nullptr) return kDatabaseDisabledServerDealId;
  return gServerDealIdLookup(kind, dealId);
}

void setServerDealIdLookup(ServerDealIdLookup lookup) {
  gServerDealIdLookup = lookup;
}

}  // namespace RANKING

}  // namespace Constant
