// HelpScene: the page and its title.
#include "HelpScene.h"

#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GoogleAnalyticsService.h"
#include "Classes/foundation/MyHelpers.h"
#include "engine/scene/Sprite.h"

// Chooses which page the help screen shows. createScene stores the opener's url and entry mode on
// the layer before passing it to sceneOf, so they are in place when onLoad builds the Page from
// them.
HelpScene* HelpScene::create() {
  return engine::createAutoreleased<HelpScene>();
}

HelpScene::~HelpScene() {
  forget();
}

engine::Scene* HelpScene::createScene(const std::string& url, bool pushed) {
  HelpScene* layer = create();
  if (layer == nullptr) return nullptr;
  layer->url = url;
  layer->pushed = pushed;
  layer->mRulePage = !url.empty();
  return sceneOf(layer, "Help.ccbi");
}

void HelpScene::onLoad() {
  markShown();
  Page page;
  page.address = webscreen::withLanguage(Constant::HELP_URL);
  if (!url.empty()) {
    // A rules address is used exactly as given; only the built-in help address goes through
    // withLanguage.
    page.address = url;
    if (title != nullptr) MyHelpers::replaceTexture("rules_title_" + webscreen::languageCode(), title);
  }
  // Links followed on the page are judged by this function, and perform carries out the decision.
  page.decider = &weblinks::decideHelpLink;
  openPage(std::move(page));
}

std::string HelpScene::analyticsScreenName() const {
  return mRulePage ? GoogleAnalyticsService::SCREEN_NAME_RULE : GoogleAnalyticsService::SCREEN_NAME_HELP;
}
