// The campaign screen: the campaign's page in a native web view, and the download of the campaign
// designs that its download links ask for.
//
//   CampaignScene.cpp          the screen, the page and its links
//   CampaignSceneDownload.cpp  the campaign designs: fetched whole, then installed as design 98
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/menus/WebViewScreen.h"

class CampaignScene : public WebViewSceneOf<CampaignScene> {
 public:
  /// The design number of the campaign designs, and the file number they are kept under.
  static constexpr int CAMPAIGN_DESIGN_NO = 98;
  static constexpr int CAMPAIGN_CONTENTS_ID = 99;

  /// A new campaign screen on its scene, page opening, for MyHelpers::replaceScene.
  static engine::Scene* createScene();
  static CampaignScene* create();
  ~CampaignScene() override;

  void onLoad() override;
  /// Leaving: the web view and its slots go, and the shared banner shows again.
  void onExit() override;
  /// Guarded: back to a new play screen.
  void onBackKey() override;
  /// A native view covers the screen, so no popup may go over it.
  bool isExistNativeView() override { return true; }
  /// Moves the shared banner to "adParent" and hides it; creates none.
  void createAd() override;
  /// The same as the back key.
  void onClickClose() override;
  /// "Campaign".
  std::string analyticsScreenName() const override;
  /// What a followed link asks for, on the game thread.
  void perform(const weblinks::Decision& decision) override;

  // ---- The campaign download (CampaignSceneDownload.cpp) ----
  /// Starts the download of a download link's parameters ("backgroud", "card", "cardback", "trim",
  /// "campaign_key").
  static void startDownload(const std::map<std::string, std::string>& params);
  /// Fetches item sIndex of the list.
  static void nextDownload();
  /// Every file arrived: the designs are installed and the play screen told.
  static void downloadedCampaign();
  /// True while a download runs.
  static bool isDownloading() { return !sDownLoadList.empty(); }

  /// (content kind, path below the campaign download root) of the download in progress.
  static std::vector<std::pair<std::string, std::string>> sDownLoadList;
  static int sIndex;
  /// The campaign key of the last download link that carried one.
  static std::string campaignKey;
  /// The page address built by createScene.
  std::string url;
  /// A download finished while the screen was open; new download links wait 2 s.
  bool downloadJustFinished = false;
};
