// AppliTopScene: the entry the splash hands over to.
#include "AppliTopScene.h"

#include "engine/log/Log.h"

AppliTopScene* AppliTopScene::create() {
  return engine::createAutoreleased<AppliTopScene>();
}

engine::Scene* AppliTopScene::createScene() {
  AppliTopScene* layer = create();
  if (layer == nullptr) return nullptr;
  engine::log(engine::LogPriority::Info, "AppliTopScene", "top screen reached; its content is not built yet");
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}
