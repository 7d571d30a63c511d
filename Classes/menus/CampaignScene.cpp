// CampaignScene: the screen, its page and what the page's links do.
#include "CampaignScene.h"

#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "engine/scene/Node.h"

// Shows the campaign web page on its own screen and carries out what the page's links ask for.
// createScene stores the address in url, onLoad hands it to openPage with the campaign link
// decider, and perform acts on a decision. The close button, the back key and a close link all
// leave through onBackKey.
CampaignScene* CampaignScene::create() {
  return engine::createAutoreleased<CampaignScene>();
}

CampaignScene::~CampaignScene() {
  // Covers a screen destroyed without passing through onBackKey, which calls forget itself.
  forget();
}

engine::Scene* CampaignScene::createScene() {
  CampaignScene* layer = create();
  if (layer == nullptr) return nullptr;
  // Must be set before onLoad reads it. The current time makes the address differ from one opening
  // to the next, so a cache keyed by address does not answer with an old page.
  layer->url = webscreen::withLanguage(Constant::CAMPAIGN::TOP) +
               MyHelpers::formatString("?dummy=%lf", MyHelpers::getCurrentTime());
  return sceneOf(layer, "Campaign.ccbi");
}

void CampaignScene::onLoad() {
  markShown();
  Page page;
  page.address = url;
  page.context.campaignRoot = Constant::CAMPAIGN::BASE_URL;
  page.decider = &weblinks::decideCampaignLink;
  // The campaign page keeps its area whether banners show or not.
  page.growOverBanner = false;
  openPage(std::move(page));
}

void CampaignScene::onExit() {
  WebViewScene::onExit();
  // Passes the opposite flag to the one createAd set for this banner.
  if (sAdhandle != 0) AdService::showAd(sAdhandle, true);
}

void CampaignScene::onClickClose() {
  onBackKey();
}

void CampaignScene::onBackKey() {
  // When this answers true, nothing is forgotten, played or left.
  if (ignoreClick()) return;
  forget();
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Never pushed: always a new play screen, through the toolkit, so that the popup queue and
  // toasts of this screen are cleared with it.
  leaveBack();
}

void CampaignScene::createAd() {
  // Only an existing banner is placed; none is created here.
  if (!GameUser::getInstance()->bannerUse || sAdhandle == 0 || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  AdService::moveAd(sAdhandle, box.origin, box.size);
  AdService::showAd(sAdhandle, false);
}

std::string CampaignScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_CAMPAIGN;
}

void CampaignScene::perform(const weblinks::Decision& decision) {
  using weblinks::Command;
  switch (decision.command) {
    case Command::Close:
      onBackKey();
      return;
    case Command::CampaignDownload:
      // A download link is dropped, without an event, while a download runs or has just finished.
      if (isDownloading() || downloadJustFinished) return;
      startDownload(MyHelpers::parseUrlParams(decision.argument));
      GoogleAnalyticsService::sendEvent("Campaign", "CampDL", "CampKey_" + campaignKey);
      return;
    case Command::OpenOutside:
      // Sent first, since opening the address may put the app in the background.
      GoogleAnalyticsService::sendEvent("Campaign", "OpenURL", decision.argument);
      MyOSService::openURL(decision.argument);
      return;
    // Listed one by one with no default, so a compiler can warn when a new command is not handled.
    case Command::None:
    case Command::Tutorial:
    case Command::PlayDemo:
    case Command::Review:
    case Command::SupportMail:
    case Command::Backup:
    case Command::OpenSocialPage:
      return;
  }
}
