// Storage of the configured and composed constants; filled by Constant::loadSettings only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Constant::detail {

struct ConfiguredValues {
  // Roots: scheme and host, no trailing slash.
  std::string serviceRoot;
  std::string campaignDownloadRoot;
  std::string advertRoot;
  // Secrets.
  std::string wapiAccessKey;
  std::string rankingAccessKey;
  std::string campaignUser;
  std::string campaignPassword;
  std::string userIdDigestSalt;
  std::string advertDigestSalt;
  // Links.
  std::string appStore;
  std::string appStoreAccount;
  std::string appShare;
  std::string webSite;
  std::string socialPage;
  // Game services.
  std::string leaderboardTotalClear;
  std::map<int, std::string> leaderboards;
  std::vector<std::pair<int, std::string>> clearAchievements;
  std::map<int, std::pair<std::string, bool>> dealsAllClearAchievements;
  // Advert units.
  std::string adTopJa;
  std::string adTopWw;
  std::string adPlayJa;
  std::string adPlayWw;
  std::string adResultJa;
  std::string adResultWw;
  // Composed from a root.
  std::string helpUrl;
  std::string rulesUrl;
  std::string infoUrlJa;
  std::string infoUrlUs;
  std::string dealShareUrl;
  std::string campaignBase;
  std::string campaignTop;
  std::string campaignDownload;
  std::string adPauseJa;
  std::string adPauseWw;
};

/// The one set of values behind the Constant references.
extern ConfiguredValues gValues;

/// The values before any settings were read: empty texts, fixed thresholds and kinds with empty ids.
ConfiguredValues emptyValues();

}  // namespace Constant::detail
