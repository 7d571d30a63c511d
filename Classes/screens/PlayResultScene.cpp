// PlayResultScene: its creation, its load step and its analytics screen name.
#include "PlayResultScene.h"

#include "Classes/foundation/GoogleAnalyticsService.h"
#include "engine/scene/Node.h"

engine::Scene* PlayResultScene::createScene(bool /*cleared*/) {
  PlayResultScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

PlayResultScene* PlayResultScene::create() {
  return engine::createAutoreleased<PlayResultScene>();
}

void PlayResultScene::onLoad() {
  sendScreenAnalyze();
}

void PlayResultScene::sendScreenAnalyze() {
  GoogleAnalyticsService::sendScreenName(GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT);
}

std::string PlayResultScene::analyticsScreenName() const {
  return GoogleAnalyticsService::SCREEN_NAME_PLAY_RESULT;
}
