// InfoScene: the page, its buttons and its links.
#include "InfoScene.h"

#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/Sound.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/scene/TextLabel.h"

namespace {

// The social network's page roots that lead to the maker's own page there instead.
std::vector<std::string> socialRoots() {
  // Handed to decideInfoLink through the page context; both hosts are listed once for each scheme.
  return {"https://www.facebook.com", "http://www.facebook.com", "https://m.facebook.com",
          "http://m.facebook.com"};
}

}  // namespace

InfoScene* InfoScene::create() {
  return engine::createAutoreleased<InfoScene>();
}

InfoScene::~InfoScene() {
  forget();
}

engine::Scene* InfoScene::createScene(bool pushed) {
  InfoScene* layer = create();
  if (layer == nullptr) return nullptr;
  layer->pushed = pushed;
  return sceneOf(layer, "Info.ccbi");
}

// Fills in the whole Page before openPage, because the page is moved into that call and must not
// be used afterwards.
void InfoScene::onLoad() {
  markShown();
  // The label is set by bindOwnMember and stays null when the layout names none.
  if (versionLabel != nullptr) versionLabel->setText("Ver. " + MyOSService::getAppVersion());
  Page page;
  // Only the exact code "ja" gets the Japanese page; any other language gets the US one.
  page.address = engine::Device::languageCode() == "ja" ? Constant::INFO_URL_JA : Constant::INFO_URL_US;
  page.context.socialRoots = socialRoots();
  page.decider = &weblinks::decideInfoLink;
  page.boundingBoxSize = true;
  // The information page keeps the view's own background.
  page.clearBackground = false;
  openPage(std::move(page));
}

void InfoScene::onClickAppStore() {
  MyOSService::openURL(Constant::APPSTORE_ACCOUNT_URL);
}

void InfoScene::onClickWebSite() {
  MyOSService::openURL(Constant::WEB_SITE_URL);
}

void InfoScene::onClickLogo() {
  MyOSService::openURL(Constant::APPSTORE_URL);
}

void InfoScene::onClickReview() {
  // Tested before the sound, so an ignored press stays silent and opens no second dialog.
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  MyOSService::showSupportReviewAlert(Constant::APPSTORE_URL);
}

// Pops whatever scene is running, without looking at `pushed`.
void InfoScene::menuCloseCallback() {
  engine::Runtime::instance().popScene();
}

std::string InfoScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_INFO;
}

// Acts on three commands only. The others are listed as doing nothing, so a Close or Backup
// decision has no effect on this screen.
void InfoScene::perform(const weblinks::Decision& decision) {
  using weblinks::Command;
  switch (decision.command) {
    case Command::SupportMail:
      Sound::getInstance()->playSE(Constant::SE::OK_L);
      MyOSService::openSupportMail();
      return;
    case Command::OpenSocialPage:
      // Tries the fixed address first; only when openURL reports failure is the address of the
      // followed link itself opened.
      if (!MyOSService::openURL(Constant::ZEV_APP_FACEBOOK_URL)) MyOSService::openURL(decision.argument);
      return;
    case Command::OpenOutside:
      MyOSService::openURL(decision.argument);
      return;
    case Command::None:
    case Command::Close:
    case Command::Tutorial:
    case Command::PlayDemo:
    case Command::Review:
    case Command::Backup:
    case Command::CampaignDownload:
      return;
  }
}

// Maps a control name from the layout to a click method. The returned handler holds a bare `this`,
// so it must not be called after the layer is gone.
engine::ControlHandler InfoScene::resolveOwnControl(const std::string& name) {
  using Click = void (InfoScene::*)();
  // Holds member pointers rather than bound calls, so one static table serves every instance; a
  // new button needs a row here.
  static const std::pair<const char*, Click> kButtons[] = {{"onClickAppStore", &InfoScene::onClickAppStore},
                                                           {"onClickWebSite", &InfoScene::onClickWebSite},
                                                           {"onClickLogo", &InfoScene::onClickLogo},
                                                           {"onClickReview", &InfoScene::onClickReview}};
  for (const auto& [handler, click] : kButtons) {
    // Compares the text, not the pointers, since `name` is a std::string. The capture below copies
    // `click` under its own name because a structured binding cannot be captured directly before
    // C++20.
    if (name == handler)
      return [this, click = click](engine::Object*, engine::ButtonEvent) { (this->*click)(); };
  }
  // An empty handler tells the caller that the name is not one of these buttons.
  return {};
}

bool InfoScene::bindOwnMember(const std::string& name, engine::Node* node) {
  if (name != "versionLabel") return false;
  return engine::bindTyped(node, versionLabel, "InfoScene.cpp", "bindMember", __LINE__);
}
