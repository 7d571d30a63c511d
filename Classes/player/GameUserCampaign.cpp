// GameUser: the design campaign of the app parameters and the download of its top pictures.
#include "Classes/player/GameUser.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "ContentsManager.h"
#include "GameUserDocument.h"
#include "engine/log/Log.h"

namespace {

// Each new download list is a new chain; an answer of an older chain (a start-up repair overtaken
// by a new campaign, say) must neither promote nor empty the newer list.
uint64_t gCampaignChain = 0;

// Reads a campaign into pendingCampaign, fetches its pictures one at a time and only then copies
// it over currentCampaign, the one that saveCampaign stores. campaignDownloadList is the queue:
// campaignNextDownload schedules campaignFetchFront, which takes the front entry and schedules the
// next after a success. Late answers are dropped when mGeneration or gCampaignChain no longer
// matches the captured value. A campaign that is off is stored at once without downloads, and
// repairCampaign sends the current one through the same chain when a picture file is not valid.
bool isOnText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "on" || text == "1" || text == "yes" || text == "true";
}

// Changes the first match only and leaves the text as it is when there is none.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

void GameUser::loadCampaign(const picojson::value& campaign) {
  if (campaign.is<picojson::null>()) return;
  if (!campaign.is<picojson::object>()) {
    engine::log(engine::LogPriority::Warn, "GameUser",
                "app parameters: \"campaign\" is not an object; ignored");
    return;
  }
  // A value of the wrong type keeps its default (and is logged by the reader).
  pendingCampaign.campaign = isOnText(app_document::readString(campaign, "campaign", "no"));
  pendingCampaign.campaignKey = app_document::readString(campaign, "campaign_key", "");
  pendingCampaign.topLogo = app_document::readString(campaign, "top_logo", "");
  pendingCampaign.topBg = app_document::readString(campaign, "top_bg", "");
  pendingCampaign.topBtnCp = app_document::readString(campaign, "top_btn_cp", "");
  // Comes after the reading, so that a small device takes the "off" branch below whatever the
  // document says.
  if (MyHelpers::isUnder4InchDevice()) pendingCampaign.campaign = false;

  if (pendingCampaign.campaign) {
    // The key alone decides whether a campaign is new; changed picture names under the same key
    // start no download. After a failed chain the current key is still the old one, so the next
    // load of the same document tries again.
    if (pendingCampaign.campaignKey.empty() || pendingCampaign.campaignKey == currentCampaign.campaignKey)
      return;
    pendingCampaignDownloaded = false;
    if (currentCampaign.campaign) {
      // Nothing of the old campaign shows while the new one downloads.
      currentCampaign.campaign = false;
      saveCampaign();
    }
    campaignDownloadList = createCampaignDownloadList(pendingCampaign);
    // Must come before campaignNextDownload, which captures the number; raised afterwards, it
    // would make the new chain look outdated.
    ++gCampaignChain;
    campaignNextDownload();
    return;
  }
  // Already off under this key: nothing would change, so the store is not written.
  if (pendingCampaign.campaignKey == currentCampaign.campaignKey && !currentCampaign.campaign) return;
  currentCampaign = pendingCampaign;
  currentCampaign.campaign = false;
  campaignDownloaded = pendingCampaignDownloaded;
  saveCampaign();
}

// Pairs each picture's address with its local path. A topLogo of "a.png" gives an address ending
// in "design/a.png" and the path of top_logo.png. Empty names are left out, so the list can be
// empty.
std::vector<std::pair<std::string, std::string>> GameUser::createCampaignDownloadList(
    const Campaign& campaign) {
  std::vector<std::pair<std::string, std::string>> list;
  const std::pair<const std::string*, int> pictures[] = {
      {&campaign.topLogo, 2}, {&campaign.topBg, 1}, {&campaign.topBtnCp, 3}};
  for (const auto& [name, number] : pictures) {
    if (name->empty()) continue;
    list.emplace_back(Constant::CAMPAIGN::DOWNLOAD_URL + "design/" + *name, getTopCampaignFile(number));
  }
  return list;
}

// The local names are the same for every campaign, and the numbers must match the table in
// createCampaignDownloadList.
std::string GameUser::getTopCampaignFile(int number) {
  switch (number) {
    case 1:
      return MyHelpers::getWritablePath() + "top_bg.png";
    case 2:
      return MyHelpers::getWritablePath() + "top_logo.png";
    case 3:
      return MyHelpers::getWritablePath() + "top_btn_cp.png";
    default:
      return "";
  }
}

void GameUser::campaignNextDownload() {
  const uint64_t generation = mGeneration;
  const uint64_t chain = gCampaignChain;
  MyHelpers::delay(0, [generation, chain] {
    // Tested before sInstance is used, since the player data may have been replaced during the
    // delay.
    if (!isLive(generation)) return;
    sInstance->campaignFetchFront(chain);
  });
}

void GameUser::campaignFetchFront(uint64_t chain) {
  if (chain != gCampaignChain) return;
  // Reached with an empty list when a campaign names no pictures; it then becomes current without
  // a download.
  if (campaignDownloadList.empty()) {
    campaignDownloadSuccess();
    return;
  }
  // url and path are copies, so they stay valid after the erase on the next line.
  auto [url, path] = campaignDownloadList.front();
  campaignDownloadList.erase(campaignDownloadList.begin());
  if (MyOSService::isOldDevice()) {
    // Turns "a.png" into "a_small.png" in the address only; the local path keeps its usual name.
    replaceFirst(url, ".png", "_small.png");
    replaceFirst(url, ".jpg", "_small.jpg");
  }
  ContentsManager* contents = ContentsManager::getInstance();
  contents->setNextAuthorizationBasic(Constant::CAMPAIGN::BASIC_AUTH_USER,
                                      Constant::CAMPAIGN::BASIC_AUTH_PASSWORD);
  const uint64_t generation = mGeneration;
  contents->downloadFile(url, path, [generation, chain](bool ok) {
    MyHelpers::delay(0, [generation, chain, ok] {
      // Checked again after the delay, because a restore or a new campaign can come between the
      // request and its answer.
      if (!isLive(generation) || chain != gCampaignChain) return;
      GameUser* user = sInstance;
      if (!ok) {
        // The pending campaign stays pending; the current one is left as it was.
        engine::log(engine::LogPriority::Info, "GameUser", "campaign picture download failed; chain stopped");
        user->campaignDownloadList.clear();
        return;
      }
      // The entry was removed before its fetch, so an empty list means this was the last picture:
      // with three pictures, 2, 1 and then 0 are left.
      if (user->campaignDownloadList.empty()) {
        user->campaignDownloadSuccess();
        return;
      }
      user->campaignNextDownload();
    });
  });
}

void GameUser::campaignDownloadSuccess() {
  currentCampaign = pendingCampaign;
  pendingCampaignDownloaded = true;
  campaignDownloaded = true;
  // Cleared only after the copy above, which needs the pending values.
  pendingCampaign = Campaign();
  pendingCampaignDownloaded = false;
  saveCampaign();
}

void GameUser::saveCampaign() {
  MyUserDefault* store = MyUserDefault::getInstance();
  store->setBoolForKey("campaign.campaign", currentCampaign.campaign);
  store->setBoolForKey("campaign.downloaded", campaignDownloaded);
  store->setStringForKey("campaign.campaignKey", currentCampaign.campaignKey);
  store->setStringForKey("campaign.topLogo", currentCampaign.topLogo);
  store->setStringForKey("campaign.topBg", currentCampaign.topBg);
  store->setStringForKey("campaign.topBtnCp", currentCampaign.topBtnCp);
  store->synchronize();
}

void GameUser::repairCampaign() {
  if (!currentCampaign.campaign) return;
  const auto list = createCampaignDownloadList(currentCampaign);
  // One invalid file is enough to fetch the whole list again. A campaign without pictures counts
  // as whole, since all_of is true for an empty list.
  const bool whole = std::all_of(list.begin(), list.end(), [](const auto& entry) {
    return MyHelpers::isValidTextureImageFile(entry.second);
  });
  if (whole) return;
  campaignDownloaded = false;
  campaignDownloadList = list;
  // campaignDownloadSuccess copies the pending campaign over the current one, so without this line
  // the repair would replace it with other values.
  pendingCampaign = currentCampaign;
  pendingCampaignDownloaded = false;
  ++gCampaignChain;
  campaignNextDownload();
}
