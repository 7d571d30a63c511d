// SplashScene: the timer that replaces the splash by the top screen.
#include "SplashScene.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/AppliTopScene.h"
#include "engine/log/Log.h"

// Shows the splash layout and hands over to the top screen through a one-shot timer. init() sets
// the timer, createScene() puts the layer that owns it into the scene, and onTimeout() makes the
// switch.
SplashScene* SplashScene::create() {
  return engine::createAutoreleased<SplashScene>();
}

bool SplashScene::init() {
  if (!engine::Layer::init()) return false;
  scheduleOnce(
      "SplashScene::onTimeout", [this](float dt) { onTimeout(dt); }, kSeconds);
  return true;
}

engine::Scene* SplashScene::createScene() {
  SplashScene* layer = create();
  engine::Scene* scene = MyHelpers::createSceneWithCcbi("Splash.ccbi", layer);
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, "SplashScene",
                "Splash.ccbi could not be read; an empty splash stands in");
    scene = engine::Scene::create();
  }
  scene->addChild(layer);
  return scene;
}

void SplashScene::onTimeout(float dt) {
  (void)dt;
  engine::Scene* top = AppliTopScene::createScene();
  // The timer fires once, so a failed hand-over is not tried again.
  if (top == nullptr) {
    engine::log(engine::LogPriority::Error, "SplashScene", "no top screen to hand over to; the splash stays");
    return;
  }
  MyHelpers::replaceScene(top);
}
