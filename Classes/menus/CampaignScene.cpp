// CampaignScene: its entry and analytics screen name.
#include "CampaignScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"
#include "engine/log/Log.h"

CampaignScene* CampaignScene::create() {
  return engine::createAutoreleased<CampaignScene>();
}

engine::Scene* CampaignScene::createScene() {
  CampaignScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::log(engine::LogPriority::Info, "CampaignScene",
              "campaign screen reached; its page is not built yet");
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

void CampaignScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(analyticsScreenName());
}

std::string CampaignScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_CAMPAIGN;
}
