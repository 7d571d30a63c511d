// CampaignScene: the campaign designs. Every file is fetched to a name of its own first; only when
// the whole list has arrived do the files replace the campaign design files, because design 98 may
// be in use and a half-replaced design would show broken.
#include "CampaignScene.h"

#include <cstdio>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

// Turns the parameters of a download link into a list of designs, fetches their files one after
// another and puts them in place together at the end. startDownload builds the list and
// nextDownload takes the item at sIndex; its files go through fetchFiles, whose result either
// moves on to the next item, ends in downloadedCampaign, or ends in failed. The list, the index,
// the staged pairs and the anchor are shared by the whole chain, so one download is current at a
// time. Callbacks carry the download's number and are ignored once a newer one has begun.
std::vector<std::pair<std::string, std::string>> CampaignScene::sDownLoadList;
int CampaignScene::sIndex = 0;
std::string CampaignScene::campaignKey;

namespace {

constexpr const char* kTag = "CampaignScene";
constexpr float kToastSeconds = 3.0f;
constexpr float kFinishedHoldSeconds = 2.0f;

// (fetched file, campaign design file) of the files arrived so far.
std::vector<std::pair<std::string, std::string>> gStaged;
// The background anchor of the running download, stored only when it succeeds.
std::optional<bool> gAnchor;
// Counts downloads, so a late answer of an abandoned one changes nothing.
uint64_t gDownload = 0;

bool endsWith(const std::string& text, const std::string& suffix) {
  // The text must be longer than the suffix, so a bare ".png" does not count as a picture path.
  // The size test also keeps the subtraction from wrapping below zero.
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string designFile(const std::string& kind, const std::string& suffix) {
  return MyHelpers::getWritablePath() + kind + std::to_string(CampaignScene::CAMPAIGN_CONTENTS_ID) + suffix;
}

std::string stagedFile(const std::string& kind, const std::string& suffix) {
  // Same folder and number as designFile, with "campaign_" in front, so the final rename stays
  // within one directory and fetching never writes to the design file itself.
  return MyHelpers::getWritablePath() + "campaign_" + kind +
         std::to_string(CampaignScene::CAMPAIGN_CONTENTS_ID) + suffix;
}

void toast(const std::string& message) {
  // Shown on whichever scene is running, since the campaign screen may have been left before the
  // download ends.
  MyHelpers::toastTop(engine::Runtime::instance().runningScene(), LocalizedString("期間限定デザイン"),
                      message, "", kToastSeconds, false, false);
}

// Only the staged names are deleted, never the targets. The result of remove is ignored because a
// listed file may not have been written yet.
void dropStaged() {
  for (const auto& [staged, target] : gStaged) std::remove(staged.c_str());
  gStaged.clear();
}

// Returns the shared state to idle. Clearing sDownLoadList makes isDownloading false and
// invalidates references into the list, so callers must not touch its items afterwards.
void failed() {
  dropStaged();
  gAnchor.reset();
  CampaignScene::sIndex = 0;
  CampaignScene::sDownLoadList.clear();
  toast(LocalizedString("ダウンロードが失敗しました。"));
}

void onCampaignItemDownloaded(bool ok) {
  if (!ok) {
    failed();
    return;
  }
  // With two items, the first success moves sIndex from 0 to 1 and fetches again; the second makes
  // it 2, equal to the list size, and installs.
  CampaignScene::sIndex += 1;
  if (CampaignScene::sIndex < static_cast<int>(CampaignScene::sDownLoadList.size())) {
    CampaignScene::nextDownload();
    return;
  }
  CampaignScene::downloadedCampaign();
}

// Fetches the files in order, each with the campaign's Basic pair, then answers once.
void fetchFiles(std::vector<std::pair<std::string, std::string>> files, uint64_t download) {
  if (files.empty()) {
    onCampaignItemDownloaded(true);
    return;
  }
  // Copied, not referenced, because the next line erases the front entry.
  const auto [url, staged] = files.front();
  files.erase(files.begin());
  ContentsManager* contents = ContentsManager::getInstance();
  // Set again before each file, as the call covers only the next request.
  contents->setNextAuthorizationBasic(Constant::CAMPAIGN::BASIC_AUTH_USER,
                                      Constant::CAMPAIGN::BASIC_AUTH_PASSWORD);
  // The callback holds its own copy of the remaining files, so the list shrinks by one per step
  // until the empty case above reports success.
  contents->downloadFile(url, staged, [files, download](bool ok) {
    // Must come before any result is handled: an answer from an earlier download would otherwise
    // advance or fail the list of the current one.
    if (download != gDownload) return;
    if (!ok) {
      onCampaignItemDownloaded(false);
      return;
    }
    fetchFiles(files, download);
  });
}

}  // namespace

void CampaignScene::startDownload(const std::map<std::string, std::string>& params) {
  std::vector<std::pair<std::string, std::string>> list;
  const std::pair<const char*, const char*> kinds[] = {{"backgroud", ContentsManager::BACKGROUND_KEY},
                                                       {"card", ContentsManager::CARD_KEY},
                                                       {"cardback", ContentsManager::CARD_BACK_KEY}};
  for (const auto& [key, kind] : kinds) {
    auto found = params.find(key);
    if (found != params.end()) list.emplace_back(kind, found->second);
  }
  gAnchor.reset();
  auto trim = params.find("trim");
  if (trim != params.end()) gAnchor = trim->second == "bottom_left";
  auto key = params.find("campaign_key");
  // Without a campaign key the anchor is true whatever "trim" says. With a key, "bottom_left"
  // gives true, another trim gives false, and no trim leaves gAnchor empty, so the stored setting
  // is not touched.
  if (key == params.end()) {
    gAnchor = true;
  } else {
    campaignKey = key->second;
  }
  if (list.empty()) {
    // A link that names no design fetches nothing and fails nothing; only its anchor is kept.
    if (gAnchor) MyUserDefault::getInstance()->setBoolForKey("campaign.back.anc", *gAnchor);
    gAnchor.reset();
    return;
  }
  // Removes what an unfinished earlier download left behind before its list is replaced.
  dropStaged();
  sDownLoadList = list;
  sIndex = 0;
  // Raised before nextDownload, which hands the new number to its callbacks.
  ++gDownload;
  nextDownload();
}

void CampaignScene::nextDownload() {
  if (sIndex < 0 || sIndex >= static_cast<int>(sDownLoadList.size())) return;
  const auto& [kind, path] = sDownLoadList[sIndex];
  std::string url = Constant::CAMPAIGN::DOWNLOAD_URL + path;
  if (MyOSService::isOldDevice()) {
    // Old devices get the smaller files: "/a/large/b" becomes "/a/small/b". Both folder names are
    // 7 characters long, and a path without "/large/" is used unchanged.
    const size_t at = url.find("/large/");
    if (at != std::string::npos) url.replace(at, 7, "/small/");
  }
  std::vector<std::pair<std::string, std::string>> files;
  if (endsWith(url, ".png")) {
    // Backgrounds and card fronts are drawn from sheets: a single picture cannot stand for them.
    if (kind != ContentsManager::CARD_BACK_KEY) {
      engine::log(engine::LogPriority::Warn, kTag, "campaign " + kind + " named a single picture; refused");
      // This clears sDownLoadList, into which kind and path refer, so the method has to return at
      // once.
      onCampaignItemDownloaded(false);
      return;
    }
    files.emplace_back(url, stagedFile(kind, ".png"));
    gStaged.emplace_back(stagedFile(kind, ".png"), designFile(kind, ".png"));
  } else {
    files.emplace_back(url + ".plist", stagedFile(kind, ".plist"));
    files.emplace_back(url + ".png", stagedFile(kind, ".png"));
    // Pairs are recorded before the fetch starts, so a failure halfway through also removes a file
    // that was already written.
    gStaged.emplace_back(stagedFile(kind, ".plist"), designFile(kind, ".plist"));
    gStaged.emplace_back(stagedFile(kind, ".png"), designFile(kind, ".png"));
  }
  fetchFiles(files, gDownload);
}

void CampaignScene::downloadedCampaign() {
  for (const auto& [staged, target] : gStaged) {
    if (std::rename(staged.c_str(), target.c_str()) == 0) continue;
    engine::log(engine::LogPriority::Error, kTag, "campaign design could not be put in place");
    failed();
    return;
  }
  gStaged.clear();
  // Stored only after every rename has succeeded, so a failed download leaves the old anchor with
  // the old design.
  if (gAnchor) MyUserDefault::getInstance()->setBoolForKey("campaign.back.anc", *gAnchor);
  gAnchor.reset();
  if (sInstance != nullptr) sInstance->downloadJustFinished = true;
  toast(LocalizedString("ダウンロードが完了しました。"));
  GameOptions* options = GameOptions::getInstance();
  for (const auto& [kind, path] : sDownLoadList) {
    if (kind == ContentsManager::BACKGROUND_KEY) options->backgroundNo = CAMPAIGN_DESIGN_NO;
    if (kind == ContentsManager::CARD_KEY) options->cardNo = CAMPAIGN_DESIGN_NO;
    if (kind == ContentsManager::CARD_BACK_KEY) options->cardBackNo = CAMPAIGN_DESIGN_NO;
  }
  options->save();
  // The options are set and saved before the play screen is told of the change.
  if (PlayScene* play = PlayScene::getCurrentScene()) {
    for (const auto& [kind, path] : sDownLoadList) {
      if (kind == ContentsManager::BACKGROUND_KEY) play->changedOptions(2);
      if (kind == ContentsManager::CARD_KEY) play->changedOptions(0);
      if (kind == ContentsManager::CARD_BACK_KEY) play->changedOptions(1);
    }
  }
  sIndex = 0;
  // Cleared only now because both loops above read the list; until this point isDownloading stays
  // true.
  sDownLoadList.clear();
  if (CampaignScene* screen = sInstance) {
    // The flag falls after 2 seconds. The callback compares the captured pointer with sInstance
    // before using it, so a screen that is no longer current is left alone.
    screen->runAction(
        engine::act::chain({engine::act::wait(kFinishedHoldSeconds), engine::act::call([screen] {
                              if (sInstance == screen) screen->downloadJustFinished = false;
                            })}));
  }
}
